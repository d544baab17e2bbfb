#include "toolkit/savedialog.h"

#include "toolkit/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace toolkit {

namespace {

class RealSaveDialog final : public SaveDialog {
public:
    QString getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                            QString *selectedFilter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, directory, filters,
                                            selectedFilter);
    }
};

SaveDialog *replacement = nullptr;

} // namespace

SaveDialog &SaveDialog::current()
{
    static RealSaveDialog real;
    if (replacement != nullptr)
        return *replacement;
    return real;
}

void SaveDialog::replace(SaveDialog *dialog)
{
    replacement = dialog;
}

std::optional<ImageTarget> askImageTarget(const QString &caption)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString suggested = QDir(pictures.isEmpty() ? QDir::homePath() : pictures)
                                  .filePath(QStringLiteral("morvelta.png"));
    QString filter = kPngFilter;
    QString path;
    {
        // The dialog suspends the handler as a message box does.
        const ModalScope open;
        path = SaveDialog::current().getSaveFileName(caption, suggested, kPngFilter + QStringLiteral(";;") + kSvgFilter,
                                                     &filter);
    }
    if (path.isEmpty())
        return std::nullopt;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return ImageTarget{path, ImageFormat::Svg};
    if (suffix == QLatin1String("png"))
        return ImageTarget{path, ImageFormat::Png};
    if (filter == kSvgFilter)
        return ImageTarget{path + QStringLiteral(".svg"), ImageFormat::Svg};
    return ImageTarget{path + QStringLiteral(".png"), ImageFormat::Png};
}

} // namespace toolkit

#include "toolkit/savedialog.h"

#include "toolkit/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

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

std::optional<ChosenFile> askSaveFile(const QString &caption, const QString &suggestedName,
                                      const std::vector<FileType> &types)
{
    if (types.empty())
        return std::nullopt;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString suggested = QDir(pictures.isEmpty() ? QDir::homePath() : pictures).filePath(suggestedName);
    QStringList filters;
    for (const FileType &type : types)
        filters << type.filter;
    QString filter = types.front().filter;
    QString path;
    {
        // The dialog suspends the handler as a message box does.
        const ModalScope open;
        path = SaveDialog::current().getSaveFileName(caption, suggested, filters.join(QStringLiteral(";;")),
                                                     &filter);
    }
    if (path.isEmpty())
        return std::nullopt;
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (suffix == types[i].suffix)
            return ChosenFile{path, i};
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (filter == types[i].filter)
            return ChosenFile{path + QLatin1Char('.') + types[i].suffix, i};
    }
    return ChosenFile{path + QLatin1Char('.') + types.front().suffix, 0};
}

} // namespace toolkit

#include "toolkit/savedialog.h"

#include "toolkit/messagebox.h"
#include "toolkit/settings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>

namespace toolkit {

namespace {

class RealSaveDialog final : public SaveDialog {
public:
    QString getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                            QString *selectedFilter) override
    {
        return QFileDialog::getSaveFileName(dialogOwner(), caption, directory, filters,
                                            selectedFilter);
    }

    QString getOpenFileName(const QString &caption, const QString &directory, const QString &filters) override
    {
        return QFileDialog::getOpenFileName(dialogOwner(), caption, directory, filters);
    }

    bool choosePrinter(QPrinter &printer, const QString &caption) override
    {
        QPrintDialog dialog(&printer, dialogOwner());
        dialog.setWindowTitle(caption);
        // Every page is printed: the drawing and its lines are one piece.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    }

    void preview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint) override
    {
        QPrintPreviewDialog dialog(&printer, dialogOwner());
        dialog.setWindowTitle(caption);
        if (const QScreen *screen = dialog.screen())
            dialog.setGeometry(previewGeometry(screen->availableGeometry()));
        if (auto *pages = dialog.findChild<QPrintPreviewWidget *>())
            pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter *pages) { paint(*pages); });
        dialog.exec();
    }
};

SaveDialog *replacement = nullptr;

QString settingsKey(Folder kind)
{
    switch (kind) {
    case Folder::Pictures:
        return QStringLiteral("folders/pictures");
    case Folder::Lessons:
        return QStringLiteral("folders/lessons");
    case Folder::Data:
        break;
    }
    return QStringLiteral("folders/data");
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).isDir();
}

void remember(Folder kind, const QString &chosen)
{
    Settings settings;
    settings->setValue(settingsKey(kind), QFileInfo(chosen).absolutePath());
}

} // namespace

QString SaveDialog::getOpenFileName(const QString & /*caption*/, const QString & /*directory*/,
                                    const QString & /*filters*/)
{
    return {};
}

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

bool SaveDialog::choosePrinter(QPrinter & /*printer*/, const QString & /*caption*/)
{
    return false;
}

void SaveDialog::preview(QPrinter & /*printer*/, const QString & /*caption*/,
                         const std::function<void(QPrinter &)> & /*paint*/)
{
}

QString startFolder(Folder kind, const QString &workingFolder)
{
    if (isFolder(workingFolder))
        return workingFolder;
    if (QString last = Settings()->value(settingsKey(kind)).toString(); isFolder(last))
        return last;
    if (kind == Folder::Pictures) {
        if (QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            isFolder(pictures))
            return pictures;
    }
    if (QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        isFolder(documents))
        return documents;
    return QDir::homePath();
}

std::optional<ChosenFile> askSaveFile(const QString &caption, const QString &suggestedName,
                                      const std::vector<FileType> &types, Folder kind, const QString &workingFolder)
{
    if (types.empty())
        return std::nullopt;
    const QString suggested = QDir(startFolder(kind, workingFolder)).filePath(suggestedName);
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
    remember(kind, path);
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

std::optional<QString> askOpenFile(const QString &caption, const FileType &type, Folder kind,
                                   const QString &workingFolder)
{
    QString path;
    {
        const ModalScope open;
        path = SaveDialog::current().getOpenFileName(caption, startFolder(kind, workingFolder), type.filter);
    }
    if (path.isEmpty())
        return std::nullopt;
    remember(kind, path);
    return path;
}

bool askPrinter(QPrinter &printer, const QString &caption)
{
    const ModalScope open;
    return SaveDialog::current().choosePrinter(printer, caption);
}

QRect previewGeometry(const QRect &available)
{
    // A tenth of the area's width and height left around it, for the
    // desktop's panels and the windows under it.
    const int width = available.width() * 9 / 10;
    const int height = available.height() * 9 / 10;
    return {available.left() + (available.width() - width) / 2, available.top() + (available.height() - height) / 2,
            width, height};
}

void showPreview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint)
{
    const ModalScope open;
    SaveDialog::current().preview(printer, caption, paint);
}

WriteResult saveFile(const QString &path, const QByteArray &contents)
{
    return writeWhole(path, contents);
}

} // namespace toolkit

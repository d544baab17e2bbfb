/*
 * Asks the user for a file to save or open, a printer or a look at a preview, and remembers the
 * last chosen folder for each kind of file. The free functions prepare the starting folder, the
 * filters and the final name, and leave the asking to the object from SaveDialog::current(): the
 * Qt one here, or a replacement put in place earlier. They hold a ModalScope while that object is
 * at work. An empty path from it means that the user cancelled, and then neither the settings nor
 * the caller's options change.
 */
#include "toolkit/savedialog.h"

#include "toolkit/messagebox.h"
#include "toolkit/optionsrow.h"
#include "toolkit/printing.h"
#include "toolkit/settings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <utility>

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
        const PrintingModule *module = printing();
        // Without a printing module the answer is the same as for a cancelled dialog.
        return module != nullptr && module->choose(printer, dialogOwner(), caption);
    }

    QString getSaveFileWithOptions(const QString &caption, const QString &directory, const QString &filters,
                                   QString *selectedFilter, DialogOptions &options) override
    {
        // Qt's own dialog, where the options can stand under the list; the
        // desktop's own has no room for them.
        QFileDialog dialog(dialogOwner(), caption, directory, filters);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (selectedFilter != nullptr && !selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        // Two options to a line, so that the dialog keeps its width.
        auto *row = new OptionsRow(options, &dialog, 2);
        // The row takes a new line below the grid's present ones and spans its columns; with
        // another kind of layout it is simply added at the end.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
            grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
        else
            dialog.layout()->addWidget(row);
        const QStringList offered = dialog.nameFilters();
        // The place of a filter in the list is used as the number of the type, so the filters must
        // stand in the order of the types. A filter that is not found gives -1, which is raised to
        // 0, the first type.
        const auto showType = [row, offered](const QString &filter) {
            row->showType(static_cast<std::size_t>(std::max<qsizetype>(offered.indexOf(filter), 0)));
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, row, showType);
        // The initial filter was selected before the connection was made, so the row is told of it
        // here.
        showType(dialog.selectedNameFilter());
        if (dialog.exec() != QDialog::Accepted)
            return {};
        if (selectedFilter != nullptr)
            *selectedFilter = dialog.selectedNameFilter();
        // An empty list gives an empty string, which callers take as cancelled.
        return dialog.selectedFiles().value(0);
    }

    void preview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint) override
    {
        showPages(printer, caption, paint, nullptr);
    }

    void previewWithOptions(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint,
                            DialogOptions &options) override
    {
        showPages(printer, caption, paint, &options);
    }

private:
    // Serves both previews. With null or empty options, row stays an empty function and the module
    // gets no options row to build.
    static void showPages(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint,
                          DialogOptions *options)
    {
        const PrintingModule *module = printing();
        if (module == nullptr)
            return;
        std::function<QWidget *(QWidget *, std::function<void()>)> row;
        if (options != nullptr && !options->empty()) {
            // Holds the caller's options by pointer, so they must outlive every use of this
            // function by the module.
            row = [options](QWidget *bar, std::function<void()> changed) {
                auto *made = new OptionsRow(*options, bar);
                made->changed = std::move(changed);
                return made;
            };
        }
        module->preview(printer, dialogOwner(), caption, previewGeometry, paint, row);
    }
};

SaveDialog *replacement = nullptr;

// Data shares the return after the switch, so that a value outside the enum still gets a key.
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

// Turns down an unset setting, a folder since deleted, and a relative path, whose meaning would
// change with the current directory.
bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).isDir();
}

// Takes the path of a file and stores the folder it is in: /home/a/x.png leaves /home/a.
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

// Keeps the bare pointer without owning it: the object must live until another call replaces it,
// and nullptr brings the real dialog back.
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

// A dialog that knows nothing of options still works: it asks for the name alone and leaves the
// options as they were.
QString SaveDialog::getSaveFileWithOptions(const QString &caption, const QString &directory, const QString &filters,
                                           QString *selectedFilter, DialogOptions & /*options*/)
{
    return getSaveFileName(caption, directory, filters, selectedFilter);
}

void SaveDialog::previewWithOptions(QPrinter &printer, const QString &caption,
                                    const std::function<void(QPrinter &)> &paint, DialogOptions & /*options*/)
{
    preview(printer, caption, paint);
}

// The first folder that exists wins: the working folder, the one remembered for this kind,
// Pictures for pictures only, Documents, and at last the home folder, which is not checked.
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
                                      const std::vector<FileType> &types, Folder kind, const QString &workingFolder,
                                      DialogOptions *options)
{
    // The code below relies on a first type, for the initial filter and for the last fallback.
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
        if (options != nullptr && !options->empty()) {
            // The user's answer is taken only with the file.
            DialogOptions answered = *options;
            path = SaveDialog::current().getSaveFileWithOptions(caption, suggested,
                                                                filters.join(QStringLiteral(";;")), &filter, answered);
            if (!path.isEmpty())
                *options = std::move(answered);
        } else {
            path = SaveDialog::current().getSaveFileName(caption, suggested, filters.join(QStringLiteral(";;")),
                                                         &filter);
        }
    }
    if (path.isEmpty())
        return std::nullopt;
    remember(kind, path);
    // A known suffix in the name outweighs the chosen filter: A.PNG counts as png even under
    // another filter. Since the name's suffix is lowered before comparing, those in types must be
    // lower case and without the dot.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (suffix == types[i].suffix)
            return ChosenFile{path, i};
    }
    // With no known suffix the filter decides, and its suffix is appended, not swapped in:
    // drawing.v2 under a png filter becomes drawing.v2.png.
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (filter == types[i].filter)
            return ChosenFile{path + QLatin1Char('.') + types[i].suffix, i};
    }
    // Reached when the dialog hands back a filter that is not among the types.
    return ChosenFile{path + QLatin1Char('.') + types.front().suffix, 0};
}

std::optional<QString> askOpenFile(const QString &caption, const FileType &type, Folder kind,
                                   const QString &workingFolder)
{
    QString path;
    {
        // Ends with the block, before the folder is written to the settings.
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

// An area of 1000 by 800 at 0, 0 gives 900 by 720 at 50, 40. Adding left and top keeps the window
// on a screen that does not start at 0, 0.
QRect previewGeometry(const QRect &available)
{
    // A tenth of the area's width and height left around it, for the
    // desktop's panels and the windows under it.
    const int width = available.width() * 9 / 10;
    const int height = available.height() * 9 / 10;
    return {available.left() + (available.width() - width) / 2, available.top() + (available.height() - height) / 2,
            width, height};
}

void showPreview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint,
                 DialogOptions *options)
{
    const ModalScope open;
    if (options != nullptr && !options->empty())
        SaveDialog::current().previewWithOptions(printer, caption, paint, *options);
    else
        SaveDialog::current().preview(printer, caption, paint);
}

// Empty contents are written too, as an empty file; writeMade is the one that refuses them.
WriteResult saveFile(const QString &path, const QByteArray &contents)
{
    return writeWhole(path, contents);
}

} // namespace toolkit

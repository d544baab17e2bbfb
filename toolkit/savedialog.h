#pragma once

#include "toolkit/dialogoptions.h"
#include "toolkit/safefile.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QPrinter;

namespace toolkit {

// Asks the user where to save a file, which file to open, and where and how
// to print. The real one is Qt's file dialog, print dialog and print preview;
// tests put their own in its place.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // As QFileDialog::getSaveFileName: the path chosen, empty when the user
    // cancels, and the filter chosen.
    virtual QString getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                                    QString *selectedFilter) = 0;
    // As QFileDialog::getOpenFileName. A dialog that offers no file to open
    // (a test's, made for saving) answers as a user who cancels.
    virtual QString getOpenFileName(const QString &caption, const QString &directory, const QString &filters);
    // As getSaveFileName, with a row of options under the dialog's list
    // (toolkit/dialogoptions.h), shown as they are, and as the user leaves
    // them. A dialog that shows no options answers as getSaveFileName.
    virtual QString getSaveFileWithOptions(const QString &caption, const QString &directory, const QString &filters,
                                           QString *selectedFilter, DialogOptions &options);

    // As QPrintDialog: the user sets up the printer; true when they choose to
    // print. A stand-in that does not answer cancels.
    virtual bool choosePrinter(QPrinter &printer, const QString &caption);
    // As QPrintPreviewDialog: shows the pages that paint draws on the printer,
    // and prints them if the user asks, until the user closes it. A stand-in
    // that does not answer shows nothing.
    virtual void preview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint);
    // As preview, with a row of options over the pages: each change the user
    // makes is written into them, and the pages are painted anew. A stand-in
    // that shows no options answers as preview.
    virtual void previewWithOptions(QPrinter &printer, const QString &caption,
                                    const std::function<void(QPrinter &)> &paint, DialogOptions &options);

    // The dialog in use; the real one unless a test has replaced it.
    static SaveDialog &current();
    // Puts another dialog in place (nullptr brings the real one back).
    static void replace(SaveDialog *dialog);

protected:
    SaveDialog() = default;
    SaveDialog(const SaveDialog &) = default;
    SaveDialog &operator=(const SaveDialog &) = default;
};

// A kind of file the dialog offers: its filter as the dialog shows it, and
// its suffix without the dot.
struct FileType {
    QString filter;
    QString suffix;
};

struct ChosenFile {
    QString path;
    std::size_t type; // into the types offered
};

// The kind of file a dialog is for, each with the folder it starts in: the
// folder the user works in when the caller knows one (the open lesson's);
// else the last folder chosen for that kind, remembered from one run to the
// next; else the desktop's pictures folder (for pictures) or documents
// folder, where it exists; else the home folder. Never the program's
// working folder.
enum class Folder { Pictures, Lessons, Data };
QString startFolder(Folder kind, const QString &workingFolder = {});

// Asks the current dialog where to save a file of one of the types, the first
// type offered first, suggesting the name in the kind's start folder; nothing
// when the user cancels. A name that ends in one of the suffixes is of that
// type; any other gets the suffix of the filter chosen. The folder chosen is
// remembered for the kind. Options, where given, are shown under the list
// and take the user's answer once a file is chosen; cancelled, they are as
// they were.
std::optional<ChosenFile> askSaveFile(const QString &caption, const QString &suggestedName,
                                      const std::vector<FileType> &types, Folder kind = Folder::Pictures,
                                      const QString &workingFolder = {}, DialogOptions *options = nullptr);

// Asks the current dialog which file of a type to open, starting in the
// kind's start folder; nothing when the user cancels.
std::optional<QString> askOpenFile(const QString &caption, const FileType &type, Folder kind,
                                   const QString &workingFolder = {});

// Writes the whole file through the safe writer (toolkit/safefile.h), which
// replaces it only once all of it is on the disk; otherwise the file is as
// it was, and the result says why.
WriteResult saveFile(const QString &path, const QByteArray &contents);

// The current print dialog and preview, each suspending the handler that
// opened it as a message box does.
bool askPrinter(QPrinter &printer, const QString &caption);
// Options, where given, are shown over the pages and left as the user leaves
// them; paint reads them each time.
void showPreview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint,
                 DialogOptions *options = nullptr);
// Where the preview opens: most of the screen's free area, centred on it,
// so that the page shows at its full width large enough to read.
QRect previewGeometry(const QRect &available);

} // namespace toolkit

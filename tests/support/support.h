#pragma once

#include "toolkit/messagebox.h"
#include "toolkit/savedialog.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QPageLayout>
#include <QRect>
#include <QRegion>
#include <QStringList>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QScrollBar;

namespace testing_support {

// Stands in for the message box: records every text and returns at once, as a
// user pressing OK would. A test may act while a box is "open".
class MessageRecorder final : public toolkit::MessageBox {
public:
    void show(const QString &title, const QString &text) override;
    // Notes the question to save and answers as set.
    Choice askToSave(const QString &title, const QString &question) override;

    QStringList texts;
    QString lastTitle;
    std::function<void(const QString &)> whileOpen;
    QStringList questions;
    Choice answer = Choice::Cancel;
};

MessageRecorder &messages();

// Stands in for the file dialogs, the print dialog and the print preview:
// answers each as the user would, and notes what each was asked.
class ScriptedDialogs final : public toolkit::SaveDialog {
public:
    enum class Kind { Save, Open, Print, Preview };
    struct Asked {
        Kind kind;
        QString caption;
        QString directory; // the folder, or the path, the dialog starts at
        QString filters;
        QPageLayout::Orientation orientation = QPageLayout::Portrait; // the printer's, for a page
        bool boxOpen = false; // whether a message box was open meanwhile
        toolkit::DialogOptions options = {}; // the options shown, as they were shown
    };

    QString getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                            QString *selectedFilter) override;
    QString getOpenFileName(const QString &caption, const QString &directory, const QString &filters) override;
    bool choosePrinter(QPrinter &printer, const QString &caption) override;
    void preview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint) override;
    QString getSaveFileWithOptions(const QString &caption, const QString &directory, const QString &filters,
                                   QString *selectedFilter, toolkit::DialogOptions &options) override;
    void previewWithOptions(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint,
                            toolkit::DialogOptions &options) override;

    // The answers; an empty one cancels. The print dialog and the preview
    // print into a PDF file.
    QString answerPath; // where to save
    QString openPath;   // which file to open
    QString printPath;  // the PDF file a page is printed into
    QString answerFilter; // the file type chosen; the first offered when empty
    // The options the user sets in a dialog that shows them, before it
    // answers (the preview: before it prints), by caption without its
    // mnemonic: true chooses a radio button or ticks a check box, false clears
    // a check box. A caption not shown, or greyed for the type of file
    // chosen, fails the test.
    QMap<QString, bool> setOptions;
    // When given, answers every dialog in place of the paths above.
    std::function<QString(const Asked &)> answer;
    // Runs while a dialog is open, before it answers.
    std::function<void(const Asked &)> whileOpen;

    std::vector<Asked> asked;
    // The captions of the dialogs asked, in order.
    QStringList captions() const;
    const Asked &last() const { return asked.back(); }

private:
    QString answered(Asked &&asking, const QString &path);
    bool printsTo(QPrinter &printer, Kind kind, const QString &caption, const toolkit::DialogOptions &options = {});
    void setUp(toolkit::DialogOptions &options, std::size_t type) const;
};

// Lets queued events, activations and paints through.
void processEvents(int milliseconds = 0);

// Sets the regional settings for the rest of a test.
void useLocale(const QLocale &locale);

QColor pixelAt(const QImage &image, QPointF pixel);

// A click with the mouse, and the events it leads to.
void click(QAbstractButton *button);
// Replaces a box's text the way a user does: focus, select all, delete, type.
void retype(QLineEdit *box, const QString &text);

// A PDF document as the outside tools read it (Debian's poppler-utils,
// which ./test.sh installs): a tool that is missing, fails or complains of
// the document fails the test. A page is rendered without antialiasing, so
// that every pixel has the colour of what covers its centre.
QImage pdfPage(const QString &path, int page, int dpi);
QString pdfText(const QString &path);
// The document information (Title, Subject, Creator, Pages, Page size, …).
QMap<QString, QString> pdfInfo(const QString &path);
// The texts of a PDF document's XMP packet (pdfinfo -meta), by element: "dc:title" and so on.
QMap<QString, QString> pdfMetadata(const QString &path);

// An SVG document rendered by librsvg (rsvg-convert, which ./test.sh
// installs), as the images of a slide program would show it; null, and the
// test failed, when the tool is missing or fails.
QImage svgRendered(const QString &path);

// The smallest rectangle holding every pixel of exactly this colour; empty
// when there is none.
QRect boundsOf(const QImage &image, QColor colour);

// The drawing on a page, found by its axes: across, the longest run of black
// in a row (the horizontal axis goes from edge to edge); down, the longest in
// a column (so does the vertical one). Empty when there is no black.
QRect axesBox(const QImage &image);

// The pixels a region covers.
std::int64_t areaOf(const QRegion &region);
// How many pixels differ between two images of one size; one that lies
// outside the region fails the test (the first such, named).
int changedPixelsWithin(const QImage &before, const QImage &after, const QRegion &region);

// Collects the region of every paint event of the widgets it watches.
class PaintRecorder final : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Where a part of a scroll bar lies, as its style places it.
QRect scrollBarPart(const QScrollBar &bar, QStyle::SubControl part);

// A small file system (a tmpfs of 256 KiB) mounted on a new folder, where
// root may mount one, and taken down when it goes: a disk that fills up.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_point;
    bool m_mounted = false;
};

// A widget test starts with the message recorder cleared and the Italian
// regional settings, and leaves the C settings behind.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testing_support

/*
 * Stands in for the user and measures results in widget tests. The recorders answer message boxes,
 * file dialogs and print dialogs from values set beforehand and keep what was asked; dialogs go
 * through answered(), which logs the request, runs the whileOpen hook and then settles the path.
 * Other helpers send input to widgets, compare pixels, or read PDF and SVG files through
 * command-line tools started by run(), which turns a failing tool into a test failure and an empty
 * result. WidgetTest::SetUp() clears and installs the one shared message recorder before a test
 * body runs.
 */
#include "support.h"

#include <QPrinter>

#include <sys/mount.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProcess>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace testing_support {

void MessageRecorder::show(const QString &title, const QString &text)
{
    lastTitle = title;
    texts.append(text);
    // The hook runs last, so it already finds this message in texts and lastTitle.
    if (whileOpen)
        whileOpen(text);
}

toolkit::MessageBox::Choice MessageRecorder::askToSave(const QString &title, const QString &question)
{
    lastTitle = title;
    questions.append(question);
    if (whileOpen)
        whileOpen(question);
    // Read after the hook, so whileOpen can still choose the answer to the very question it was
    // given.
    return answer;
}

// One recorder for the whole process, built on the first call. What it holds lasts from one test
// to the next until WidgetTest::SetUp() clears it.
MessageRecorder &messages()
{
    static MessageRecorder recorder;
    return recorder;
}

SmallDisk::SmallDisk(const QString &folder) : m_point(QFile::encodeName(folder))
{
    // The folder must exist before it can be a mount point, and mounting is tried only as root. If
    // any step fails, m_mounted is false and no size limit applies; otherwise the folder holds at
    // most 256 KiB and larger writes run out of space.
    m_mounted = QDir().mkpath(folder) && ::geteuid() == 0
                && ::mount("tmpfs", m_point.constData(), "tmpfs", 0, "size=256k") == 0;
}

SmallDisk::~SmallDisk()
{
    // Unmounts only what the constructor mounted; the files written there vanish with the tmpfs.
    if (m_mounted)
        ::umount(m_point.constData());
}

QString ScriptedDialogs::answered(Asked &&asking, const QString &path)
{
    // Stored before the hook and the answer function run, since both are handed the stored entry.
    asked.push_back(std::move(asking));
    if (whileOpen)
        whileOpen(asked.back());
    // An answer function, when set, wins over the fixed path. It is looked up after the hook,
    // which may therefore still set it.
    return answer ? answer(asked.back()) : path;
}

QString ScriptedDialogs::getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                                         QString *selectedFilter)
{
    const QString path = answered({Kind::Save, caption, directory, filters}, answerPath);
    if (selectedFilter != nullptr)
        *selectedFilter = answerFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : answerFilter;
    return path;
}

QString ScriptedDialogs::getOpenFileName(const QString &caption, const QString &directory, const QString &filters)
{
    return answered({Kind::Open, caption, directory, filters}, openPath);
}

// Records the request with the page orientation and whether a message box is open at that moment.
// An empty path stands for a cancelled dialog: the printer is then left as it was and the caller
// must not paint.
bool ScriptedDialogs::printsTo(QPrinter &printer, Kind kind, const QString &caption,
                               const toolkit::DialogOptions &options)
{
    const QString path = answered(
        {kind, caption, {}, {}, printer.pageLayout().orientation(), toolkit::MessageBox::isOpen(), options}, printPath);
    if (path.isEmpty())
        return false;
    // Set explicitly, so the pages go to a PDF file whatever suffix the path has.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer, const QString &caption)
{
    return printsTo(printer, Kind::Print, caption);
}

void ScriptedDialogs::preview(QPrinter &printer, const QString &caption, const std::function<void(QPrinter &)> &paint)
{
    // The user prints from the preview, or closes it.
    if (printsTo(printer, Kind::Preview, caption))
        paint(printer);
}

// Applies the choices in setOptions to the dialog's options. Each key must match a caption and
// must not be fixed for the given type; otherwise the test is marked as failed but goes on.
// Options that no key names keep their values.
void ScriptedDialogs::setUp(toolkit::DialogOptions &options, std::size_t type) const
{
    for (auto set = setOptions.cbegin(); set != setOptions.cend(); ++set) {
        bool found = false;
        for (toolkit::DialogOption &option : options) {
            for (int c = 0; c < option.captions.size(); ++c) {
                // Keys are written without the mnemonic mark: "Grid" matches the caption "&Grid".
                if (QString(option.captions[c]).remove(QLatin1Char('&')) != set.key())
                    continue;
                found = true;
                EXPECT_FALSE(option.isFixedFor(type)) << set.key().toStdString() << " is greyed";
                // A check box holds 1 or 0, while a radio group holds the index of its chosen
                // caption: with captions A, B and C, setting C gives 2. A radio button can't be
                // set to false, as that would not say which other one is chosen.
                if (option.isCheckBox())
                    option.chosen = set.value() ? 1 : 0;
                else if (set.value())
                    option.chosen = c;
                else
                    ADD_FAILURE() << "a radio button is chosen, not cleared: " << set.key().toStdString();
            }
        }
        EXPECT_TRUE(found) << set.key().toStdString() << " is not shown";
    }
}

QString ScriptedDialogs::getSaveFileWithOptions(const QString &caption, const QString &directory,
                                                const QString &filters, QString *selectedFilter,
                                                toolkit::DialogOptions &options)
{
    Asked asking{Kind::Save, caption, directory, filters};
    // Recorded before setUp() applies the test's choices.
    asking.options = options;
    const QString path = answered(std::move(asking), answerPath);
    const QString filter = answerFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : answerFilter;
    if (selectedFilter != nullptr)
        *selectedFilter = filter;
    // The type is the filter's position in the list: in "A;;B;;C", B gives 1. A filter that isn't
    // listed gives -1, which is raised to 0 below, because the cast to an unsigned type would turn
    // it into a huge index.
    const qsizetype type = filters.split(QStringLiteral(";;")).indexOf(filter);
    setUp(options, static_cast<std::size_t>(std::max<qsizetype>(type, 0)));
    return path;
}

void ScriptedDialogs::previewWithOptions(QPrinter &printer, const QString &caption,
                                         const std::function<void(QPrinter &)> &paint,
                                         toolkit::DialogOptions &options)
{
    // The user sets the options over the page, then prints it, or closes the preview.
    const bool prints = printsTo(printer, Kind::Preview, caption, options);
    // Comes after printsTo() has recorded the request and before paint(), so that painting sees
    // the chosen options. It also runs when the preview is closed without printing. There is no
    // filter list here, hence type 0.
    setUp(options, 0);
    if (prints)
        paint(printer);
}

QStringList ScriptedDialogs::captions() const
{
    QStringList seen;
    for (const Asked &a : asked)
        seen << a.caption;
    return seen;
}

// The wait in the middle keeps the event loop turning, so timers and delayed repaints that fall
// due within that time are handled too; the last call takes what they left queued.
void processEvents(int milliseconds)
{
    QApplication::processEvents();
    QTest::qWait(milliseconds);
    QApplication::processEvents();
}

// Affects QLocale objects default-constructed from here on.
void useLocale(const QLocale &locale)
{
    QLocale::setDefault(locale);
}

// Coordinates are cut, not rounded: (12.9, 3.2) reads pixel (12, 3).
QColor pixelAt(const QImage &image, QPointF pixel)
{
    return image.pixelColor(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    processEvents();
}

// Uses key events rather than setText(), so that a validator and the editing signals take part as
// they do for a user. If the box ends up with other text, the assertion leaves only this function;
// the calling test goes on, marked as failed.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    ASSERT_EQ(box->text(), text);
}

namespace {

// Runs a tool to its end; its standard output, or nothing with a failure.
std::optional<QByteArray> run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is missing: scripts/setup.sh installs it";
        return std::nullopt;
    }
    QProcess process;
    process.start(program, arguments);
    // The wait also fails if the program never started or is still running after 60 seconds. The
    // exit code means nothing after a crash, so the exit status is checked before it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    // Any output on standard error counts as a failure, even with exit code 0, so a tool's warning
    // about a malformed file is not missed.
    const QByteArray complaints = process.readAllStandardError();
    if (!complaints.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " complained: " << complaints.toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace

// Pages count from 1. Antialiasing is off for text and lines, so that colours can be compared
// exactly instead of meeting blended edges. With -singlefile the tool writes prefix.png without a
// page number, which is the name loaded below. A failed run gives a null image.
QImage pdfPage(const QString &path, int page, int dpi)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    if (!run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                           QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                           QStringLiteral("no"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                                           number, QStringLiteral("-singlefile"), path, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QImage svgRendered(const QString &path)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("disegno.png"));
    if (!run(QStringLiteral("rsvg-convert"), {path, QStringLiteral("-o"), png}))
        return {};
    // The image is loaded into memory before the temporary folder is deleted on return.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// The final "-" sends the text to standard output, where run() collects it. A failed run gives an
// empty string, besides the failure already reported.
QString pdfText(const QString &path)
{
    const auto text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                         QStringLiteral("-")});
    return text ? QString::fromUtf8(*text) : QString();
}

QMap<QString, QString> pdfMetadata(const QString &path)
{
    const auto text = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    QMap<QString, QString> found;
    if (!text)
        return found;
    // Each element's text goes to the outermost element named with a prefix
    // other than rdf's: dc:title for the rdf:li inside it.
    QXmlStreamReader xml(*text);
    // Pieces of text under one owner are joined with nothing between them: two rdf:li items "a"
    // and "b" inside dc:subject give "ab". An element without text gets no entry.
    QString owner;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QString name = xml.qualifiedName().toString();
        if (token == QXmlStreamReader::StartElement && !name.startsWith(QLatin1String("rdf:"))
            && !name.startsWith(QLatin1String("x:")))
            owner = name;
        else if (token == QXmlStreamReader::EndElement && name == owner)
            owner.clear();
        else if (token == QXmlStreamReader::Characters && !owner.isEmpty() && !xml.isWhitespace())
            found[owner] += xml.text().toString();
    }
    // atEnd() is also true after a parse error, so malformed XML ends the loop quietly and is
    // reported only here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return found;
}

QMap<QString, QString> pdfInfo(const QString &path)
{
    const auto text = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!text)
        return {};
    // A value may run over several lines: a line goes on the one before
    // unless it starts with one of the keys pdfinfo writes.
    static const QStringList keys = {
        QStringLiteral("Title"),    QStringLiteral("Subject"),      QStringLiteral("Keywords"),
        QStringLiteral("Author"),   QStringLiteral("Creator"),      QStringLiteral("Producer"),
        QStringLiteral("CreationDate"), QStringLiteral("ModDate"), QStringLiteral("Custom Metadata"),
        QStringLiteral("Metadata Stream"), QStringLiteral("Tagged"), QStringLiteral("UserProperties"),
        QStringLiteral("Suspects"), QStringLiteral("Form"),         QStringLiteral("JavaScript"),
        QStringLiteral("Pages"),    QStringLiteral("Encrypted"),    QStringLiteral("Page size"),
        QStringLiteral("Page rot"), QStringLiteral("File size"),    QStringLiteral("Optimized"),
        QStringLiteral("PDF version")};
    QMap<QString, QString> info;
    QString key;
    for (const QString &line : QString::fromUtf8(*text).split(QLatin1Char('\n'))) {
        // Only the first colon splits the line, so a time such as 10:20 stays whole in the value.
        // "Title: A" followed by "Note: b" gives the title "A", a line break and "Note: b",
        // because Note is not a key. Empty lines are dropped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && keys.contains(line.left(colon))) {
            key = line.left(colon);
            info[key] = line.mid(colon + 1).trimmed();
        } else if (!key.isEmpty() && !line.isEmpty()) {
            info[key] += QLatin1Char('\n') + line;
        }
    }
    return info;
}

// The rectangles of a QRegion don't overlap, so each pixel is counted once. Widening the first
// factor keeps the product from overflowing an int.
std::int64_t areaOf(const QRegion &region)
{
    std::int64_t area = 0;
    for (const QRect &r : region)
        area += static_cast<std::int64_t>(r.width()) * r.height();
    return area;
}

// Counts the changed pixels of the whole image, also those outside the region, which fail the test
// as well.
int changedPixelsWithin(const QImage &before, const QImage &after, const QRegion &region)
{
    if (before.size() != after.size()) {
        ADD_FAILURE() << "images of different sizes";
        return 0;
    }
    int changed = 0;
    // Only the first pixel outside the region is reported, so that one wrong repaint doesn't flood
    // the log.
    bool told = false;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            if (!told && !region.contains(QPoint(x, y))) {
                ADD_FAILURE() << "pixel " << x << "," << y << " changed outside the region";
                told = true;
            }
        }
    }
    return changed;
}

// Takes left and right from the longest black run in any row, and top and bottom from the longest
// in any column. Only pure black counts, so the axes must be drawn without blending.
QRect axesBox(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb black = QColor(Qt::black).rgb();
    // The longest run of black along a row (across) or a column (down).
    const auto longest = [&](bool across, int &from, int &to) {
        const int lines = across ? pixels.height() : pixels.width();
        const int length = across ? pixels.width() : pixels.height();
        from = 0;
        to = -1;
        // A dot drawn over an axis breaks it for a few pixels: gaps that
        // short are bridged.
        const int bridged = length * 3 / 200;
        // For a length of 400 pixels, bridged is 400 * 3 / 200 = 6.
        for (int line = 0; line < lines; ++line) {
            int start = -1;
            int last = -1;
            for (int at = 0; at <= length; ++at) {
                const bool dark = at < length && (across ? pixels.pixel(at, line) : pixels.pixel(line, at)) == black;
                if (dark) {
                    // With bridged at 6 and the last dark pixel at 10, one at 16 continues the
                    // run, while one at 17 starts a new one.
                    if (start < 0 || at - last > bridged)
                        start = at;
                    last = at;
                    // The initial range measures -1, so even a single dark pixel beats it. Among
                    // equal runs the first one found stays.
                    if (last - start > to - from) {
                        from = start;
                        to = last;
                    }
                }
            }
        }
    };
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;
    longest(true, left, right);
    longest(false, top, bottom);
    // Without any black pixel the ranges are still empty, and the result is a null rectangle.
    if (right < left || bottom < top)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Smallest rectangle holding every pixel of exactly this colour, whose alpha is ignored. Matches
// at (3, 5) and (7, 2) give corners (3, 2) and (7, 5), a size of 5 by 4, since both corners belong
// to it.
QRect boundsOf(const QImage &image, QColor colour)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = colour.rgb();
    // The limits start beyond the opposite edges, so the first match sets all four; right stays -1
    // if there is none.
    int left = pixels.width();
    int top = pixels.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[x] == wanted) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Adds up the regions of the paint events seen and passes the events on, so the watched widget
// still paints itself.
bool PaintRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted += static_cast<QPaintEvent *>(event)->region();
    return QObject::eventFilter(watched, event);
}

// Fills in the style option from the bar's public properties, because QScrollBar's own
// initStyleOption() is protected. The style then finds the part where it would draw it, in the
// bar's own coordinates.
QRect scrollBarPart(const QScrollBar &bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

void WidgetTest::SetUp()
{
    messages().texts.clear();
    messages().lastTitle.clear();
    messages().whileOpen = nullptr;
    messages().questions.clear();
    // A question the test didn't prepare for is answered with Cancel.
    messages().answer = toolkit::MessageBox::Choice::Cancel;
    toolkit::MessageBox::replace(&messages());
    // Numbers formatted with the default locale now have a decimal comma, as in 1,5.
    useLocale(QLocale(QLocale::Italian, QLocale::Italy));
}

void WidgetTest::TearDown()
{
    // Lets queued events run while the test's recorder and locale are still in place.
    processEvents();
    // Puts the shared recorder back in case the test installed another one; being static, it
    // outlives the fixture.
    toolkit::MessageBox::replace(&messages());
    useLocale(QLocale::c());
}

} // namespace testing_support

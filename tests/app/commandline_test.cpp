// The command line: what each form of it asks for, and the real program run
// with no display at all (no DISPLAY, no platform named, no runtime folder),
// as over ssh: the help, the version, an export for each format against what
// the plot window saves, and the exit statuses, with one line on standard
// error and no file, not even a part of one, when it fails.

#include "app/commandline.h"
#include "app/registry.h"
#include "app/start.h"
#include "lesson/lesson.h"
#include "programtest.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::processEvents;
using Action = app::Invocation::Action;

// A row pairs the arguments with the Invocation they must give. The defaults are what the parser
// must answer when an option is not given: no size, no tracing, 15 steps a second and the default
// PictureChoice. A row therefore names only what its own arguments change, and a changed default
// in the parser shows up in the rows that leave the option out.
struct ParseRow {
    const char *what;
    QStringList arguments; // after the program's name
    Action action = Action::Start;
    QString lesson{};
    QString output{};
    // None: the picture takes the shape of the lesson's ratio.
    std::optional<QSize> size{};
    // None when the arguments name no tracing. The parser hands that on as it is; which tracing is
    // then drawn depends on the lesson, and the animation test below covers it.
    std::optional<long long> tracing{};
    int speed = 15;
    toolkit::PictureChoice picture{};
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter in its output. It has to stay in the same namespace as ParseRow, or the row is printed
// as raw bytes.
void PrintTo(const ParseRow &row, std::ostream *out)
{
    *out << row.what;
}

class CommandLineParse : public testing::TestWithParam<ParseRow> {};

// Lesson and output are compared for each row, whatever its action. A refused command line must
// therefore come back with both empty, and so must help followed by a lesson, since those rows
// leave the two fields at their defaults.
TEST_P(CommandLineParse, AsksForWhatItSays)
{
    const ParseRow &row = GetParam();
    // The parser expects the whole argument list with the program's name in front, so the name is
    // put back here. The rows hold only what follows it.
    const app::Invocation invocation = app::parseCommandLine(QStringList(QStringLiteral("morvelta")) + row.arguments);
    EXPECT_EQ(invocation.action, row.action) << invocation.complaint.toStdString();
    EXPECT_EQ(invocation.lesson, row.lesson);
    EXPECT_EQ(invocation.output, row.output);
    // Size, tracing, speed and picture have a meaning only for an export, so for the other actions
    // nothing is demanded of them.
    if (row.action == Action::Export) {
        EXPECT_EQ(invocation.size, row.size);
        EXPECT_EQ(invocation.tracing, row.tracing);
        EXPECT_EQ(invocation.speed, row.speed);
        EXPECT_EQ(invocation.picture, row.picture);
    }
    // An equality of two truths checks both directions at once: a refusal must carry a complaint,
    // and an accepted command line must carry none.
    EXPECT_EQ(invocation.complaint.isEmpty(), row.action != Action::WrongUsage) << invocation.complaint.toStdString();
}

// No file of this name is made for the parse rows, so parsing has to succeed on the name alone,
// without opening the lesson.
const QString kLesson = QStringLiteral("lezione.morvelta");

// Splits at spaces and drops empty pieces, so "--size 640x480" gives two arguments and "" gives
// none at all; lightRows() counts on the latter for an option left unsaid. An empty argument
// cannot be written this way, so the row that needs one spells its list out.
QStringList words(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The rows stand on both sides of each limit: 8192 is the largest side accepted, while 8193 and 0
// are refused; 60 is the fastest pace, while 61 and 0 are refused. They also fix where case
// matters. The suffixes .SVG and .GIF are accepted and kept as typed, and so is the X in
// 8192X8192, but the word WHITE is refused. A value may follow its option after a space or after
// an equals sign.
INSTANTIATE_TEST_SUITE_P(
    EachForm, CommandLineParse,
    testing::Values(
        ParseRow{.what = "nothing: the title window", .arguments = {}, .action = Action::Start},
        ParseRow{.what = "a lesson", .arguments = {kLesson}, .action = Action::Start, .lesson = kLesson},
        ParseRow{.what = "a lesson as the file manager's URL",
                 .arguments = words("file:///home/prof/lezione%20uno.morvelta"),
                 .action = Action::Start,
                 .lesson = QStringLiteral("/home/prof/lezione uno.morvelta")},
        ParseRow{.what = "a lesson whose name starts with a dash",
                 .arguments = words("-- -a.morvelta"),
                 .action = Action::Start,
                 .lesson = QStringLiteral("-a.morvelta")},
        ParseRow{.what = "Qt's own options, left to Qt",
                 .arguments = words("-style fusion -reverse lezione.morvelta"),
                 .action = Action::Start,
                 .lesson = kLesson},
        ParseRow{.what = "an export at the usual size",
                 .arguments = words("--export a.png lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("a.png")},
        ParseRow{.what = "an export at a size",
                 .arguments = words("--size=800x600 --export b.SVG lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("b.SVG"),
                 .size = QSize(800, 600)},
        ParseRow{.what = "the largest size",
                 .arguments = words("--export a.png --size 8192X8192 lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("a.png"),
                 .size = QSize(8192, 8192)},
        ParseRow{.what = "an animation of a tracing at a pace",
                 .arguments = words("--export costruzione.gif --tracing 2 --speed 60 lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("costruzione.gif"),
                 .tracing = 2,
                 .speed = 60},
        ParseRow{.what = "an animation at the usual pace",
                 .arguments = words("--export costruzione.GIF lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("costruzione.GIF")},
        ParseRow{.what = "a pace too fast", .arguments = words("--export a.gif --speed 61 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a pace of nothing", .arguments = words("--export a.gif --speed 0 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a tracing that is no number", .arguments = words("--export a.gif --tracing x lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a tracing for a picture", .arguments = words("--export a.png --tracing 1 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a pace without an export", .arguments = words("--speed 10 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "help", .arguments = words("--help"), .action = Action::Help},
        ParseRow{.what = "help, short, before a lesson", .arguments = words("-h lezione.morvelta"), .action = Action::Help},
        ParseRow{.what = "version", .arguments = words("-v"), .action = Action::Version},
        ParseRow{.what = "an unknown option", .arguments = words("--bogus"), .action = Action::WrongUsage},
        ParseRow{.what = "help with an unknown option", .arguments = words("-h --bogus"), .action = Action::WrongUsage},
        ParseRow{.what = "two lessons", .arguments = words("a.morvelta b.morvelta"), .action = Action::WrongUsage},
        ParseRow{.what = "a size without an export", .arguments = words("--size 10x10 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "an export without a lesson", .arguments = words("--export a.png"), .action = Action::WrongUsage},
        ParseRow{.what = "an export with no output", .arguments = words("lezione.morvelta --export"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "an export to an unknown format", .arguments = words("--export a.jpg lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "an export to PDF",
                 .arguments = words("--export a.pdf lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("a.pdf")},
        ParseRow{.what = "an export to CSV",
                 .arguments = words("--export a.csv lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("a.csv")},
        ParseRow{.what = "a size of zero", .arguments = words("--export a.png --size 0x10 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a size beyond the largest", .arguments = words("--export a.png --size 8193x10 lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a size that is no size", .arguments = words("--export a.png --size grande lezione.morvelta"),
                 .action = Action::WrongUsage},
        // How a picture is made.
        ParseRow{.what = "a picture as the window shows it, with the legend",
                 .arguments = words("--export a.svg --frame field --background screen --legend lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("a.svg"),
                 .picture = {toolkit::PageBackground::Screen, toolkit::Framing::Field, true}},
        ParseRow{.what = "a page framed on the curves on white, said",
                 .arguments = words("--export a.pdf --frame=curves --background=white lezione.morvelta"),
                 .action = Action::Export,
                 .lesson = kLesson,
                 .output = QStringLiteral("a.pdf")},
        ParseRow{.what = "a framing that is neither", .arguments = words("--export a.png --frame curve lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a background in capitals", .arguments = words("--export a.png --background WHITE lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a legend for an animation", .arguments = words("--export a.gif --legend lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a framing for a table", .arguments = words("--export a.csv --frame field lezione.morvelta"),
                 .action = Action::WrongUsage},
        ParseRow{.what = "a background without an export", .arguments = words("--background screen lezione.morvelta"),
                 .action = Action::WrongUsage}));

// The names keep the bytes they were given, whatever text Qt makes of them.
TEST(CommandLineNames, KeepTheirBytes)
{
    // The bytes FF and E8, placed as they are here, are not valid UTF-8, so decoding them to a
    // QString may lose them. The dot after each escape matters: a hexadecimal escape takes in as
    // many hexadecimal digits as follow it, so a letter from a to f in that place would become
    // part of the number.
    const QList<QByteArray> native = {"morvelta", "--export=uscita-\xFF.png", "lezione-\xE8.morvelta"};
    QStringList arguments;
    for (const QByteArray &argument : native)
        arguments << QFile::decodeName(argument);
    // The two lists run in parallel: the entry at one position is the same argument, decoded in
    // the first list and as raw bytes in the second. The parser can then decide on the text and
    // still hand back the bytes.
    const app::Invocation asked = app::parseCommandLine(arguments, native);
    ASSERT_EQ(asked.action, Action::Export) << asked.complaint.toStdString();
    EXPECT_EQ(asked.outputNative, QByteArray("uscita-\xFF.png"));
    EXPECT_EQ(asked.lessonNative, QByteArray("lezione-\xE8.morvelta"));

    // The first command line has the output joined to its option by an equals sign, so its bytes
    // must be cut out of a longer argument. Here the output is an argument of its own, and the
    // lesson comes after "--", where its leading dash no longer makes it an option.
    const QList<QByteArray> separate = {"morvelta", "--export", "a-\xFF.svg", "--", "-\xE8.morvelta"};
    QStringList texts;
    for (const QByteArray &argument : separate)
        texts << QFile::decodeName(argument);
    const app::Invocation second = app::parseCommandLine(texts, separate);
    EXPECT_EQ(second.outputNative, QByteArray("a-\xFF.svg"));
    EXPECT_EQ(second.lessonNative, QByteArray("-\xE8.morvelta"));
}

// The program as a terminal runs it with no graphical session at all.
struct Ran {
    // No test expects -1, so a run that did not end by itself also fails the caller's check of the
    // status.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real program as a child process and waits for its end. Extra settings are written
// NAME=value and go in after the removals, so a test can put back a variable that was just taken
// out. A run that hangs, crashes or cannot start is reported as a failure here and gives back a
// default Ran.
Ran runProgram(const QStringList &arguments, const QStringList &extraEnvironment = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit these from the desktop the tests are started on, and a run
    // could then find a display that the tests say is not there.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    // The name is what stands before the first equals sign and the value is the whole rest, so a
    // value that holds an equals sign itself is not cut short.
    for (const QString &setting : extraEnvironment)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    // The regional settings of the tests' own windows: the lines under a
    // picture write their numbers that way.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    QProcess process;
    process.setProcessEnvironment(environment);
    // MORVELTA_PROGRAM has to be defined by the build as a string literal, because QStringLiteral
    // pastes its prefix onto the token.
    process.start(QStringLiteral(MORVELTA_PROGRAM), arguments);
    // waitForFinished also returns false when the program could not be started, and the exit
    // status tells a crash from a normal end. While it waits it collects both streams, so a long
    // output does not block the child on a full pipe. The minute is an upper limit that turns a
    // hang into a failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program did not end by itself: " << process.readAllStandardError().toStdString();
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    const Ran help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    // The suffixes are written out here instead of being asked of the program, so a format that is
    // added, dropped or moved in the help makes this fail until the list is changed too.
    EXPECT_EQ(QString::fromLocal8Bit(help.out),
              windows::text::commandLineHelp(
                  {QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".pdf"), QStringLiteral(".csv"),
                   QStringLiteral(".gif")}));
    EXPECT_TRUE(help.out.contains("--export USCITA")) << help.out.toStdString();
    // A terminal of 80 columns shows every line whole.
    for (const QString &line : QString::fromUtf8(help.out).split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();

    const Ran version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The exact bytes with the line feed, so this line has to change together with the program's
    // version number.
    EXPECT_EQ(version.out, "morvelta 1.0.0\n");
    EXPECT_TRUE(version.err.isEmpty());
}

// A file that cannot be opened gives the same empty array as an empty file. A comparison of two
// results therefore proves something only once one of them is known to hold data, which is why the
// tests check a length, a prefix or a line count before they compare.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets up both sides of a comparison on one lesson file: the plot window, driven inside the test
// process through the scripted dialog, and the real program, started by runProgram() on the same
// path. The dialog's answerPath is the state they share; each save from the window goes to the
// path it holds at that moment, so it must be set before the save.
class ExportTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test goes on
        // without its folder or its lesson.
        ASSERT_TRUE(folder.isValid());
        // From here on a save asks the scripted dialog instead of opening a real one, which nobody
        // would answer. What is registered is a pointer to a member of this fixture, so TearDown
        // has to take it back.
        toolkit::SaveDialog::replace(&dialog);
        lesson::Lesson given;
        // This ratio sets the shape of a picture for which no size is given: 1920 wide gives 1920
        // x 0.75 = 1440 high. FailingExport looks for this very number in the written lesson to
        // replace it, so the two have to change together.
        given.ratio = 0.75;
        given.constants = {86.0, 55.0, 112.0, -27.0};
        given.increments = {0.0, 0.0};
        given.counter = 3;
        // Tracings are counted from 1 and the axes between them do not count, so this drawing has
        // tracings 1, 2 and 3. The last field hides the second. That leaves two visible ones for
        // the table of numbers, and makes the third the one an animation takes when none is named.
        given.drawing = {lesson::Axes{0.55}, lesson::Tracing{0.55, {86, 55, 112, -27}, {0, 0}, 0, false},
                         lesson::Tracing{0.55, {86, 55, 112, -27}, {1, 2}, 1, true}, lesson::Axes{0.75},
                         lesson::Tracing{0.75, {200, 180, 470, 0}, {0.5, 0}, 13, false}};
        ASSERT_TRUE(toolkit::saveFile(lessonPath(), lesson::write(given)).ok());
    }

    void TearDown() override
    {
        // The dialog is destroyed with the fixture, so the pointer is withdrawn first; left in
        // place, it would dangle in the next test that saves.
        toolkit::SaveDialog::replace(nullptr);
        ProgramTest::TearDown();
    }

    QString lessonPath() const { return folder.filePath(QStringLiteral("lezione.morvelta")); }
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // What the plot window, showing the lesson at a size, saves under a name.
    QByteArray savedByThePlotWindow(QSize size, const char *name)
    {
        // The window runs in this process, so its events have to be processed before it can be
        // used; app::start() alone does not wait for the window to be shown and laid out.
        app::start(registry(), lessonPath());
        processEvents();
        windows::Form4 &plot = registry().form4();
        // For 1920 by 1080 the window is left as it opened. For another size showNormal() comes
        // first, so that the window is in its normal state and free to take the size given to it.
        if (size != QSize(1920, 1080)) {
            plot.showNormal();
            plot.resize(size);
            processEvents();
        }
        // The scripted dialog answers with this path when savePicture() asks for a name, so the
        // order of the two lines matters.
        dialog.answerPath = file(name);
        plot.savePicture();
        return contents(file(name));
    }

    // The folder removes itself and what it holds when the fixture ends, so the tests do not
    // delete the files they write.
    QTemporaryDir folder;
    testing_support::ScriptedDialogs dialog;
};

TEST_F(ExportTest, EachFormatIsTheFileThePlotWindowSaves)
{
    // A window of the lesson's proportions (ratio 0,75) shows what a picture
    // of them holds.
    const QByteArray png = savedByThePlotWindow(QSize(1920, 1440), "finestra.png");
    // Framed on the curves at the export's width, whatever the window's size.
    ASSERT_EQ(QImage::fromData(png).width(), 1920);
    // The window opened for the PNG still shows the lesson, so the SVG needs only a new answer
    // from the dialog.
    dialog.answerPath = file("finestra.svg");
    registry().form4().savePicture();
    const QByteArray svg = contents(dialog.answerPath);
    ASSERT_FALSE(png.isEmpty());
    ASSERT_TRUE(svg.startsWith("<?xml"));

    // The window's pictures carry their legend unless the user says not.
    const Ran asPng = runProgram({QStringLiteral("--export"), file("riga.png"), QStringLiteral("--legend"), lessonPath()});
    EXPECT_EQ(asPng.status, 0) << asPng.err.toStdString();
    EXPECT_TRUE(asPng.out.isEmpty());
    EXPECT_TRUE(asPng.err.isEmpty()) << asPng.err.toStdString();
    // PNG and SVG are compared byte for byte. This works only as long as neither format carries
    // anything that differs from run to run, such as a date; the PDF below does, and is compared
    // by its parts.
    EXPECT_EQ(contents(file("riga.png")), png);

    const Ran asSvg = runProgram({QStringLiteral("--export"), file("riga.svg"), QStringLiteral("--legend"), lessonPath()});
    EXPECT_EQ(asSvg.status, 0) << asSvg.err.toStdString();
    EXPECT_TRUE(asSvg.err.isEmpty()) << asSvg.err.toStdString();
    EXPECT_EQ(contents(file("riga.svg")), svg);

    // A PDF carries the moment it was made: the same page, the same words
    // and the same description of itself are what must agree.
    dialog.answerPath = file("finestra.pdf");
    registry().form4().savePicture();
    const Ran asPdf = runProgram({QStringLiteral("--export"), file("riga.pdf"), lessonPath()});
    EXPECT_EQ(asPdf.status, 0) << asPdf.err.toStdString();
    EXPECT_TRUE(asPdf.err.isEmpty()) << asPdf.err.toStdString();
    const QImage page = testing_support::pdfPage(file("finestra.pdf"), 1, 100);
    // Two null images compare equal, so without this check two unreadable PDFs would count as the
    // same page.
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(testing_support::pdfPage(file("riga.pdf"), 1, 100), page);
    EXPECT_EQ(testing_support::pdfText(file("riga.pdf")), testing_support::pdfText(file("finestra.pdf")));
    QMap<QString, QString> saved = testing_support::pdfInfo(file("finestra.pdf"));
    QMap<QString, QString> exported = testing_support::pdfInfo(file("riga.pdf"));
    // The two dates are taken out of both descriptions, so the comparison that follows covers each
    // remaining key and also finds a key that only one of the files has.
    for (const char *key : {"CreationDate", "ModDate"}) {
        saved.remove(QLatin1String(key));
        exported.remove(QLatin1String(key));
    }
    EXPECT_EQ(exported, saved);
    // Two empty descriptions would agree as well; finding a title shows that something was really
    // read.
    EXPECT_TRUE(saved.contains(QStringLiteral("Title")));
}

TEST_F(ExportTest, TheNumbersAreTheFileThePlotWindowSaves)
{
    app::start(registry(), lessonPath());
    processEvents();
    dialog.answerPath = file("finestra.csv");
    registry().form4().saveData();
    const QByteArray saved = contents(dialog.answerPath);
    // The lesson's visible tracings, 91 steps each, under a header.
    ASSERT_EQ(saved.count('\n'), 1 + 2 * 91);

    // The window's table was counted first: 1 header and 2 x 91 steps make 183 lines, each closed
    // by a line feed. The comparison below therefore has real data on its window side.
    const Ran run = runProgram({QStringLiteral("--export"), file("riga.csv"), lessonPath()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(contents(file("riga.csv")), saved);
}

// An export that draws no text runs without Qt's application object; where
// the environment names a platform theme it runs on the application, as an
// export with text does (tests/app/desktopmodule_test.cpp shows which runs
// start the platform). A theme that is not there leaves the offscreen
// platform's own palette: both ways give the same bytes, for every choice.
struct LightRow {
    // Without its dot; the test's file names end in one already.
    QString suffix;
    QStringList options;
};

void PrintTo(const LightRow &row, std::ostream *out)
{
    *out << row.suffix.toStdString() << ' ' << row.options.join(QLatin1Char(' ')).toStdString();
}

// Builds 37 rows: one for CSV, then for PNG and SVG each of 3 framings with each of 3 backgrounds,
// with and without a size, which is 2 x 3 x 3 x 2 = 36. An empty string stands for an option left
// unsaid. No row asks for a legend, since its text would put both runs on the application and
// leave nothing to compare.
std::vector<LightRow> lightRows()
{
    std::vector<LightRow> rows = {{QStringLiteral("csv"), {}}};
    for (const char *suffix : {"png", "svg"}) {
        for (const char *framing : {"", "--frame curves", "--frame field"}) {
            for (const char *background : {"", "--background white", "--background screen"}) {
                const QStringList options = words(framing) + words(background);
                rows.push_back({QLatin1String(suffix), options});
                rows.push_back({QLatin1String(suffix), options + words("--size 640x480")});
            }
        }
    }
    return rows;
}

// ExportTest is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class LightPathExport : public ExportTest, public testing::WithParamInterface<LightRow> {};

TEST_P(LightPathExport, IsTheFileTheApplicationWrites)
{
    const LightRow &row = GetParam();
    const QString light = file("leggera.") + row.suffix;
    const QString full = file("piena.") + row.suffix;
    const Ran withNone = runProgram(QStringList{QStringLiteral("--export"), light} + row.options + QStringList{lessonPath()});
    ASSERT_EQ(withNone.status, 0) << withNone.err.toStdString();
    EXPECT_TRUE(withNone.err.isEmpty()) << withNone.err.toStdString();
    // The same arguments apart from the output's name; what moves this run onto the application is
    // the theme named in the environment. The name must stay one that no installed theme has, or
    // the palette could change the colours.
    const Ran withApplication =
        runProgram(QStringList{QStringLiteral("--export"), full} + row.options + QStringList{lessonPath()},
                   {QStringLiteral("QT_QPA_PLATFORMTHEME=nessuno")});
    ASSERT_EQ(withApplication.status, 0) << withApplication.err.toStdString();
    const QByteArray expected = contents(full);
    ASSERT_FALSE(expected.isEmpty());
    // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the bytes of
    // two whole pictures.
    EXPECT_TRUE(contents(light) == expected) << "the files differ: " << light.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachChoice, LightPathExport, testing::ValuesIn(lightRows()));

TEST_F(ExportTest, TheAnimationIsTheFileThePlotWindowSavesWithNoDisplay)
{
    app::start(registry(), lessonPath());
    processEvents();
    windows::Form4 &plot = registry().form4();
    // A window of the lesson's proportions (ratio 0,75) shows what a picture
    // of them holds.
    plot.showNormal();
    plot.resize(1920, 1440);
    processEvents();
    // The animation is compared with one made at the lesson's own shape, 1920 by 1920 x 0.75 =
    // 1440. If the window did not take that size the comparison would fail for another reason, so
    // the test stops here instead.
    ASSERT_EQ(plot.surface().size(), QSize(1920, 1440));
    dialog.answerPath = file("finestra.gif");
    plot.saveAnimation();
    const QByteArray saved = contents(dialog.answerPath);
    ASSERT_TRUE(saved.startsWith("GIF89a"));

    // The last visible tracing (the third: the second is hidden) at 15 steps a second.
    const Ran run = runProgram({QStringLiteral("--export"), file("riga.gif"), lessonPath()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(contents(file("riga.gif")), saved);

    // Another tracing, at another pace and size.
    const Ran first = runProgram({QStringLiteral("--export"), file("prima.gif"), QStringLiteral("--tracing"),
                                  QStringLiteral("1"), QStringLiteral("--speed"), QStringLiteral("50"),
                                  QStringLiteral("--size"), QStringLiteral("640x480"), lessonPath()});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    const QByteArray other = contents(file("prima.gif"));
    ASSERT_TRUE(other.startsWith("GIF89a"));
    EXPECT_NE(other, saved);
    // The logical screen, then the first frame's delay in its control block.
    EXPECT_EQ(static_cast<unsigned char>(other[6]) + 256 * static_cast<unsigned char>(other[7]), 640);
    // GIF writes these numbers with the low byte first: 640 is 128 + 256 x 2 and 480 is 224 + 256
    // x 1. The casts are needed because char may be signed, and 224 would then be read as -32.
    EXPECT_EQ(static_cast<unsigned char>(other[8]) + 256 * static_cast<unsigned char>(other[9]), 480);
    // These three bytes open the control block. A byte of flags follows, then the delay in
    // hundredths of a second, low byte first, so the delay starts 4 bytes after the place found.
    // At 50 steps a second it is 100 / 50 = 2.
    const qsizetype control = other.indexOf(QByteArray("\x21\xF9\x04", 3));
    ASSERT_GT(control, 0);
    EXPECT_EQ(static_cast<unsigned char>(other[control + 4]), 2); // 1/50 s

    // The lesson has three tracings, so 9 is a well-formed number that only reading the lesson can
    // refuse. That is why the status is 1 and not the 2 of a wrong command line, and why no output
    // may have been created by then.
    const Ran missing = runProgram({QStringLiteral("--export"), file("nessuno.gif"), QStringLiteral("--tracing"),
                                    QStringLiteral("9"), lessonPath()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.startsWith("morvelta: la lezione non ha il tracciato 9")) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("nessuno.gif")));
}

TEST_F(ExportTest, TheSizeIsThePicturesInPixelsWhateverTheWindowsSize)
{
    // A small window saves what a large one does: the picture is made at
    // its own size, not the window's.
    const QByteArray png = savedByThePlotWindow(QSize(800, 600), "finestra.png");
    ASSERT_EQ(QImage::fromData(png).width(), 1920);
    const Ran run = runProgram({QStringLiteral("--export"), file("riga.png"), QStringLiteral("--legend"), lessonPath()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(contents(file("riga.png")), png);
    // A size that is given is taken exactly. 800x600 has the lesson's own shape, 600 / 800 = 0.75.
    const Ran sized = runProgram({QStringLiteral("--export"), file("piccola.png"), QStringLiteral("--size"),
                                  QStringLiteral("800x600"), lessonPath()});
    EXPECT_EQ(sized.status, 0) << sized.err.toStdString();
    EXPECT_EQ(QImage(file("piccola.png")).size(), QSize(800, 600));
}

// One way to fail, with the status and the words it must give. A row can fix the start of the
// message, or its start and its end; the middle often holds the temporary folder's path, which
// differs at each run.
struct FailingRow {
    const char *what;
    // The rows are built before a fixture exists, when the temporary folder has no name yet, so
    // the paths are filled in by the test itself.
    QStringList arguments; // %L stands for the lesson, %F for the folder
    // 2 when the command line itself is refused, as for an unknown option or an output that ends
    // in a slash; 1 when the command line is sound but the lesson cannot be read or the output
    // cannot be written.
    int status;
    const char *says; // the start of the one line on standard error, after "morvelta: "
    // Left empty, it asks only that the message end with its line feed.
    const char *ends = ""; // and its end, before the line feed
};

void PrintTo(const FailingRow &row, std::ostream *out)
{
    *out << row.what;
}

class FailingExport : public ExportTest, public testing::WithParamInterface<FailingRow> {};

// Each row runs in a folder holding the same set of obstacles, whichever of them it uses. The
// folder's listing is taken after they are made and again after the run, so a file left behind
// shows up whatever its name is.
TEST_P(FailingExport, SaysSoInOneLineAndLeavesNoFile)
{
    const FailingRow &row = GetParam();
    // An output that was there before stays as it was.
    QFile earlier(file("prima.png"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("prima");
    earlier.close();
    // Valid JSON with the right format and version, but with a ratio of 2, above the largest
    // allowed, 1.11. It is refused for what it says and not for how it is written.
    QFile broken(file("rotta.morvelta"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"format": "morvelta-lesson", "version": 1, "ratio": 2})");
    broken.close();
    // The name ends in .png so that the format is accepted and the failure comes from the thing
    // itself being a folder. The pipe and the two links below are named that way for the same
    // reason.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("cartella.png")));
    // Opening a pipe blocks until someone opens its other end, and here nobody does. The program
    // has to look at what kind of file it is before it opens it; otherwise the run would last
    // until the limit in runProgram().
    for (const char *pipe : {"tubo.morvelta", "tubo.png"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(file(pipe)).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), file("nulla.png")));
    // A second name for the lesson, so comparing the two paths as text would not reveal that the
    // export is about to write over its own source.
    ASSERT_TRUE(QFile::link(lessonPath(), file("stessa.png")));
    QFile wide(file("utf16.morvelta"));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    const QString lessonText = QString::fromUtf8(contents(lessonPath()));
    // The mark FF FE announces UTF-16 with the low byte first. The units that follow are written
    // as they lie in memory, which is that order on a little-endian machine, and each takes 2
    // bytes, hence the size doubled.
    wide.write("\xFF\xFE", 2);
    wide.write(reinterpret_cast<const char *>(lessonText.utf16()), lessonText.size() * 2);
    wide.close();
    QFile narrow(file("stretta.morvelta"));
    ASSERT_TRUE(narrow.open(QIODevice::WriteOnly));
    // The number is as close below 0.51 as its digits allow. A message that rounded it would claim
    // that 0,51 lies outside a range starting at 0,51, so the row wants it quoted in full. The
    // replacement depends on how the lesson is written, down to the space after the colon; if that
    // changed, the file would remain a good lesson.
    narrow.write(contents(lessonPath()).replace("\"ratio\": 0.75", "\"ratio\": 0.5099999999999999"));
    narrow.close();
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed if it stayed behind.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QStringList arguments;
    // The argument is taken by value because replace() changes the string in place, and the row
    // itself must stay as it was.
    for (QString argument : row.arguments)
        arguments << argument.replace(QStringLiteral("%L"), lessonPath()).replace(QStringLiteral("%F"), folder.path());
    const Ran run = runProgram(arguments);
    EXPECT_EQ(run.status, row.status);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(QByteArray("morvelta: ") + row.says)) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QByteArray(row.ends) + '\n')) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    // The listing compares names only, so the next line looks into the older output to see that it
    // was not emptied or overwritten.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_EQ(contents(file("prima.png")), "prima");
}

// Many rows name prima.png, which already exists, as their output: a program that opened the
// output before it had checked the rest would leave it changed. The numbers in the messages have a
// decimal comma because runProgram() sets the Italian locale. In the row with a newline in the
// name, the expected text holds a backslash and an n, two characters, so the message stays on one
// line.
INSTANTIATE_TEST_SUITE_P(
    EachWay, FailingExport,
    testing::Values(
        FailingRow{.what = "a lesson that is not there", .arguments = words("--export %F/prima.png %F/manca.morvelta"),
                   .status = 1, .says = "La lezione"},
        FailingRow{.what = "a lesson that cannot be used", .arguments = words("--export %F/prima.png %F/rotta.morvelta"),
                   .status = 1, .says = "La lezione"},
        FailingRow{.what = "an output in a folder that is not there", .arguments = words("--export %F/manca/nuova.png %L"),
                   .status = 1, .says = "impossibile scrivere"},
        FailingRow{.what = "an output that is a folder", .arguments = words("--export %F/cartella.png %L"), .status = 1,
                   .says = "impossibile scrivere"},
        FailingRow{.what = "an unknown format", .arguments = words("--export %F/nuova.jpg %L"), .status = 2,
                   .says = "formato d'uscita sconosciuto"},
        FailingRow{.what = "a CSV in a folder that is not there", .arguments = words("--export %F/manca/nuova.csv %L"),
                   .status = 1, .says = "impossibile scrivere"},
        FailingRow{.what = "a size that is no size", .arguments = words("--export %F/prima.png --size 1920 %L"),
                   .status = 2, .says = "dimensione non valida"},
        FailingRow{.what = "an unknown option", .arguments = words("--colori %L"), .status = 2,
                   .says = "opzione sconosciuta: --colori"},
        FailingRow{.what = "no lesson to export", .arguments = words("--export %F/prima.png"), .status = 2,
                   .says = "--export scrive"},
        FailingRow{.what = "a framing that is neither, said so", .arguments = words("--export %F/prima.png --frame tutto %L"),
                   .status = 2, .says = "inquadratura non valida: «tutto»; si scrive curves (sulle curve) o field (tutto il campo)"},
        FailingRow{.what = "a background that is neither, said so",
                   .arguments = words("--export %F/prima.png --background nero %L"), .status = 2,
                   .says = "sfondo non valido: «nero»; si scrive white (bianco) o screen (quello dello schermo)"},
        FailingRow{.what = "a legend for a table, said so", .arguments = words("--export %F/nuova.csv --legend %L"),
                   .status = 2, .says = "--frame, --background e --legend valgono solo per un'immagine .png, .svg o .pdf"},
        FailingRow{.what = "a framing with no export, said so", .arguments = words("--frame field %L"), .status = 2,
                   .says = "--frame, --background e --legend valgono solo con --export"},
        // Each with its own words.
        FailingRow{.what = "a lesson that is not there, said so", .arguments = words("--export %F/prima.png %F/manca.morvelta"),
                   .status = 1, .says = "La lezione", .ends = "manca.morvelta non si può aprire: non esiste."},
        FailingRow{.what = "a lesson that is a pipe, refused at once", .arguments = words("--export %F/prima.png %F/tubo.morvelta"),
                   .status = 1, .says = "La lezione", .ends = "non si può aprire: è una pipe."},
        FailingRow{.what = "a lesson that is a folder", .arguments = words("--export %F/prima.png %F/cartella.png"),
                   .status = 1, .says = "La lezione", .ends = "non si può aprire: è una cartella."},
        FailingRow{.what = "a lesson that is a device", .arguments = words("--export %F/prima.png /dev/null"),
                   .status = 1, .says = "La lezione /dev/null non si può aprire: è un dispositivo."},
        FailingRow{.what = "a lesson in UTF-16", .arguments = words("--export %F/prima.png %F/utf16.morvelta"),
                   .status = 1, .says = "La lezione", .ends = "è codificato in UTF-16: salvarlo in UTF-8."},
        FailingRow{.what = "a ratio just below its range, as written", .arguments = words("--export %F/prima.png %F/stretta.morvelta"),
                   .status = 1, .says = "La lezione",
                   .ends = "«ratio» vale 0,5099999999999999, fuori dall'intervallo da 0,51 a 1,11."},
        FailingRow{.what = "a newline in a name, escaped on one line",
                   .arguments = {QStringLiteral("--export"), QStringLiteral("%F/prima.png"), QStringLiteral("%F/a\nb.morvelta")},
                   .status = 1, .says = "La lezione", .ends = "/a\\nb.morvelta non si può aprire: non esiste."},
        FailingRow{.what = "an output that is a pipe", .arguments = words("--export %F/tubo.png %L"), .status = 1,
                   .says = "impossibile scrivere il file", .ends = "tubo.png: è una pipe"},
        FailingRow{.what = "an output that links to a device", .arguments = words("--export %F/nulla.png %L"), .status = 1,
                   .says = "impossibile scrivere il file", .ends = "nulla.png: è un dispositivo"},
        FailingRow{.what = "an output that is a folder, said so", .arguments = words("--export %F/cartella.png %L"),
                   .status = 1, .says = "impossibile scrivere il file", .ends = "cartella.png: è una cartella"},
        FailingRow{.what = "an output in a folder that is not there, said so",
                   .arguments = words("--export %F/manca/nuova.png %L"), .status = 1, .says = "impossibile scrivere il file",
                   .ends = "nuova.png: la cartella non esiste"},
        FailingRow{.what = "an output that is the lesson through a link", .arguments = words("--export %F/stessa.png %L"),
                   .status = 1, .says = "il file d'uscita", .ends = "stessa.png è la lezione stessa: scegliere un altro nome"},
        FailingRow{.what = "an output that is a folder, named as given", .arguments = words("--export %F/ %L"), .status = 2,
                   .says = "il file d'uscita «", .ends = "/» è una cartella"},
        FailingRow{.what = "an empty output", .arguments = {QStringLiteral("--export"), QString(), QStringLiteral("%L")},
                   .status = 2, .says = "il nome del file d'uscita è vuoto: --export «»"},
        FailingRow{.what = "a lesson's name with a single dash, as given", .arguments = words("-lezione.morvelta"),
                   .status = 2, .says = "opzione sconosciuta: -lezione.morvelta ("}));

// Started where there is no graphical session, the program says so in one
// line instead of letting Qt end it; an export needs none.
TEST_F(ExportTest, WithoutADisplayTheProgramSaysWhatItNeeds)
{
    // Both forms open a window, the first the title window and the second a lesson, so both need a
    // display. The whole of standard error is compared, which also rules out any line that Qt
    // might add of its own.
    for (const QStringList &arguments : {QStringList(), QStringList(lessonPath())}) {
        const Ran run = runProgram(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("morvelta: ") + windows::text::kNeedsDisplay + QLatin1Char('\n'));
    }
}

// Names are the system's bytes: a lesson and an output whose names are not
// UTF-8 are read and written (the shell hands the bytes over).
TEST_F(ExportTest, ANameThatIsNotUtf8OpensAndIsWritten)
{
    // The name is put together as bytes from the encoded folder, since a QString may not be able
    // to carry E8 through to the file system.
    const QByteArray lessonName = QFile::encodeName(folder.path()) + "/lezione-\xE8.morvelta";
    ASSERT_TRUE(QFile::copy(lessonPath(), QFile::decodeName(QFile::encodeName(folder.path()) + "/copia.morvelta")));
    // The copy is made under a plain name that Qt can handle, and the system's own rename() then
    // gives it the bytes wanted.
    ASSERT_EQ(::rename(QFile::encodeName(file("copia.morvelta")).constData(), lessonName.constData()), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    // QProcess takes its arguments as QString, so the raw bytes are produced by the shell: printf
    // makes FF from octal 377, and the pattern finds the lesson by its E8 name. The pattern has a
    // dash and so does not match lezione.morvelta; two matches would be two lessons and a wrong
    // usage. After -c and the script, the first argument becomes $0, the program, and the next $1,
    // the folder. With exec the exit code is the program's own.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" --export \"$1/uscita-$(printf '\\377').csv\" \"$1\"/lezione-*.morvelta"),
                 QStringLiteral(MORVELTA_PROGRAM), folder.path()});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    QFile written(QFile::decodeName(QFile::encodeName(folder.path()) + "/uscita-\xFF.csv"));
    const QByteArray output = QFile::encodeName(folder.path()) + "/uscita-\xFF.csv";
    // The file is looked up by its bytes through stat(), so the check does not depend on how Qt
    // decodes the name.
    struct stat found {};
    ASSERT_EQ(::stat(output.constData(), &found), 0);
    // Only a lower bound, which tells a written table from an empty file; what the table holds is
    // compared in the test of the numbers above.
    EXPECT_GT(found.st_size, 1000);
}

// A full disk from the command line: the old picture stays, and the line says why.
TEST_F(ExportTest, OnAFullDiskTheExportSaysSoAndTheOldFileStays)
{
    const QString disk = file("disco");
    const testing_support::SmallDisk fillsUp(disk);
    // Mounting needs rights that an ordinary run does not have, so the test is skipped there and
    // not failed.
    if (!fillsUp.mounted())
        GTEST_SKIP() << "no small file system can be mounted here (root is needed)";
    // 17 bytes repeated 700 times make 11,900 bytes for each of the three files, a known content
    // to compare with after each failed export.
    const QByteArray old = QByteArray("an older picture\n").repeated(700);
    const QStringList names = {QStringLiteral("x.png"), QStringLiteral("x.pdf"), QStringLiteral("x.csv")};
    for (const QString &name : names) {
        QFile earlier(disk + QLatin1Char('/') + name);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        ASSERT_EQ(earlier.write(old), old.size());
    }
    // Full but for a few kilobytes.
    const QString fill = disk + QStringLiteral("/riempitivo");
    {
        QFile filler(fill);
        // Unbuffered, so that each write reaches the file system and reports at once how much was
        // taken. The loop ends at the first write that is short or fails, which is the sign that
        // the disk is full. The braces close the file before it is resized.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'x')) == 4096) {
        }
    }
    // Cutting 8192 bytes off the filler leaves a little room, so that an export can begin its new
    // file and then run out of space while writing, instead of being stopped at the very start.
    ASSERT_TRUE(QFile::resize(fill, QFileInfo(fill).size() - 8192));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString output = disk + QLatin1Char('/') + name;
        const Ran run = runProgram({QStringLiteral("--export"), output, lessonPath()});
        EXPECT_EQ(run.status, 1);
        // The whole message is compared, so the path must appear as it was given, and no name of a
        // temporary file may show.
        EXPECT_EQ(QString::fromUtf8(run.err),
                  QStringLiteral("morvelta: impossibile scrivere il file %1: spazio esaurito sul disco\n").arg(output));
        EXPECT_EQ(contents(output), old);
    }
    // The three older outputs and the filler make 4. A partial file left by one of the exports
    // would make it 5, and hidden files are counted too.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

} // namespace

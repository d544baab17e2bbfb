// The program in two parts: the command line's export, which runs on Qt Core
// and Gui alone, and the windows, a module the program loads from one fixed
// place relative to itself, and from nowhere else, only to show them. Which
// libraries a run loads is read from the dynamic loader's own account
// (LD_DEBUG=files), children included.

#include "lesson/lesson.h"
#include "toolkit/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Ran {
    int status = -1;
    QByteArray err;
    QByteArray loaded; // what the dynamic loader said of the libraries it loaded
};

// The program run as a terminal runs it: no display unless a platform is
// given; the loader's account of the run written under the folder.
Ran run(const QString &program, const QStringList &arguments, const QTemporaryDir &folder,
        const QString &workingFolder = {}, const QStringList &extraEnvironment = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LD_PRELOAD"})
        environment.remove(QLatin1String(name));
    const QString account = folder.filePath(QStringLiteral("loader"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), account);
    for (const QString &setting : extraEnvironment)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the program did not end by itself: " << process.readAllStandardError().toStdString();
        process.kill();
        process.waitForFinished();
    } else {
        ran.status = process.exitCode();
        ran.err = process.readAllStandardError();
    }
    // One file a process: LD_DEBUG_OUTPUT.PID.
    const QDir where(folder.path());
    for (const QString &name : where.entryList({QStringLiteral("loader.*")}, QDir::Files)) {
        QFile file(where.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            ran.loaded += file.readAll();
        file.remove();
    }
    return ran;
}

// Whether the loader opened a library whose name holds this, as needed by
// another or loaded by the program: "file=NAME [0];  needed by …".
bool loads(const Ran &ran, const char *library)
{
    for (const QByteArray &line : ran.loaded.split('\n')) {
        const qsizetype at = line.indexOf("file=");
        const qsizetype end = line.indexOf(" [", at);
        if (at >= 0 && end > at && line.mid(at, end - at).contains(library))
            return true;
    }
    return false;
}

QString writeLesson(const QTemporaryDir &folder)
{
    lesson::Lesson given;
    given.ratio = 0.75;
    given.constants = {86.0, 55.0, 112.0, -27.0};
    given.increments = {0.0, 0.0};
    given.counter = 2;
    given.drawing = {lesson::Axes{0.75}, lesson::Tracing{0.75, {86, 55, 112, -27}, {0, 0}, 0, false}};
    const QString path = folder.filePath(QStringLiteral("lezione.morvelta"));
    EXPECT_TRUE(toolkit::writeWhole(path, lesson::write(given)).ok());
    return path;
}

class LightExport : public testing::TestWithParam<const char *> {};

TEST_P(LightExport, IsWrittenWithoutTheWidgetLibrary)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString lessonPath = writeLesson(folder);
    const QString output = folder.filePath(QStringLiteral("disegno.") + QLatin1String(GetParam()));
    const Ran ran = run(QStringLiteral(MORVELTA_PROGRAM), {QStringLiteral("--export"), output, lessonPath}, folder);
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_GT(QFileInfo(output).size(), 0);
    // The account is there, and names what every export needs.
    ASSERT_TRUE(loads(ran, "libQt6Gui.so")) << ran.loaded.left(2000).toStdString();
    EXPECT_FALSE(loads(ran, "libQt6Widgets.so"));
    EXPECT_FALSE(loads(ran, "libQt6PrintSupport.so"));
    EXPECT_FALSE(loads(ran, "morvelta-desktop.so"));
}

INSTANTIATE_TEST_SUITE_P(EachFormat, LightExport, testing::Values("png", "svg", "pdf", "csv", "gif"));

// Which exports start Qt's platform (the offscreen plugin, its fonts): only
// those that draw text, or that run where the environment could give the
// platform other colours or another resolution than the picture takes
// without it.
struct PlatformRow {
    const char *what;
    const char *suffix;
    const char *options;     // separated by spaces
    const char *environment; // NAME=VALUE, or nothing
    bool platform;           // the offscreen plugin is loaded
};

void PrintTo(const PlatformRow &row, std::ostream *out)
{
    *out << row.what;
}

class ExportPlatform : public testing::TestWithParam<PlatformRow> {};

TEST_P(ExportPlatform, IsStartedOnlyForText)
{
    const PlatformRow &row = GetParam();
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString lessonPath = writeLesson(folder);
    const QString output = folder.filePath(QStringLiteral("disegno.") + QLatin1String(row.suffix));
    const QStringList arguments = QStringList{QStringLiteral("--export"), output} +
                                  QString::fromLatin1(row.options).split(u' ', Qt::SkipEmptyParts) +
                                  QStringList{lessonPath};
    const QStringList environment = QString::fromLatin1(row.environment).split(u' ', Qt::SkipEmptyParts);
    const Ran ran = run(QStringLiteral(MORVELTA_PROGRAM), arguments, folder, {}, environment);
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_GT(QFileInfo(output).size(), 0);
    ASSERT_TRUE(loads(ran, "libQt6Gui.so")) << ran.loaded.left(2000).toStdString();
    EXPECT_EQ(loads(ran, "libqoffscreen.so"), row.platform);
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, ExportPlatform,
    testing::Values(
        PlatformRow{.what = "a PNG", .suffix = "png", .options = "", .environment = "", .platform = false},
        PlatformRow{.what = "a PNG of the field on the screen's background, at a size", .suffix = "png",
                    .options = "--frame field --background screen --size 640x480",
                    .environment = "", .platform = false},
        PlatformRow{.what = "an SVG", .suffix = "svg", .options = "--background screen", .environment = "",
                    .platform = false},
        PlatformRow{.what = "a table", .suffix = "csv", .options = "", .environment = "", .platform = false},
        PlatformRow{.what = "a PNG with its legend", .suffix = "png", .options = "--legend", .environment = "",
                    .platform = true},
        PlatformRow{.what = "an SVG with its legend", .suffix = "svg", .options = "--legend", .environment = "",
                    .platform = true},
        PlatformRow{.what = "a PDF", .suffix = "pdf", .options = "", .environment = "", .platform = true},
        PlatformRow{.what = "an animation", .suffix = "gif", .options = "", .environment = "", .platform = true},
        PlatformRow{.what = "a PNG where a platform theme is named", .suffix = "png", .options = "",
                    .environment = "QT_QPA_PLATFORMTHEME=nessuno", .platform = true},
        PlatformRow{.what = "an SVG at a forced resolution", .suffix = "svg", .options = "",
                    .environment = "QT_FONT_DPI=120", .platform = true}));

// The program copied into a folder of its own, bin/morvelta, with the module
// where that copy looks for it (MORVELTA_MODULE_FROM_PROGRAM from bin/) or not.
class DesktopModule : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(MORVELTA_PROGRAM), program()));
    }

    QString program() const { return folder.filePath(QStringLiteral("bin/morvelta")); }
    QString modulePlace() const
    {
        return QDir::cleanPath(folder.filePath(QStringLiteral("bin/") + QStringLiteral(MORVELTA_MODULE_FROM_PROGRAM)));
    }
    void putModule(const QString &path) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(MORVELTA_DESKTOP_MODULE), path));
    }
    // A run that would show the windows, on the offscreen platform.
    Ran start(const QString &workingFolder = {}, const QStringList &extra = {}) const
    {
        QStringList environment = {QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        environment << extra;
        return run(program(), {}, folder, workingFolder, environment);
    }

    QTemporaryDir folder;
};

TEST_F(DesktopModule, WithoutItTheProgramSaysWhichFileItLacksAndExportsStill)
{
    // A module in the working folder, or in a folder the environment names,
    // is not the one: only the program's own place counts.
    putModule(folder.filePath(QStringLiteral("bin/morvelta-desktop.so")));
    putModule(folder.filePath(QStringLiteral("altrove/morvelta-desktop.so")));
    const Ran ran = start(folder.filePath(QStringLiteral("bin")),
                          {QStringLiteral("LD_LIBRARY_PATH=") + folder.filePath(QStringLiteral("altrove"))});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(QString::fromLocal8Bit(ran.err),
              QStringLiteral("morvelta: impossibile aprire le finestre: manca il file %1\n").arg(modulePlace()));
    EXPECT_FALSE(loads(ran, "libQt6Widgets.so"));

    const QString lessonPath = writeLesson(folder);
    const Ran exported = run(program(), {QStringLiteral("--export"), folder.filePath(QStringLiteral("d.svg")), lessonPath},
                             folder);
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("d.svg"))));
}

TEST_F(DesktopModule, ABrokenOneIsReportedInOneLine)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(modulePlace()).absolutePath()));
    ASSERT_TRUE(toolkit::writeWhole(modulePlace(), "non è un modulo").ok());
    const Ran ran = start();
    EXPECT_EQ(ran.status, 1);
    const QString said = QString::fromLocal8Bit(ran.err);
    EXPECT_TRUE(said.startsWith(QStringLiteral("morvelta: impossibile aprire le finestre dal file %1: ").arg(modulePlace())))
        << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(said.endsWith(QLatin1Char('\n')));
}

#if defined(MORVELTA_FIRST_FRAME)
TEST_F(DesktopModule, FromItsPlaceItShowsTheWindowsWithTheWidgetLibrary)
{
    putModule(modulePlace());
    QStringList extra = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(MORVELTA_FIRST_FRAME),
                         QStringLiteral("MORVELTA_FIRST_FRAME_FILE=") + folder.filePath(QStringLiteral("frame"))};
#if defined(__SANITIZE_ADDRESS__)
    // The preloaded hook comes before the sanitizer's runtime.
    extra << QStringLiteral("ASAN_OPTIONS=") + qEnvironmentVariable("ASAN_OPTIONS")
                 + QStringLiteral(":verify_asan_link_order=0");
#endif
    const Ran ran = start({}, extra);
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("frame"))).size(), 0) << "no window was shown";
    EXPECT_TRUE(loads(ran, "libQt6Widgets.so"));
    // Printing's library comes with its own module, when something is printed.
    EXPECT_FALSE(loads(ran, "libQt6PrintSupport.so"));
    EXPECT_TRUE(ran.loaded.contains(QFile::encodeName(modulePlace())));
}
#endif

} // namespace

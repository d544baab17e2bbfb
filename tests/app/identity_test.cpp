#include "app/identity.h"
#include "app/registry.h"
#include "programtest.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformwindow.h>

namespace {

// Qt's own rule for the title that a platform window carries: the caption,
// followed by the application's display name when one is set.
struct PlatformTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

// The value of a key of the desktop entry's main group, untranslated.
QString desktopEntryValue(const QString &key)
{
    QFile file(QStringLiteral(MORVELTA_DATA_DIR "/%1.desktop").arg(app::desktopId()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + QLatin1Char('=');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

using DesktopIdentityTest = testing_support::ProgramTest;

TEST_F(DesktopIdentityTest, ProgramIdentifiesItselfAsItsDesktopEntryDoes)
{
    app::identifyToDesktop();
    // The window class on X11 and the application id on Wayland are what a task
    // bar matches with the launcher that started the program.
    EXPECT_EQ(QCoreApplication::applicationName(), desktopEntryValue(QStringLiteral("StartupWMClass")));
    EXPECT_EQ(QGuiApplication::desktopFileName(), app::desktopId());
    EXPECT_EQ(desktopEntryValue(QStringLiteral("Icon")), app::desktopId());
    // The launcher starts the program by its name, and hands it the lesson
    // file that was double-clicked.
    EXPECT_EQ(desktopEntryValue(QStringLiteral("Exec")), QCoreApplication::applicationName() + QStringLiteral(" %f"));
    EXPECT_EQ(desktopEntryValue(QStringLiteral("MimeType")), QStringLiteral("application/x-morvelta-lesson;"));

    const QIcon icon = QApplication::windowIcon();
    EXPECT_EQ(icon.availableSizes().size(), 7);
    for (const int size : {16, 48, 256}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The joint A of the two segments is dark in the middle of the icon;
        // the corners, outside its rounded square, are clear.
        const QColor joint = image.pixelColor(size * 62 / 128, size * 46 / 128);
        EXPECT_EQ(joint.alpha(), 255) << size;
        EXPECT_LT(qGray(joint.rgb()), 64) << size;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size;
    }
}

TEST_F(DesktopIdentityTest, CaptionsStayTheWindowsOwnOnceTheProgramIsIdentified)
{
    app::identifyToDesktop();
    app::Registry &program = registry();
    const std::pair<QWidget *, QString> windows[] = {
        {&program.form1(), QStringLiteral("Form1")},
        {&program.form2(), QStringLiteral("Form2")},
        {&program.form3(), QStringLiteral(" ")},
        {&program.form4(), QStringLiteral("Form4")},
    };
    for (const auto &[window, caption] : windows) {
        window->winId(); // its platform window, as a show would make it
        EXPECT_EQ(window->windowTitle(), caption);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->title(), caption);
        EXPECT_EQ(PlatformTitle::formatWindowTitle(caption, QStringLiteral(" — ")), caption);
        EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
}

} // namespace

namespace {

TEST_F(DesktopIdentityTest, GivenTheFirstWindowTheIconComesRightAfterItsFirstFrame)
{
    QApplication::setWindowIcon(QIcon());
    windows::Form1 &first = registry().form1();
    app::identifyToDesktop(&first);
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    registry().show(windows::WindowName::Form1);
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    EXPECT_EQ(first.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

} // namespace

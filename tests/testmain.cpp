// The main of every widget test: the offscreen platform with one 1920 × 1080
// screen at 96 dpi unless the environment names another platform, and the
// message recorder in place of the real box.

#include "app/registry.h"
#include "testsupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void chooseOffscreenPlatform()
{
    if (std::getenv("QT_QPA_PLATFORM") != nullptr)
        return;
    const auto config = std::filesystem::temp_directory_path() / "morvelta-offscreen-1920x1080.json";
    std::ofstream(config) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,)"
                             R"("logicalDpi":96}],"windowFrameMargins":false})";
    const std::string platform = "offscreen:configfile=" + config.string();
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// The offscreen platform warns of what it cannot do; nothing to act on.
void quieterMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qt_message_output(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    chooseOffscreenPlatform();
    qInstallMessageHandler(quieterMessages);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::MessageBox::replace(&testing_support::messages());
    const int status = RUN_ALL_TESTS();
    app::registry().reset();
    return status;
}

// The main of every widget test: the offscreen platform with one 1920 × 1080
// screen at 96 dpi unless the environment names another platform than offscreen, and the
// message recorder in place of the real box, and settings of its own.

#include "support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

// Returns the screen description to remove once the platform has read it.
std::filesystem::path chooseOffscreenPlatform()
{
    const char *chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen != nullptr && std::string_view(chosen) != "offscreen")
        return {};
    // One file per process: tests run in parallel.
    const auto config = std::filesystem::temp_directory_path()
                        / ("morvelta-offscreen-" + std::to_string(getpid()) + ".json");
    std::ofstream(config) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,)"
                             R"("logicalDpi":96}],"windowFrameMargins":false})";
    const std::string platform = "offscreen:configfile=" + config.string();
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    return config;
}

// The offscreen platform warns of what it cannot do; nothing to act on.
void quieterMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qt_message_output(type, context, text);
}

// Qt wants a private runtime folder; a CI machine has none set.
void chooseRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr)
        return;
    const auto folder = std::filesystem::temp_directory_path() / ("morvelta-runtime-" + std::to_string(getuid()));
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// The program's settings go where the desktop says; each test process keeps
// its own, empty at the start, so that no test reads what another left or
// what the user keeps.
std::filesystem::path chooseSettingsFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / ("morvelta-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return folder;
}

} // namespace

int main(int argc, char *argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path screen = chooseOffscreenPlatform();
    chooseRuntimeFolder();
    const std::filesystem::path settings = chooseSettingsFolder();
    qInstallMessageHandler(quieterMessages);
    QApplication application(argc, argv);
    if (!screen.empty())
        std::filesystem::remove(screen);
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::MessageBox::replace(&testing_support::messages());
    const int failed = RUN_ALL_TESTS();
    std::filesystem::remove_all(settings);
    return failed;
}

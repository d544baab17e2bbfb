// The program's settings live where the desktop says, and outlive the object
// that wrote them.

#include "toolkit/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Settings, AreKeptInTheDesktopsConfigurationFolderAndReadBackByTheNextOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    {
        toolkit::Settings settings;
        settings->setValue(QStringLiteral("prova"), 0.61);
    }
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("morvelta/morvelta.conf"))));
    {
        toolkit::Settings settings;
        EXPECT_EQ(settings->value(QStringLiteral("prova")).toDouble(), 0.61);
    }
    qputenv("XDG_CONFIG_HOME", before);
}

} // namespace

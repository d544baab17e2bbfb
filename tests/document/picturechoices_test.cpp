// How the user last chose to have pictures made, as the settings file keeps
// it: the file is the user's to edit (or another version's), so anything in it
// that this program does not write reads as the default.

#include "document/picturechoices.h"

#include "toolkit/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using document::PictureChoices;
using toolkit::Framing;
using toolkit::PageBackground;

// Puts the settings file in place, as a user or another version left it
// (Qt reads it anew when it has changed on the disk); nothing when empty.
void writeSettings(const QByteArray &pictures)
{
    const QString path = toolkit::Settings()->fileName();
    QFile::remove(path);
    if (pictures.isEmpty())
        return;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[pictures]\n" + pictures);
}

struct FileCase {
    const char *what;
    QByteArray lines;
    PictureChoices read;
};

const PictureChoices kNeverChosen = {PageBackground::White, Framing::Curves, true, false};

const FileCase kFiles[] = {
    {"as this program writes them", "background=screen\nframing=field\nlegend=false\ncopyLegend=true\n",
     {PageBackground::Screen, Framing::Field, false, true}},
    {"nothing written", "", kNeverChosen},
    {"unknown words", "background=purple\nframing=everything\nlegend=maybe\ncopyLegend=yes\n", kNeverChosen},
    {"other spellings", "background=Screen\nframing=FIELD\nlegend=0\ncopyLegend=1\n", kNeverChosen},
    {"numbers, lists, nothing", "background=2\nframing=curves, field\nlegend=\ncopyLegend=@Invalid()\n",
     kNeverChosen},
    {"other types", "background=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)\nframing=@ByteArray(field)\n"
     "legend=@Rect(0 0 1 1)\ncopyLegend=@Size(1 1)\n", kNeverChosen},
    {"good ones kept among bad", "background=screen\nframing=sideways\nlegend=true\ncopyLegend=TRUE\n",
     {PageBackground::Screen, Framing::Curves, true, false}},
};

TEST(PictureChoices, OnlyWhatTheProgramWritesCountsInTheSettingsFile)
{
    for (const FileCase &row : kFiles) {
        SCOPED_TRACE(row.what);
        writeSettings(row.lines);
        EXPECT_TRUE(PictureChoices::remembered() == row.read);
    }
}

TEST(PictureChoices, WhatIsRememberedIsReadBackByTheNextRun)
{
    for (const PictureChoices &chosen : {PictureChoices{PageBackground::Screen, Framing::Field, false, true},
                                         PictureChoices{PageBackground::White, Framing::Field, true, false},
                                         PictureChoices{PageBackground::Screen, Framing::Curves, false, false}}) {
        writeSettings({});
        chosen.remember();
        EXPECT_TRUE(PictureChoices::remembered() == chosen);
    }
}

} // namespace

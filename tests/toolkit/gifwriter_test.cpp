// The GIF encoder, read back with Pillow: frames of any source, only the
// rectangle that changed after the first, the colours exact up to 256 a
// frame and the nearest beyond, the delay and the loop; what it refuses; and
// the contrast rule the large player edges its colours by.

#include "toolkit/contrast.h"
#include "toolkit/gifwriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Encodes small made-up frames as a GIF, has a separate Python process take the file apart, and
// compares what comes back with what went in. roundTrip carries that path: it saves the animation,
// runs the reader, then gathers the reader's JSON into facts and its PNG files into frames, one
// for each input frame. The refusal cases call the encoder directly, while the delay and contrast
// cases check plain functions without a file. Each case that writes makes its own temporary
// folder, so the fixed file names cannot collide.
struct ReadBack {
    QJsonObject facts;
    std::vector<QImage> frames;
};

// Writes the frames, reads them back composed as a viewer shows them.
ReadBack roundTrip(const QTemporaryDir &folder, const std::vector<QImage> &frames, int centiseconds = 10)
{
    const QString path = folder.filePath(QStringLiteral("prova.gif"));
    // The lambda refers to the caller's vector instead of copying it, so the animation must not
    // outlive this call.
    toolkit::Animation animation{static_cast<int>(frames.size()), centiseconds,
                                 [&frames](int i) { return frames[static_cast<std::size_t>(i)]; }};
    EXPECT_TRUE(toolkit::saveGif(path, animation));
    QStringList arguments{QStringLiteral(MORVELTA_GIFFRAMES), path, folder.path()};
    for (std::size_t i = 0; i < frames.size(); ++i)
        arguments << QString::number(i);
    QProcess reader;
    reader.start(QStringLiteral(MORVELTA_PYTHON), arguments);
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Output that is not valid JSON gives an empty object here, and every fact looked up in it
    // then reads as its default.
    ReadBack read{QJsonDocument::fromJson(reader.readAllStandardOutput()).object(), {}};
    // QImage's equality also compares the pixel format, and a PNG may load in another one, so each
    // frame is converted to the format that filled() uses.
    for (std::size_t i = 0; i < frames.size(); ++i)
        read.frames.push_back(
            QImage(folder.filePath(QStringLiteral("frame-%1.png").arg(i))).convertToFormat(QImage::Format_RGB32));
    return read;
}

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(GifWriter, FramesAfterTheFirstHoldOnlyWhatChangedAndComeBackExact)
{
    QTemporaryDir folder;
    QImage first = filled(QSize(80, 60), qRgb(240, 240, 240));
    QImage second = first;
    for (int y = 20; y < 24; ++y)
        for (int x = 10; x < 15; ++x)
            second.setPixel(x, y, qRgb(255, 0, 0));
    second.setPixel(70, 50, qRgb(0, 0, 128)); // a colour the first frame did not have
    const QImage third = second;              // nothing changed
    const ReadBack read = roundTrip(folder, {first, second, third}, 7);
    EXPECT_EQ(read.facts[QStringLiteral("frames")].toInt(), 3);
    // Zero means looping for ever, and the default of -1 keeps a missing fact from passing as that
    // zero.
    EXPECT_EQ(read.facts[QStringLiteral("loop")].toInt(-1), 0);
    EXPECT_EQ(read.facts[QStringLiteral("mode")].toString(), QStringLiteral("P"));
    // Seven hundredths of a second come back as 70 milliseconds.
    EXPECT_EQ(read.facts[QStringLiteral("durations")].toArray(), QJsonArray({70, 70, 70}));
    const QJsonArray boxes = read.facts[QStringLiteral("boxes")].toArray();
    EXPECT_EQ(boxes[0].toArray(), QJsonArray({0, 0, 80, 60}));
    // Right and bottom are exclusive: the red block starts at (10, 20) and the single pixel lies
    // at (70, 50), so one rectangle spans both and ends at 71 and 51.
    EXPECT_EQ(boxes[1].toArray(), QJsonArray({10, 20, 71, 51}));
    // An unchanged frame still needs an image to carry its delay, so it shrinks to one pixel.
    EXPECT_EQ(boxes[2].toArray(), QJsonArray({0, 0, 1, 1}));
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.frames[0], first);
    EXPECT_EQ(read.frames[1], second);
    EXPECT_EQ(read.frames[2], third);
}

TEST(GifWriter, AFrameOfMoreThan256ColoursTakesTheNearestOfThoseItUsesMost)
{
    QTemporaryDir folder;
    const QImage first = filled(QSize(32, 32), qRgb(255, 255, 255));
    QImage ramp = first;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ramp.setPixel(x, y, qRgb(x * 8, y * 8, 100)); // 1024 colours
    const ReadBack read = roundTrip(folder, {first, ramp});
    ASSERT_EQ(read.frames.size(), 2u);
    int off = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb was = ramp.pixel(x, y);
            const QRgb is = read.frames[1].pixel(x, y);
            // Keeps the largest error of any single channel over the whole frame, not a sum or an
            // average.
            off = std::max({off, std::abs(qRed(was) - qRed(is)), std::abs(qGreen(was) - qGreen(is)),
                            std::abs(qBlue(was) - qBlue(is))});
        }
    }
    // 1024 distinct colours cannot all survive in 256 entries, so an error of zero would mean the
    // test no longer exercises the reduction.
    EXPECT_GT(off, 0);
    EXPECT_LE(off, 26);
}

TEST(GifWriter, NothingIsWrittenWhenTheFramesCannotBeOrTheFileCannotBe)
{
    QTemporaryDir folder;
    const QImage small = filled(QSize(8, 8), qRgb(0, 0, 0));
    const QImage other = filled(QSize(9, 8), qRgb(0, 0, 0));
    EXPECT_FALSE(toolkit::encodeGif({0, 10, [&](int) { return small; }}));
    // The second frame is one pixel wider than the first, and all frames must share one size.
    EXPECT_FALSE(toolkit::encodeGif({2, 10, [&](int i) { return i == 0 ? small : other; }}));
    EXPECT_FALSE(toolkit::encodeGif({1, 10, [](int) { return QImage(); }}));
    const QString path = folder.filePath(QStringLiteral("no-such-folder/prova.gif"));
    EXPECT_FALSE(toolkit::saveGif(path, {1, 10, [&](int) { return small; }}));
    EXPECT_FALSE(QFile::exists(path));
    // A file that was there stays as it was when the frames fail.
    const QString earlier = folder.filePath(QStringLiteral("prima.gif"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("prima");
    file.close();
    // The second frame fails only after the first was accepted, so the old file must not be
    // emptied before all frames are encoded.
    EXPECT_FALSE(toolkit::saveGif(earlier, {2, 10, [&](int i) { return i == 0 ? small : other; }}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("prima"));
}

TEST(GifWriter, TheDelayIsTheHundredthsNearestToOneStep)
{
    struct Row {
        int speed;
        int centiseconds;
    };
    // The delay is 100 / speed rounded to the nearest whole: 15 gives 6.67 and so 7, 30 gives 3.33
    // and so 3, 60 gives 1.67 and so 2.
    for (const Row row : {Row{1, 100}, Row{15, 7}, Row{20, 5}, Row{30, 3}, Row{50, 2}, Row{60, 2}}) {
        SCOPED_TRACE(row.speed);
        EXPECT_EQ(toolkit::centisecondsAt(row.speed), row.centiseconds);
    }
}

TEST(Contrast, FollowsTheGuidelinesRatioAndItsThresholdOfThree)
{
    EXPECT_NEAR(toolkit::contrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(toolkit::contrastRatio(qRgb(90, 90, 90), qRgb(90, 90, 90)), 1.0, 1e-12);
    // Swapping the two colours must not change the ratio, so callers need not know which is the
    // lighter.
    EXPECT_DOUBLE_EQ(toolkit::contrastRatio(qRgb(255, 255, 0), qRgb(0, 0, 128)),
                     toolkit::contrastRatio(qRgb(0, 0, 128), qRgb(255, 255, 0)));
    EXPECT_FALSE(toolkit::standsOut(qRgb(255, 255, 0), qRgb(255, 255, 255))); // yellow on white: 1.07
    EXPECT_TRUE(toolkit::standsOut(qRgb(0, 0, 128), qRgb(255, 255, 255)));   // dark blue on white
    EXPECT_FALSE(toolkit::standsOut(qRgb(0, 255, 255), qRgb(240, 240, 240))); // cyan on the window's grey
    // #767676 on white is the guidelines' own example of 4.54.
    EXPECT_NEAR(toolkit::contrastRatio(qRgb(0x76, 0x76, 0x76), qRgb(255, 255, 255)), 4.54, 0.01);
}

} // namespace

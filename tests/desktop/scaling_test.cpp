// The program at the scale factors 1 and 2: each run of the helper program
// lays out the four windows and draws the plot window on an offscreen screen
// of 1920 × 1080 logical pixels, and the two runs must agree in logical pixels.

#include "toolkit/palette.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Rendering {
    QStringList layout;
    QImage plot;
};

// Runs the helper program at a scale factor, on a screen whose logical size
// stays 1920 × 1080 and whose logical resolution stays 96 dpi.
Rendering render(int factor)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const QString screen = folder.filePath(QStringLiteral("screen.json"));
    QFile config(screen);
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral(R"({"screens":[{"name":"s","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}],)"
                                R"("windowFrameMargins":false})")
                     .arg(1920 * factor)
                     .arg(1080 * factor)
                     .toUtf8());
    config.close();
    QDir(folder.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(MORVELTA_RENDER_WINDOWS), {folder.path()});
    EXPECT_TRUE(helper.waitForFinished(120000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << "at scale factor " << factor;

    Rendering rendering;
    QFile layout(folder.filePath(QStringLiteral("layout.txt")));
    if (layout.open(QIODevice::ReadOnly | QIODevice::Text))
        rendering.layout = QString::fromUtf8(layout.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    rendering.plot = QImage(folder.filePath(QStringLiteral("plot.png")), "PNG").convertToFormat(QImage::Format_RGB32);
    return rendering;
}

// How many pixels of a colour at one scale have none of that colour within a
// logical pixel of the same logical place at the other scale.
int unmatched(const QImage &from, int fromFactor, const QImage &to, int toFactor, QRgb colour)
{
    int missing = 0;
    for (int y = 0; y < from.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(from.constScanLine(y));
        for (int x = 0; x < from.width(); ++x) {
            if (row[x] != colour)
                continue;
            // The pixel's logical centre, then the pixels of the other image
            // whose centres lie within one logical pixel of it.
            const double cx = (x + 0.5) / fromFactor;
            const double cy = (y + 0.5) / fromFactor;
            bool found = false;
            const int x0 = std::max(0, static_cast<int>(std::floor((cx - 1) * toFactor)));
            const int x1 = std::min(to.width() - 1, static_cast<int>(std::ceil((cx + 1) * toFactor)));
            const int y0 = std::max(0, static_cast<int>(std::floor((cy - 1) * toFactor)));
            const int y1 = std::min(to.height() - 1, static_cast<int>(std::ceil((cy + 1) * toFactor)));
            for (int v = y0; v <= y1 && !found; ++v) {
                const auto *other = reinterpret_cast<const QRgb *>(to.constScanLine(v));
                for (int u = x0; u <= x1 && !found; ++u)
                    found = other[u] == colour;
            }
            missing += found ? 0 : 1;
        }
    }
    return missing;
}

int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        n += static_cast<int>(std::count(row, row + image.width(), colour));
    }
    return n;
}

TEST(ScalingTest, AtScaleFactorTwoWindowsAndPlotKeepTheirLogicalPlaces)
{
    const Rendering single = render(1);
    const Rendering twice = render(2);

    // Every window and control in the same logical place and size, and an inch
    // of twips still 96 logical pixels.
    ASSERT_FALSE(single.layout.isEmpty());
    EXPECT_EQ(single.layout.front(), QStringLiteral("twips 1440 96"));
    EXPECT_EQ(twice.layout, single.layout);

    // The drawing in device pixels: twice as many each way.
    ASSERT_EQ(single.plot.size(), QSize(1920, 1080));
    ASSERT_EQ(twice.plot.size(), QSize(3840, 2160));

    const QRgb ink = qRgb(0, 0, 0);
    for (const QRgb colour : {ink, toolkit::paletteColor(1).rgb(), toolkit::paletteColor(2).rgb()}) {
        SCOPED_TRACE(QColor(colour).name().toStdString());
        // Pens are logical pixels wide: four device pixels for each one.
        const int n1 = count(single.plot, colour);
        const int n2 = count(twice.plot, colour);
        ASSERT_GT(n1, 100);
        EXPECT_NEAR(n2, 4.0 * n1, 0.1 * 4.0 * n1);
        // Each dot and axis lands at the same logical place.
        EXPECT_EQ(unmatched(single.plot, 1, twice.plot, 2, colour), 0);
        EXPECT_EQ(unmatched(twice.plot, 2, single.plot, 1, colour), 0);
    }
}

} // namespace

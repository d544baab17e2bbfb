// The changed region: dots mark tiles, merged into runs along each row of
// tiles; lines keep their own rectangles; all in logical pixels.

#include "toolkit/dirtyregion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The coordinates below fit tiles of 32 logical pixels: 31 to 33 and 63 to 65 straddle a border,
// and a 200 × 100 image has a last column 8 wide and a last row 4 high. Another tile size needs
// new dots as well as new results.
constexpr int kTile = toolkit::DirtyRegion::kTile;

// A region lists its rectangles in bands from top to bottom, each from left to right, so comparing
// the lists checks order and merging as well as area.
std::vector<QRect> rectsOf(const QRegion &region)
{
    return {region.begin(), region.end()};
}

TEST(DirtyRegion, DotsMarkTheirTilesAndRunsOfTilesMerge)
{
    toolkit::DirtyRegion dirty;
    dirty.reset(QSize(200, 100), 1);
    EXPECT_TRUE(dirty.isEmpty());
    dirty.addDot(QRect(5, 5, 3, 3));        // tile (0, 0)
    dirty.addDot(QRect(40, 10, 3, 3));      // tile (1, 0), next to it
    dirty.addDot(QRect(130, 70, 3, 3));     // tile (4, 2)
    dirty.addDot(QRect(185, 90, 3, 3));     // tile (5, 2), next to it
    dirty.addDot(QRect(195, 97, 3, 3));     // tile (6, 3), cut to the image
    EXPECT_FALSE(dirty.isEmpty());
    const QRegion region = dirty.take();
    // Tiles 0 and 1 join into one 64 × 32 rectangle. Tile (6, 3) touches (5, 2) only at a corner,
    // so it stays apart, and it is cut to 8 × 4 at (192, 96).
    EXPECT_EQ(rectsOf(region), (std::vector<QRect>{QRect(0, 0, 2 * kTile, kTile),
                                                   QRect(4 * kTile, 2 * kTile, 2 * kTile, kTile),
                                                   QRect(6 * kTile, 3 * kTile, 200 - 6 * kTile, 100 - 3 * kTile)}));
    EXPECT_TRUE(dirty.isEmpty());
    EXPECT_TRUE(dirty.take().isEmpty());
}

struct TakeCase {
    const char *tag;
    std::vector<QRect> dots; // each added once, in this order
    std::vector<QRect> expected;
};

TEST(DirtyRegion, ATakeGivesEachRunOfMarkedTilesOnceInTheOrderOfARegion)
{
    // 200 × 100 logical pixels: 7 columns and 4 rows of tiles.
    const TakeCase cases[] = {
        {.tag = "the end of one row and the start of the next are two runs",
         .dots = {QRect(195, 5, 3, 3), QRect(2, 40, 3, 3)},
         .expected = {QRect(6 * kTile, 0, 200 - 6 * kTile, kTile), QRect(0, kTile, kTile, kTile)}},
        {.tag = "a tile marked again is given once",
         .dots = {QRect(40, 40, 3, 3), QRect(41, 41, 3, 3), QRect(40, 40, 1, 1)},
         .expected = {QRect(kTile, kTile, kTile, kTile)}},
        {.tag = "tiles marked out of order come in rows, left to right",
         .dots = {QRect(100, 70, 3, 3), QRect(5, 5, 3, 3), QRect(70, 70, 3, 3), QRect(131, 70, 3, 3)},
         .expected = {QRect(0, 0, kTile, kTile), QRect(2 * kTile, 2 * kTile, 3 * kTile, kTile)}},
        {.tag = "a dot over four tiles marks each of them, one band over the other as a region keeps it",
         .dots = {QRect(63, 63, 3, 3)},
         .expected = {QRect(kTile, kTile, 2 * kTile, 2 * kTile)}},
    };
    // One object serves every case, so a mark that a take failed to remove would show up in the
    // next case.
    toolkit::DirtyRegion dirty;
    dirty.reset(QSize(200, 100), 1);
    for (const TakeCase &c : cases) {
        SCOPED_TRACE(c.tag);
        for (const QRect &dot : c.dots)
            dirty.addDot(dot);
        // Taken twice: what the first take gave is unmarked, and can be marked again.
        EXPECT_EQ(rectsOf(dirty.take()), c.expected);
        EXPECT_TRUE(dirty.isEmpty());
        for (const QRect &dot : c.dots)
            dirty.addDot(dot);
        EXPECT_EQ(rectsOf(dirty.take()), c.expected);
    }
}

TEST(DirtyRegion, ADotAcrossATileBorderMarksBothAndLinesKeepTheirRectangles)
{
    toolkit::DirtyRegion dirty;
    dirty.reset(QSize(200, 100), 1);
    // Covers 31 to 33 both ways, so it reaches into the four tiles around (32, 32).
    dirty.addDot(QRect(31, 31, 3, 3));
    dirty.addLine(QRect(100, 0, 2, 100));
    const QRegion region = dirty.take();
    EXPECT_TRUE(region.contains(QRect(0, 0, 2 * kTile, 2 * kTile)));
    EXPECT_TRUE(region.contains(QRect(100, 0, 2, 100)));
    EXPECT_FALSE(region.contains(QPoint(150, 80)));
}

TEST(DirtyRegion, AtRatioTwoDevicePixelsBecomeLogicalOnes)
{
    toolkit::DirtyRegion dirty;
    // The size is given in logical pixels, but dots and lines come in device pixels. At ratio 2
    // the dot's 130 to 135 become 65 to 67, inside the tile that starts at 64, and the line at
    // 200, 4 wide, becomes one at 100, 2 wide.
    dirty.reset(QSize(200, 100), 2);
    dirty.addDot(QRect(130, 130, 6, 6)); // logical (65, 65): tile (2, 2)
    dirty.addLine(QRect(200, 0, 4, 200));
    const QRegion region = dirty.take();
    EXPECT_TRUE(region.contains(QRect(2 * kTile, 2 * kTile, kTile, 100 - 2 * kTile)));
    EXPECT_TRUE(region.contains(QRect(100, 0, 2, 100)));
    EXPECT_FALSE(region.contains(QPoint(10, 80)));
}

} // namespace

// Where the print preview opens: most of the screen's free area, centred,
// whatever the screen and wherever it lies on the desktop.

#include "toolkit/savedialog.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewGeometry, TakesMostOfTheFreeAreaCentredOnIt)
{
    const struct {
        const char *what;
        QRect available;
    } cases[] = {
        {"a full HD screen under a panel", QRect(0, 27, 1920, 1053)},
        {"a small 4:3 screen", QRect(0, 0, 1024, 768)},
        {"the second screen, to the right", QRect(1920, 0, 1280, 1024)},
    };
    for (const auto &row : cases) {
        const QRect preview = toolkit::previewGeometry(row.available);
        EXPECT_TRUE(row.available.contains(preview)) << row.what;
        EXPECT_GE(preview.width(), row.available.width() * 0.85) << row.what;
        EXPECT_GE(preview.height(), row.available.height() * 0.85) << row.what;
        EXPECT_LE(std::abs(preview.center().x() - row.available.center().x()), 1) << row.what;
        EXPECT_LE(std::abs(preview.center().y() - row.available.center().y()), 1) << row.what;
    }
}

} // namespace

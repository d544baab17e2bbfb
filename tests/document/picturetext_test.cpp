// The part of the field a picture framed on the curves shows, worked out
// from the drawing's groups alone: what counts (shown dots of visible
// tracings in the field, the axes' crossing), the margin, and the frame's
// proportions, at whatever user size each group was drawn.

#include "document/picturetext.h"
#include "document/records.h"
#include "toolkit/drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct GroupCase {
    float width;
    float height;
    std::vector<QPointF> dots;
    bool tracing = true;
    bool hidden = false;
    std::size_t shown = toolkit::kAllDots;
};

struct FrameRow {
    const char *what;
    std::vector<GroupCase> groups;
    QRectF frame; // in fractions of the field; empty: nothing to frame
};

void PrintTo(const FrameRow &row, std::ostream *out)
{
    *out << row.what;
}

class CurvesFrame : public testing::TestWithParam<FrameRow> {};

TEST_P(CurvesFrame, HoldsTheShownDotsAndTheCrossingWithAMargin)
{
    const FrameRow &row = GetParam();
    toolkit::Drawing drawing;
    drawing.setPenWidth(3);
    for (std::size_t i = 0; i < row.groups.size(); ++i) {
        const GroupCase &group = row.groups[i];
        drawing.setUserWidth(group.width);
        drawing.setUserHeight(group.height);
        drawing.beginGroup();
        for (const QPointF &dot : group.dots)
            drawing.point(static_cast<float>(dot.x()), static_cast<float>(dot.y()), 2);
        if (group.tracing)
            drawing.endGroup(std::make_shared<document::TracingGroupRecord>(0.5, plot::TracingRecord{}));
        else
            drawing.endGroup(std::make_shared<document::AxesRecord>(0.5));
        drawing.setHidden(i, group.hidden);
        drawing.setShownDots(i, group.shown);
    }
    const QRectF frame = document::curvesFrame(drawing.model());
    if (row.frame.isEmpty()) {
        EXPECT_TRUE(frame.isEmpty()) << frame.x() << ", " << frame.y() << " " << frame.width() << " x " << frame.height();
        return;
    }
    EXPECT_NEAR(frame.left(), row.frame.left(), 1e-6);
    EXPECT_NEAR(frame.top(), row.frame.top(), 1e-6);
    EXPECT_NEAR(frame.right(), row.frame.right(), 1e-6);
    EXPECT_NEAR(frame.bottom(), row.frame.bottom(), 1e-6);
}

// On a field of 500 x 250 the axes cross at (260, 125). Two dots at (300,
// 100) and (400, 150) with the crossing make a box 140 x 50: its margin is the
// least, a fiftieth of the width, 10 on each side: 250 to 410 across, 90 to
// 160 down.
const QRectF kTwoDots(QPointF(0.5, 0.36), QPointF(0.82, 0.64));

INSTANTIATE_TEST_SUITE_P(
    EachDrawing, CurvesFrame,
    testing::Values(
        FrameRow{"two dots and the crossing, the least margin", {{500, 250, {{300, 100}, {400, 150}}}}, kTwoDots},
        FrameRow{"a large curve: a twentieth of its longer side, cut to the field",
                 {{500, 250, {{60, 20}, {460, 230}}}},
                 // 400 x 210, margin 20: 40 to 480 across, -0 to 250 down.
                 QRectF(QPointF(0.08, 0), QPointF(0.96, 1))},
        FrameRow{"a hidden tracing and the axes left out",
                 {{500, 250, {{0, 125}, {500, 125}}, false},
                  {500, 250, {{300, 100}, {400, 150}}},
                  {500, 250, {{10, 10}}, true, true}},
                 kTwoDots},
        FrameRow{"only the dots the player shows", {{500, 250, {{300, 100}, {490, 240}}, true, false, 1}},
                 // 260 to 300 across, 100 to 125 down, margin 10.
                 QRectF(QPointF(0.5, 0.36), QPointF(0.62, 0.54))},
        FrameRow{"dots outside the field left out", {{500, 250, {{300, 100}, {400, 150}, {650, 100}, {300, -40}}}},
                 kTwoDots},
        FrameRow{"a group drawn at twice the user size, in fractions of the field",
                 {{1000, 500, {{600, 200}, {800, 300}}}},
                 // The crossing at (510, 250): 510 to 800 across, 200 to 300
                 // down, margin 20: 490 to 820, 180 to 320.
                 QRectF(QPointF(0.49, 0.36), QPointF(0.82, 0.64))},
        FrameRow{"a curve along a line, widened to a third of its height",
                 {{500, 250, {{262, 10}, {262, 240}}}},
                 // 260 to 262 across, margin 11.5 down cut to the field: 250
                 // high, so 250 / 3 across about 261.
                 QRectF(QPointF((261 - 250.0 / 6) / 500, 0), QPointF((261 + 250.0 / 6) / 500, 1))},
        FrameRow{"nothing traced: the whole field", {{500, 250, {{0, 125}, {500, 125}}, false}}, QRectF()},
        FrameRow{"a tracing hidden: the whole field", {{500, 250, {{300, 100}}, true, true}}, QRectF()}));

} // namespace

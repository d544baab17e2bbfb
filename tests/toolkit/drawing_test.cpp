// The drawing a window draws on: user coordinates, dots and lines, clearing,
// what it refuses, its groups, and that the image is always what drawing the
// visible groups of its model in order gives.

#include "toolkit/drawing.h"

#include "plot/axes.h"
#include "plot/calibration.h"
#include "plot/precision.h"
#include "plot/tracing.h"
#include "support.h"
#include "toolkit/palette.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

const QColor kBackground(240, 240, 240);
const QColor kInk(Qt::black);

struct Note final : toolkit::GroupRecord {
    explicit Note(int n) : number(n) {}
    std::size_t bytes() const override { return sizeof(*this); }
    bool sameAs(const toolkit::GroupRecord &other) const override
    {
        const auto *note = dynamic_cast<const Note *>(&other);
        return note != nullptr && note->number == number;
    }
    int number;
};

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing.setColours(kBackground.rgba(), kInk.rgba());
        drawing.setTarget(QSize(500, 300), 1);
        drawing.setUserWidth(500);
        drawing.setUserHeight(300);
    }

    // What a rasteriser that starts afresh makes of the model.
    QImage drawnAgain()
    {
        toolkit::Rasterizer fresh;
        fresh.reset(drawing.image().size(), drawing.pixelRatio(), kBackground.rgba());
        fresh.draw(drawing.model());
        return fresh.image();
    }

    toolkit::Drawing drawing;
};

TEST_F(DrawingTest, UserSizeReadsBackAsSet)
{
    drawing.setUserWidth(146367.359375F);
    drawing.setUserHeight(74647.3515625F);
    EXPECT_EQ(drawing.userWidth(), 146367.359375F);
    EXPECT_EQ(drawing.userHeight(), 74647.3515625F);
}

TEST_F(DrawingTest, LinesTakeTheForegroundColourAtThePenWidth)
{
    drawing.setPenWidth(2);
    drawing.line(260, 0, 260, 300);
    drawing.line(0, 150, 500, 150);
    const QImage &image = drawing.image();
    EXPECT_EQ(image.pixelColor(259, 10), kInk);
    EXPECT_EQ(image.pixelColor(260, 10), kInk);
    EXPECT_EQ(image.pixelColor(262, 10), kBackground);
    EXPECT_EQ(image.pixelColor(257, 10), kBackground);
    EXPECT_EQ(image.pixelColor(5, 150), kInk);
    EXPECT_EQ(image.pixelColor(495, 149), kInk);
    EXPECT_EQ(image.pixelColor(5, 147), kBackground);
}

TEST_F(DrawingTest, NonFiniteOrDegeneratePlacesAreNeverDrawn)
{
    const QImage before = drawing.image().copy();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    drawing.setPenWidth(3);
    drawing.point(nan, 10, 4);
    drawing.point(10, inf, 4);
    drawing.line(0, 0, inf, 10);
    drawing.line(nan, 0, 10, 10);
    drawing.point(3e38F, -3e38F, 4);
    drawing.line(-3e38F, 10, 3e38F, 10);
    drawing.setUserWidth(0);
    drawing.point(10, 10, 4);
    EXPECT_EQ(drawing.itemCount(), 2U); // only the finite far-away ones are kept
    EXPECT_EQ(drawing.refusedCount(), 5U);
    drawing.setTarget(QSize(800, 600), 1);
    QImage after = drawing.image();
    // The far line still crosses the drawing at y = 10 (scaled to 20).
    EXPECT_EQ(after.pixelColor(400, 20), kInk);
    after = after.copy(0, 0, 500, 15);
    EXPECT_EQ(after, QImage(before.copy(0, 0, 500, 15)));
}

TEST_F(DrawingTest, ANewSizeRendersTheWholeDrawingAtIt)
{
    drawing.setPenWidth(3);
    drawing.point(400, 200, 12);
    drawing.setPenWidth(1);
    drawing.line(0, 100, 500, 100);

    // A new user size affects later drawing only.
    drawing.setUserWidth(1000);
    drawing.setUserHeight(600);
    drawing.point(100, 100, 9);

    drawing.setTarget(QSize(1000, 600), 1);
    const QImage &image = drawing.image();
    EXPECT_EQ(image.size(), QSize(1000, 600));
    EXPECT_EQ(image.pixelColor(800, 400), toolkit::paletteColor(12));
    EXPECT_EQ(image.pixelColor(798, 400), kBackground); // the dot stays 3 pixels wide
    EXPECT_EQ(image.pixelColor(999, 200), kInk);
    EXPECT_EQ(image.pixelColor(100, 100), toolkit::paletteColor(9));
    EXPECT_EQ(drawing.model().groupCount(), 2U); // one group for each user size
}

TEST_F(DrawingTest, ClearEmptiesTheImageAndTheKeptDrawing)
{
    drawing.setPenWidth(3);
    drawing.point(100, 100, 4);
    drawing.clear();
    EXPECT_EQ(drawing.itemCount(), 0U);
    EXPECT_TRUE(drawing.model().isEmpty());
    EXPECT_EQ(drawing.image().pixelColor(100, 100), kBackground);
    drawing.setTarget(QSize(600, 400), 1);
    EXPECT_EQ(drawing.image().pixelColor(120, 133), kBackground);
}

TEST_F(DrawingTest, WhatIsDrawnBetweenBeginAndEndIsOneGroupWithItsRecord)
{
    drawing.beginGroup();
    drawing.setPenWidth(2);
    drawing.line(260, 0, 260, 300);
    drawing.line(0, 150, 500, 150);
    drawing.endGroup(std::make_shared<Note>(1));
    drawing.beginGroup();
    drawing.setPenWidth(3);
    drawing.point(10, 10, 1, 7);
    drawing.point(20, 10, 2, 8);
    drawing.endGroup(std::make_shared<Note>(2));
    // A group that drew nothing and that nothing describes is not kept; one
    // with a record is, empty as it is.
    drawing.beginGroup();
    drawing.endGroup();
    drawing.beginGroup();
    drawing.endGroup(std::make_shared<Note>(3));

    const auto &entries = drawing.model().entries();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(dynamic_cast<const Note *>(entries[0].group->record())->number, 1);
    EXPECT_EQ(entries[0].group->lines().size(), 2U);
    EXPECT_EQ(entries[1].group->dots().size(), 2U);
    EXPECT_EQ(entries[1].group->dots()[1].label, 8);
    EXPECT_TRUE(entries[2].group->isEmpty());
    EXPECT_EQ(dynamic_cast<const Note *>(entries[2].group->record())->number, 3);
}

TEST_F(DrawingTest, AGroupTakesTheUserSizeOfItsFirstItem)
{
    drawing.setUserWidth(1);
    drawing.beginGroup();
    drawing.setUserWidth(500);
    drawing.point(10, 10, 1);
    drawing.endGroup(std::make_shared<Note>(1));
    EXPECT_EQ(drawing.model().entries()[0].group->userSize(), (toolkit::UserSize{500, 300}));
}

// A plot window's drawing: its axes, then three tracings of the default
// constants with other increments, each a group.
void drawTracing(toolkit::Drawing &d, int i, int note)
{
    plot::TracingRecord record;
    record.constants = {86.0, 55.0, 112.0, -27.0};
    record.P1 = plot::kP1;
    record.CX = 260;
    record.CY = 137.5F;
    record.steps = plot::kSteps;
    record.counterBefore = static_cast<std::int16_t>(i);
    record.increments = {{0, 0.5 * i, 1.0 * i}};
    plot::SinkTo<toolkit::Drawing> sink(d);
    d.beginGroup();
    plot::retrace(record, sink);
    d.endGroup(std::make_shared<Note>(note));
}

void drawThreeTracings(toolkit::Drawing &d)
{
    d.setTarget(QSize(960, 540), 1);
    d.setPenWidth(plot::kPlotAxes.pen);
    d.setUserWidth(plot::kPlotAxes.width);
    d.setUserHeight(plot::userHeight(0.55, d.userWidth()));
    d.beginGroup();
    d.line(260, 0, 260, d.userHeight());
    d.line(0, 137.5F, 500, 137.5F);
    d.endGroup(std::make_shared<Note>(0));
    for (int i = 0; i < 3; ++i)
        drawTracing(d, i, i + 1);
}

// The same in a drawing of the test's colours, then shown at a pixel ratio.
void drawThreeTracingsAt(toolkit::Drawing &d, qreal ratio)
{
    d.setColours(kBackground.rgba(), kInk.rgba());
    drawThreeTracings(d);
    d.setTarget(QSize(960, 540), ratio);
}

TEST_F(DrawingTest, TheImageIsWhatDrawingTheVisibleGroupsInOrderGives)
{
    drawThreeTracings(drawing);
    EXPECT_EQ(drawing.image(), drawnAgain());

    // The middle tracing hidden, then taken out: the same pixels as a drawing
    // that never had it.
    const QImage whole = drawing.image().copy();
    drawing.setHidden(2, true);
    EXPECT_EQ(drawing.image(), drawnAgain());
    EXPECT_NE(drawing.image(), whole);
    toolkit::Drawing without;
    without.setColours(kBackground.rgba(), kInk.rgba());
    drawThreeTracings(without);
    without.take(2);
    EXPECT_EQ(drawing.image(), without.image());

    // Shown again, or taken out and put back: the whole drawing as it was.
    drawing.setHidden(2, false);
    EXPECT_EQ(drawing.image(), whole);
    toolkit::DrawingModel::Entry taken = drawing.take(1);
    EXPECT_EQ(drawing.image(), drawnAgain());
    drawing.insert(1, std::move(taken));
    EXPECT_EQ(drawing.image(), whole);
}

TEST_F(DrawingTest, EverythingReplacedAtOnceComesWithItsGroupsAndIdsFromAnotherDrawing)
{
    toolkit::Drawing other;
    other.setColours(kBackground.rgba(), kInk.rgba());
    drawThreeTracings(other);
    drawThreeTracings(drawing);
    drawing.setHidden(1, true);
    const QImage shown = drawing.image().copy();
    std::vector<toolkit::GroupId> ids;
    for (const toolkit::DrawingModel::Entry &entry : drawing.model().entries())
        ids.push_back(entry.group->id());
    // Group ids are the program's, not one drawing's.
    for (const toolkit::DrawingModel::Entry &entry : other.model().entries())
        EXPECT_EQ(drawing.model().indexOf(entry.group->id()), drawing.model().groupCount());

    other.takeChanges();
    std::vector<toolkit::DrawingModel::Entry> moved = drawing.replaceAll({});
    EXPECT_EQ(drawing.itemCount(), 0U);
    EXPECT_EQ(drawing.image(), drawnAgain());
    const std::vector<toolkit::DrawingModel::Entry> before = other.replaceAll(std::move(moved));
    EXPECT_EQ(before.size(), 4U);
    EXPECT_EQ(other.image(), shown);
    EXPECT_EQ(other.itemCount(), 2U + 3 * 3 * 91);
    EXPECT_EQ(other.model().dotCount(), 3U * 3 * 91);
    EXPECT_TRUE(other.model().entries()[1].hidden);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(other.model().indexOf(ids[i]), i);
    EXPECT_EQ(other.takeChanges(), QRegion(QRect(QPoint(0, 0), other.logicalSize())));
}

struct CoverCase {
    const char *tag;
    std::function<void(toolkit::Drawing &)> drawLast;
    std::size_t dropped;
    std::vector<int> notesLeft;
};

TEST_F(DrawingTest, AGroupDrawnTheSameAsEarlierOnesTakesTheirPlaceWithoutChangingAPixel)
{
    const CoverCase cases[] = {
        {.tag = "the first tracing again, over the others",
         .drawLast = [](toolkit::Drawing &d) { drawTracing(d, 0, 1); },
         .dropped = 1,
         .notesLeft = {0, 2, 3, 1}},
        {.tag = "the middle one twice more",
         .drawLast =
             [](toolkit::Drawing &d) {
                 drawTracing(d, 1, 2);
                 drawTracing(d, 1, 2);
             },
         .dropped = 2,
         .notesLeft = {0, 1, 3, 2}},
        {.tag = "the same dots under another record",
         .drawLast = [](toolkit::Drawing &d) { drawTracing(d, 0, 9); },
         .dropped = 0,
         .notesLeft = {0, 1, 2, 3, 9}},
        {.tag = "the same record over dots of other colours",
         .drawLast = [](toolkit::Drawing &d) { drawTracing(d, 5, 1); },
         .dropped = 0,
         .notesLeft = {0, 1, 2, 3, 1}},
        {.tag = "the same again, shown only in part",
         .drawLast =
             [](toolkit::Drawing &d) {
                 drawTracing(d, 0, 1);
                 d.setShownDots(4, 100);
             },
         .dropped = 0,
         .notesLeft = {0, 1, 2, 3, 1}},
        {.tag = "the same again, hidden",
         .drawLast =
             [](toolkit::Drawing &d) {
                 drawTracing(d, 2, 3);
                 d.setHidden(4, true);
             },
         .dropped = 0,
         .notesLeft = {0, 1, 2, 3, 3}},
        {.tag = "the same again, still open",
         .drawLast =
             [](toolkit::Drawing &d) {
                 drawTracing(d, 0, 1);
                 d.point(10, 10, 4);
             },
         .dropped = 0,
         .notesLeft = {0, 1, 2, 3, 1, -1}},
    };
    for (const CoverCase &c : cases) {
        for (const qreal ratio : {1.0, 1.5}) {
            SCOPED_TRACE(std::string(c.tag) + " at the pixel ratio " + std::to_string(ratio));
            toolkit::Drawing d;
            drawThreeTracingsAt(d, ratio);
            c.drawLast(d);
            d.takeChanges();
            const QImage before = d.image().copy();
            EXPECT_EQ(d.dropCovered(), c.dropped);
            EXPECT_EQ(d.image(), before);
            EXPECT_TRUE(d.takeChanges().isEmpty());
            std::vector<int> notes;
            for (const toolkit::DrawingModel::Entry &entry : d.model().entries()) {
                const auto *note = dynamic_cast<const Note *>(entry.group->record());
                notes.push_back(note != nullptr ? note->number : -1);
            }
            EXPECT_EQ(notes, c.notesLeft);
            // Drawn afresh, the groups left give what all of them gave.
            toolkit::Rasterizer fresh;
            fresh.reset(d.image().size(), ratio, kBackground.rgba());
            fresh.draw(d.model());
            EXPECT_EQ(fresh.image(), before);
        }
    }
}

// Every change of the kept drawing, made on the axes and three tracings
// after a first step that prepares it: the image is what a fresh rasteriser
// makes of the model, and the region the drawing says changed holds every
// pixel that did; groups put over all the others are only drawn over the
// image.
struct ChangeCase {
    const char *tag;
    std::function<void(toolkit::Drawing &)> prepare;
    std::function<void(toolkit::Drawing &)> change;
    bool drawsAllAgain;
};

TEST_F(DrawingTest, EachChangeOfTheKeptDrawingGivesThePixelsOfItsVisibleGroups)
{
    using Entry = toolkit::DrawingModel::Entry;
    std::optional<Entry> held;
    const auto nothing = [](toolkit::Drawing &) {};
    const ChangeCase cases[] = {
        {.tag = "hide the last",
         .prepare = nothing,
         .change = [](toolkit::Drawing &d) { d.setHidden(3, true); },
         .drawsAllAgain = true},
        {.tag = "hide one under others",
         .prepare = nothing,
         .change = [](toolkit::Drawing &d) { d.setHidden(1, true); },
         .drawsAllAgain = true},
        {.tag = "show the last again",
         .prepare = [](toolkit::Drawing &d) { d.setHidden(3, true); },
         .change = [](toolkit::Drawing &d) { d.setHidden(3, false); },
         .drawsAllAgain = false},
        {.tag = "show one under others again",
         .prepare = [](toolkit::Drawing &d) { d.setHidden(2, true); },
         .change = [](toolkit::Drawing &d) { d.setHidden(2, false); },
         .drawsAllAgain = true},
        {.tag = "take out the axes",
         .prepare = nothing,
         .change = [](toolkit::Drawing &d) { d.take(0); },
         .drawsAllAgain = true},
        {.tag = "take out the last",
         .prepare = nothing,
         .change = [](toolkit::Drawing &d) { d.take(3); },
         .drawsAllAgain = true},
        {.tag = "put back on top, over a hidden one",
         .prepare =
             [&held](toolkit::Drawing &d) {
                 held = d.take(1);
                 d.setHidden(2, true);
             },
         .change = [&held](toolkit::Drawing &d) { d.insert(3, *held); },
         .drawsAllAgain = false},
        {.tag = "put back on top, shown as far as a dot",
         .prepare =
             [&held](toolkit::Drawing &d) {
                 held = d.take(3);
                 held->shownDots = 100;
             },
         .change = [&held](toolkit::Drawing &d) { d.insert(3, *held); },
         .drawsAllAgain = false},
        {.tag = "put back under others",
         .prepare = [&held](toolkit::Drawing &d) { held = d.take(3); },
         .change = [&held](toolkit::Drawing &d) { d.insert(1, *held); },
         .drawsAllAgain = true},
        {.tag = "a hidden group put in changes no pixel",
         .prepare =
             [&held](toolkit::Drawing &d) {
                 held = d.take(2);
                 held->hidden = true;
             },
         .change = [&held](toolkit::Drawing &d) { d.insert(0, *held); },
         .drawsAllAgain = false},
        {.tag = "all of them for two of them",
         .prepare = nothing,
         .change =
             [](toolkit::Drawing &d) {
                 const std::vector<Entry> kept = {d.model().entries()[0], d.model().entries()[3]};
                 d.replace(0, 4, kept);
             },
         .drawsAllAgain = true},
    };
    for (const ChangeCase &c : cases) {
        for (const qreal ratio : {1.0, 1.5}) {
            SCOPED_TRACE(std::string(c.tag) + " at the pixel ratio " + std::to_string(ratio));
            toolkit::Drawing d;
            drawThreeTracingsAt(d, ratio);
            c.prepare(d);
            d.takeChanges();
            const QImage before = d.image().copy();
            const QImage kept = d.image(); // a copy someone keeps, as the clipboard does
            c.change(d);
            EXPECT_EQ(kept, before);

            toolkit::Rasterizer fresh;
            fresh.reset(d.image().size(), ratio, kBackground.rgba());
            fresh.draw(d.model());
            EXPECT_EQ(d.image(), fresh.image());
            const QRegion changed = d.takeChanges();
            EXPECT_EQ(changed == QRegion(QRect(QPoint(0, 0), d.logicalSize())), c.drawsAllAgain);
            int outside = 0;
            const QImage &after = d.image();
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    const QPoint logical(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
                    if (after.pixel(x, y) != before.pixel(x, y) && !changed.contains(logical))
                        ++outside;
                }
            }
            EXPECT_EQ(outside, 0);
        }
    }
}

TEST_F(DrawingTest, ItSaysOnceThatSomethingChangedAndWhere)
{
    int told = 0;
    // The whole image, made at the new size, is still to be shown.
    drawing.setOnChange([&told] { ++told; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(drawing.takeChanges(), QRegion(0, 0, 500, 300));

    drawing.setPenWidth(3);
    drawing.point(100, 100, 4);
    drawing.point(400, 200, 4);
    EXPECT_EQ(told, 2);
    const QRegion changed = drawing.takeChanges();
    EXPECT_TRUE(changed.contains(QPoint(100, 100)));
    EXPECT_TRUE(changed.contains(QPoint(400, 200)));
    EXPECT_FALSE(changed.contains(QPoint(250, 150)));
    drawing.clear();
    EXPECT_EQ(told, 3);
    EXPECT_EQ(drawing.takeChanges(), QRegion(0, 0, 500, 300));
}

TEST_F(DrawingTest, ShowingPartOfAGroupIsDrawingItAsFarAsThatDot)
{
    drawThreeTracings(drawing);
    const QImage whole = drawing.image().copy();
    drawing.takeChanges();
    const struct {
        const char *tag;
        std::size_t index;
        std::size_t shown;
        bool fewChanged; // only the squares of the dots that went are repainted
    } rows[] = {
        {.tag = "LastStepOfTheMiddleTracing", .index = 2, .shown = 270, .fewChanged = true},
        {.tag = "TenStepsOfTheFirst", .index = 1, .shown = 243, .fewChanged = true},
        {.tag = "MostOfTheLast", .index = 3, .shown = 40, .fewChanged = false},
        {.tag = "NoneOfTheLast", .index = 3, .shown = 0, .fewChanged = false},
        {.tag = "AllOfThem", .index = 2, .shown = toolkit::kAllDots, .fewChanged = true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        drawing.setShownDots(row.index, row.shown);
        EXPECT_EQ(drawing.model().entries()[row.index].shownDots, row.shown);
        EXPECT_EQ(drawing.itemCount(), 2U + 3 * 273); // nothing is taken out
        EXPECT_EQ(drawing.image(), drawnAgain());
        const QRegion changed = drawing.takeChanges();
        testing_support::changedPixelsWithin(whole, drawing.image(), changed);
        if (row.fewChanged) {
            EXPECT_LE(testing_support::areaOf(changed), 10 * 32 * 32 * 3);
        }
        // Whole again: the very pixels of before.
        drawing.setShownDots(row.index, toolkit::kAllDots);
        EXPECT_EQ(drawing.image(), whole);
        testing_support::changedPixelsWithin(drawnAgain(), whole, drawing.takeChanges());
    }
    // The later tracings cover the earlier ones: hiding a dot of the last
    // shows what lies under it, the middle one's dot included.
    drawing.setShownDots(3, 272);
    EXPECT_NE(drawing.image(), whole);
    EXPECT_EQ(drawing.image(), drawnAgain());
}

TEST_F(DrawingTest, HiddenDotsComeBackOverLinesAndUnderLaterDotsAtAnyPixelRatio)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        drawing.clear();
        drawing.setTarget(QSize(500, 300), ratio);
        // Lines of every kind the rasteriser has: thin along an axis, wide, slanted.
        drawing.setPenWidth(1);
        drawing.line(100.5F, 0, 100.5F, 300);
        drawing.setPenWidth(2);
        drawing.line(0, 150, 500, 150);
        drawing.line(0, 0, 500, 300);
        drawing.setPenWidth(3);
        drawing.beginGroup();
        for (int i = 0; i < 6; ++i) {
            drawing.point(100.5F, 148.0F + static_cast<float>(i), 4 + i);
            drawing.point(50.0F * static_cast<float>(i), 30.0F * static_cast<float>(i), 9);
        }
        drawing.endGroup(std::make_shared<Note>(1));
        drawing.beginGroup();
        drawing.point(100.5F, 150, 14); // over the first group's dots
        drawing.endGroup(std::make_shared<Note>(2));
        const std::size_t dots = drawing.model().groupCount() - 2;
        const QImage whole = drawing.image().copy();
        for (const std::size_t shown : {std::size_t{11}, std::size_t{5}, std::size_t{1}}) {
            drawing.setShownDots(dots, shown);
            EXPECT_EQ(drawing.image(), drawnAgain()) << shown;
        }
        drawing.setShownDots(dots, toolkit::kAllDots);
        EXPECT_EQ(drawing.image(), whole);
    }
}

// A group shown a step at a time, back to its start and forwards again, as
// the construction player shows a tracing: dots that appear with nothing
// visible drawn after them where they lie are drawn over the image, dots
// hidden with nothing visible after them uncover what the groups before
// them drew, and anything else draws the squares again from the whole
// drawing. Each way gives the pixels of the whole drawing at every step.
TEST_F(DrawingTest, AGroupShownAStepAtATimeGivesTheWholeDrawingsPixelsAtEveryStep)
{
    const struct {
        const char *tag;
        QPointF later; // where a group drawn after the tracing puts its dot
        bool laterHidden;
        bool cutUnderOnTheWay; // the tracing under the stepped one then shown only in part
    } rows[] = {
        {.tag = "NothingAfter", .later = {}, .laterHidden = false, .cutUnderOnTheWay = false},
        {.tag = "WhatLiesUnderChangesOnTheWay", .later = {}, .laterHidden = false, .cutUnderOnTheWay = true},
        {.tag = "LaterGroupElsewhere", .later = {480, 10}, .laterHidden = false, .cutUnderOnTheWay = false},
        {.tag = "LaterGroupOverTheCurve", .later = {260, 137.5}, .laterHidden = false, .cutUnderOnTheWay = false},
        {.tag = "HiddenGroupOverTheCurve", .later = {260, 137.5}, .laterHidden = true, .cutUnderOnTheWay = false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        drawing.clear();
        drawing.setPenWidth(3);
        drawTracing(drawing, 1, 1); // the same curve under the stepped one
        drawTracing(drawing, 1, 2);
        if (!row.later.isNull()) {
            drawing.beginGroup();
            drawing.setPenWidth(9);
            drawing.point(static_cast<float>(row.later.x()), static_cast<float>(row.later.y()), 12);
            drawing.endGroup(std::make_shared<Note>(3));
            drawing.setHidden(2, row.laterHidden);
        }
        const QImage whole = drawing.image().copy();
        for (std::size_t shown = 273; shown-- > 0;) {
            // Under the squares still to be hidden.
            if (row.cutUnderOnTheWay && shown == 270)
                drawing.setShownDots(0, 260);
            drawing.setShownDots(1, shown);
            ASSERT_EQ(drawing.image(), drawnAgain()) << shown;
        }
        if (row.cutUnderOnTheWay)
            drawing.setShownDots(0, toolkit::kAllDots);
        for (std::size_t shown = 1; shown <= 273; ++shown) {
            drawing.setShownDots(1, shown);
            ASSERT_EQ(drawing.image(), drawnAgain()) << shown;
        }
        EXPECT_EQ(drawing.image(), whole);
    }
}

TEST_F(DrawingTest, TheDotUnderAPixelIsTheTopmostShownWhoseSquareCoversIt)
{
    drawing.setPenWidth(3);
    drawing.beginGroup();
    drawing.point(100, 100, 4);
    drawing.point(200.5F, 50.5F, 4);
    drawing.endGroup(std::make_shared<Note>(1));
    drawing.beginGroup();
    drawing.point(101, 100, 9); // overlaps the first dot by two columns
    drawing.point(300, 200, 9);
    drawing.endGroup(std::make_shared<Note>(2));
    drawing.setShownDots(1, 1); // the second one's dot at (300, 200) is hidden

    using Place = std::optional<std::pair<std::size_t, std::size_t>>;
    const struct {
        const char *tag;
        QPoint pixel;
        Place expected;
    } rows[] = {
        {.tag = "Centre", .pixel = {200, 50}, .expected = std::pair{0, 1}},
        {.tag = "SquaresCorner", .pixel = {199, 49}, .expected = std::pair{0, 1}},
        {.tag = "JustOutside", .pixel = {202, 50}, .expected = {}},
        {.tag = "OnlyTheEarlierCovers", .pixel = {99, 100}, .expected = std::pair{0, 0}},
        {.tag = "TheLaterIsOnTop", .pixel = {100, 100}, .expected = std::pair{1, 0}},
        {.tag = "HiddenDot", .pixel = {300, 200}, .expected = {}},
        {.tag = "Background", .pixel = {450, 20}, .expected = {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        const auto found = drawing.dotAt(row.pixel);
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (found) {
            EXPECT_EQ(found->index, row.expected->first);
            EXPECT_EQ(found->dot, row.expected->second);
        }
    }
    // A hidden group has no dot to find.
    drawing.setHidden(1, true);
    ASSERT_TRUE(drawing.dotAt({100, 100}));
    EXPECT_EQ(drawing.dotAt({100, 100})->index, 0U);
}

} // namespace

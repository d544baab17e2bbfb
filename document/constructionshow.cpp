/*
 * Turns a recorded tracing into pictures of its construction, one for each step. A
 * ConstructionShow counts once, when made, how many dots each step has reached, and recomputes a
 * step whenever its overlay is asked for. A picture first limits the drawing's shown dots to that
 * count and then paints the overlay over the image. The animation does the same in a callback that
 * keeps its own drawing and show, so the caller's drawing is left alone.
 */
#include "document/constructionshow.h"

#include "document/records.h"
#include "document/texts.h"
#include "plot/construction.h"
#include "toolkit/contrast.h"
#include "toolkit/drawing.h"
#include "toolkit/palette.h"

#include <algorithm>

namespace document {

namespace {

// The player's own colours and sizes, in logical pixels; large, the links
// are 3 pixels wide, the rings twice as far out and the label twice as big.
const QRgb kSegmentGrey = 0xFF909090;
const QRgb kOutline = 0xFF000000;

struct Sizes {
    int chainPen;
    int segmentPen;
    int markRadius;
    int fontScale;
};
constexpr Sizes kNormal{2, 1, 6, 1};
constexpr Sizes kLarge{3, 3, 12, 2};

QRgb colourOf(int paletteIndex)
{
    return toolkit::paletteColor(paletteIndex).rgb() | 0xFF000000U;
}

} // namespace

// The record is looked up through m_group, which is declared first and so is initialised first. It
// is read straight away below, so a group without a tracing's record must not be passed.
ConstructionShow::ConstructionShow(std::shared_ptr<const toolkit::Group> group)
    : m_group(std::move(group)), m_record(tracingOf(*m_group))
{
    // At least 0, so the table of dots has an entry even for a tracing of no steps.
    m_last = std::max(0, m_record->tracing.steps - 1);
    // The dots are in the order of their steps.
    const std::vector<toolkit::Dot> &dots = m_group->dots();
    m_dotsUpTo.assign(static_cast<std::size_t>(m_last) + 1, 0);
    std::size_t upTo = 0;
    for (int ALFA = 0; ALFA <= m_last; ++ALFA) {
        // The count only moves forward, so one pass over the dots serves all steps. Dots of steps
        // 0, 0 and 2 give the counts 2, 2 and 3: step 1 has none of its own and keeps the count
        // before it.
        while (upTo < dots.size() && plot::stepOf(dots[upTo].label) <= ALFA)
            ++upTo;
        m_dotsUpTo[static_cast<std::size_t>(ALFA)] = upTo;
    }
}

std::size_t ConstructionShow::dotsUpTo(int ALFA) const
{
    // A step before the first counts as step 0 and one past the end as the last, which keeps the
    // index inside the table.
    return m_dotsUpTo[static_cast<std::size_t>(std::clamp(ALFA, 0, m_last))];
}

plot::Step ConstructionShow::stepAt(int ALFA) const
{
    const plot::TracingRecord &tracing = m_record->tracing;
    // ALFA is handed on as given, without the clamping of dotsUpTo, so callers keep it from 0 to
    // lastStep().
    const plot::TracingRecord::Increments increments = tracing.incrementsAt(ALFA);
    return plot::tracingStep(tracing.setup(), ALFA, increments.V1e, increments.V2e);
}

toolkit::Overlay ConstructionShow::overlayAt(int ALFA, PlayerLook look, QRgb background) const
{
    const plot::TracingRecord &tracing = m_record->tracing;
    const plot::TracingSetup setup = tracing.setup();
    const plot::Step made = stepAt(ALFA);
    const Sizes &sizes = look == PlayerLook::Large ? kLarge : kNormal;
    // Large, what would not stand out on the background is edged in black.
    const auto edge = [&](QRgb colour) {
        // In every other case the edge is 0, which is fully transparent, while kOutline is opaque.
        return look == PlayerLook::Large && !toolkit::standsOut(colour, background) ? kOutline : QRgb(0);
    };

    toolkit::Overlay overlay(m_group->userSize());
    const auto line = [&](plot::Point from, plot::Point to, QRgb colour, int pen) {
        // Ends arrive in the construction's coordinates and are converted here, so callers of line
        // and mark never convert them first.
        const plot::Point a = plot::onSurface(setup, from);
        const plot::Point b = plot::onSurface(setup, to);
        overlay.add(toolkit::Overlay::Line{a.x, a.y, b.x, b.y, colour, pen, edge(colour)});
    };
    const auto mark = [&](plot::Point point, QRgb colour) {
        const plot::Point at = plot::onSurface(setup, point);
        overlay.add(toolkit::Overlay::Mark{at.x, at.y, colour, sizes.markRadius, edge(colour)});
    };
    const plot::Point origin;
    const plot::Segments segments = plot::segmentsOf(setup);
    line(origin, segments.A, kSegmentGrey, sizes.segmentPen);
    line(segments.A, segments.B, kSegmentGrey, sizes.segmentPen);
    plot::Point labelAt = origin;
    // A step without a chain shows only the two grey segments, and its label stays at the origin
    // instead of following E.
    if (const auto chain = plot::chainOf(made)) {
        const QRgb ofPoints = colourOf(tracing.colourAt(ALFA));
        // The second link takes the palette entry after the one of the points: with colour 4 at
        // this step, the first link and the rings use 4 and this link 5.
        const QRgb ofE = colourOf(tracing.colourAt(ALFA) + 1);
        line(origin, chain->joint, ofPoints, sizes.chainPen);
        line(chain->joint, chain->E, ofE, sizes.chainPen);
        mark(chain->onOA, ofPoints);
        mark(chain->onAB, ofPoints);
        labelAt = chain->E;
    }
    const plot::Point label = plot::onSurface(setup, labelAt);
    overlay.setLabel({text::stepLabel(made), label.x, label.y, sizes.fontScale});
    return overlay;
}

QImage constructionPicture(toolkit::Drawing &drawing, std::size_t index, const ConstructionShow &show, int ALFA,
                           PlayerLook look, const QFont &font)
{
    // Must come before image() is read, or the picture would show the dots of the step drawn
    // before.
    drawing.setShownDots(index, show.dotsUpTo(ALFA));
    return show.overlayAt(ALFA, look, drawing.background())
        .paintedOver(drawing.image(), drawing.pixelRatio(), drawing.logicalSize(), font);
}

toolkit::Animation constructionAnimation(const toolkit::DrawingModel &model, std::size_t index, QSize size,
                                         QRgb background, QRgb foreground, int stepsPerSecond, PlayerLook look,
                                         const QFont &font)
{
    // Shared, because the frame callback outlives this function and holds the drawing.
    auto drawing = std::make_shared<toolkit::Drawing>();
    drawing->setTarget(size, 1.0);
    drawing->setColours(background, foreground);
    // Whole, as the surface's drawing is when the player opens on it: the
    // player may be showing a tracing part of the way through.
    std::vector<toolkit::DrawingModel::Entry> entries = model.entries();
    for (toolkit::DrawingModel::Entry &entry : entries)
        entry.shownDots = toolkit::kAllDots;
    drawing->replaceAll(std::move(entries));
    // The entries were copied in their order, so index means the same tracing in the new drawing
    // as in the model. It is not checked and must be below the number of entries.
    auto show = std::make_shared<const ConstructionShow>(model.entries()[index].group);
    toolkit::Animation animation;
    // Steps start at 0, so a last step of 90 makes 91 frames.
    animation.frameCount = show->lastStep() + 1;
    animation.delayCentiseconds = toolkit::centisecondsAt(stepsPerSecond);
    // Everything is captured by value. Each call sets the shown dots from its own ALFA, so a frame
    // does not build on the one before, but all calls work on the same drawing.
    animation.frame = [drawing, show, index, look, font](int ALFA) {
        return constructionPicture(*drawing, index, *show, ALFA, look, font);
    };
    return animation;
}

} // namespace document

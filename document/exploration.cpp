/*
 * Does the arithmetic behind exploring the six values of a tracing. Numbers are held within their
 * ranges and passed through their written form and back, so that what is shown equals what the
 * text would give. A preview records a tracing of the values and replays it into an overlay. A
 * sweep turns elapsed time into a value, and its animation asks the same function for the value at
 * each frame's time and paints that preview over a fixed drawing.
 */
#include "document/exploration.h"

#include "document/texts.h"
#include "plot/precision.h"
#include "toolkit/drawing.h"
#include "toolkit/numbers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace document {

namespace {

// Takes a tracing's dots as the overlay's.
class OverlayDots final : public plot::PointSink {
public:
    // Only a reference is kept, so the overlay must outlive this sink.
    explicit OverlayDots(toolkit::Overlay &overlay) : m_overlay(overlay) {}
    void setPenWidth(int pixels) override { m_pen = pixels; }
    void point(float x, float y, int paletteIndex, std::uint16_t /*label*/) override
    {
        // An index outside the palette becomes kOutsidePalette before the cast, which alone would
        // wrap it: -1 would turn into 255.
        const auto colour = static_cast<std::uint8_t>(
            paletteIndex >= 0 && paletteIndex < toolkit::kOutsidePalette ? paletteIndex : toolkit::kOutsidePalette);
        m_overlay.add(toolkit::Overlay::Dot{x, y, colour, m_pen});
    }

private:
    toolkit::Overlay &m_overlay;
    // Applies to the dots that follow, until setPenWidth changes it.
    int m_pen = 1;
};

} // namespace

ExploredRange rangeOf(Explored value)
{
    // There is no default case, so a compiler can warn when a value is added to Explored without a
    // range. The increments leave by break to the return below.
    switch (value) {
    case Explored::OA:
    case Explored::AB:
        return {0, 1000};
    case Explored::AngleOA:
    case Explored::AngleAB:
        return {-360, 360};
    case Explored::IncrementOA:
    case Explored::IncrementAB:
        break;
    }
    return {-20, 20};
}

double asWritten(double value)
{
    return toolkit::toDouble(toolkit::doubleToText(value));
}

double withinRange(Explored value, double number)
{
    const ExploredRange range = rangeOf(value);
    // Not a number: the lowest end.
    if (!(number >= range.lowest))
        return range.lowest;
    // The top end is limited here: a length of 1200 becomes 1000.
    return std::min(number, range.highest);
}

double steppedBy(Explored value, double from, int tenths)
{
    // Counted in whole tenths: 3.14 stepped by 2 goes to 31, then 33, then 3.3. The result is
    // divided by 10 rather than multiplied by 0.1, since 3 / 10 gives the double nearest to 0.3
    // and 3 * 0.1 does not.
    const double nearest = std::round(from / kBoxStep);
    return asWritten(withinRange(value, (nearest + tenths) / 10));
}

ExploredValues startingValues(const SharedValues &shared, const QString &incrementOA, const QString &incrementAB)
{
    // In the order of Explored: OA, AngleOA, AB, AngleAB. The slots are filled by position, so the
    // enum and this list must change together.
    const toolkit::NumberOrText *const constants[] = {&shared.VALa, &shared.VALb, &shared.VALc, &shared.VALd};
    ExploredValues values{};
    // A constant that holds no number starts as 0.
    for (std::size_t i = 0; i < 4; ++i)
        values[i] = toolkit::numberIn(*constants[i]).value_or(0);
    values[4] = toolkit::toDouble(incrementOA);
    values[5] = toolkit::toDouble(incrementAB);
    for (std::size_t i = 0; i < kExploredCount; ++i)
        values[i] = asWritten(withinRange(static_cast<Explored>(i), values[i]));
    return values;
}

Preview preview(const ExploredValues &values, const PlotScale &scale, std::int16_t Miocolor)
{
    Preview made;
    made.record = plot::recordTracing(plot::kP1, scale.CX, scale.CY, {values[0], values[1], values[2], values[3]},
                                      Miocolor, values[4], values[5]);
    // Set before the dots are replayed, because assigning the overlay afterwards would discard
    // them.
    made.overlay = toolkit::Overlay(scale.size);
    OverlayDots dots(made.overlay);
    plot::retrace(made.record, dots);
    made.status = text::wouldSay(made.record.messages);
    return made;
}

double sweepEnd(Explored value, double from)
{
    // The span for the increments, whose cases leave it as it is.
    double span = 5;
    switch (value) {
    case Explored::OA:
    case Explored::AB:
        span = 100;
        break;
    case Explored::AngleOA:
    case Explored::AngleAB:
        span = 90;
        break;
    case Explored::IncrementOA:
    case Explored::IncrementAB:
        break;
    }
    // A length at 900 sweeps up to exactly 1000, while one at 950 would pass the top and goes down
    // to 850 instead.
    const ExploredRange range = rangeOf(value);
    // Back down from the top of the range.
    return asWritten(from + span <= range.highest ? from + span : std::max(range.lowest, from - span));
}

SweepPoint sweepAt(const Sweep &sweep, long long elapsedMilliseconds)
{
    // At least one millisecond, so that neither the divisions nor the remainder below meet a zero.
    const long long length = std::max(1LL, sweep.milliseconds);
    // A time before the start counts as the start.
    const long long elapsed = std::max(0LL, elapsedMilliseconds);
    double part = 0;
    bool finished = false;
    if (!sweep.backAndForth) {
        finished = elapsed >= length;
        part = finished ? 1.0 : static_cast<double>(elapsed) / static_cast<double>(length);
    } else {
        // To the end in one length, back in the next.
        const long long within = elapsed % (2 * length);
        // With a length of 5000, an elapsed 7000 is on the way back: (10000 - 7000) / 5000 = 0.6
        // of the way to the end. At 10000 the remainder is 0 and a new round begins. This branch
        // never sets finished.
        part = within <= length ? static_cast<double>(within) / static_cast<double>(length)
                                : static_cast<double>(2 * length - within) / static_cast<double>(length);
    }
    // The end is taken as it stands, since from + (to - from) can differ from it by rounding.
    const double value = part >= 1.0 ? sweep.to : sweep.from + (sweep.to - sweep.from) * part;
    return {asWritten(value), finished};
}

namespace {

long long frameMilliseconds(int frame)
{
    // Widened before multiplying, so a large frame number does not overflow an int. Frame 3 falls
    // at 150 ms.
    return static_cast<long long>(frame) * 1000 / kSweepFramesPerSecond;
}

} // namespace

int sweepFrameCount(const Sweep &sweep)
{
    const long long length = std::max(1LL, sweep.milliseconds);
    // A sweep of 5000 ms has 100 steps: 101 frames forwards, or 200 back and forth, the last at
    // 9950 ms. Back and forth, a length under 50 ms has no whole step and still gets 2 frames.
    const long long steps = length * kSweepFramesPerSecond / 1000;
    return static_cast<int>(sweep.backAndForth ? std::max(2LL, 2 * steps) : steps + 1);
}

double sweepFrameValue(const Sweep &sweep, int frame)
{
    return sweepAt(sweep, frameMilliseconds(frame)).value;
}

toolkit::Animation sweepAnimation(const toolkit::DrawingModel &model, QSize size, QRgb background, QRgb foreground,
                                  const SweepPicture &picture, const QFont &font)
{
    auto drawing = std::make_shared<toolkit::Drawing>();
    drawing->setTarget(size, 1.0);
    drawing->setColours(background, foreground);
    // Entries go in with the dots they show now, so a partly shown tracing stays so behind the
    // sweep.
    drawing->replaceAll(model.entries());
    toolkit::Animation animation;
    animation.frameCount = sweepFrameCount(picture.sweep);
    animation.delayCentiseconds = toolkit::centisecondsAt(kSweepFramesPerSecond);
    // The picture is copied into the callback, so later changes by the caller do not reach the
    // frames. Only the swept value differs from one frame to the next.
    animation.frame = [drawing, picture, font](int frame) {
        ExploredValues values = picture.values;
        values[static_cast<std::size_t>(picture.swept)] = sweepFrameValue(picture.sweep, frame);
        return preview(values, picture.scale, picture.Miocolor)
            .overlay.paintedOver(drawing->image(), drawing->pixelRatio(), drawing->logicalSize(), font);
    };
    return animation;
}

std::vector<double> familyValues(double from, double to, int count)
{
    // At least two values, so the division by n - 1 below is never by zero.
    const int n = std::clamp(count, kFewestInFamily, kMostInFamily);
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // From 10 to 20 with a count of 5 this gives 10, 12.5, 15, 17.5 and 20. The last is taken
        // directly from to, so rounding cannot move it.
        const double value = i == n - 1 ? to : from + (to - from) * i / (n - 1);
        values.push_back(asWritten(value));
    }
    return values;
}

} // namespace document

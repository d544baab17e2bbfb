#include "plot/tracing.h"

#include "plot/precision.h"

#include <bit>
#include <cmath>

namespace plot {

std::optional<std::int16_t> roundIncrement(double product)
{
    // nearbyint follows the default rounding mode, round to nearest with
    // halves to the even neighbour.
    const double rounded = std::nearbyint(product);
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

bool inField(double x, double y, float CX, float CY)
{
    return std::fabs(x) <= static_cast<double>(CX) && std::fabs(y) <= static_cast<double>(CY);
}

namespace {

std::optional<Message> missingConstant(const Constants &constants)
{
    if (!constants.VALa)
        return Message::MissingVALa;
    if (!constants.VALb)
        return Message::MissingVALb;
    if (!constants.VALc)
        return Message::MissingVALc;
    if (!constants.VALd)
        return Message::MissingVALd;
    return std::nullopt;
}

// P1 times a whole number, formed in single precision, widened for the sine.
double singleProduct(float P1, int whole)
{
    return static_cast<double>(P1 * static_cast<float>(whole));
}

bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The steps of a tracing, with the counter's colours: what CALCOLA and a
// replay share once the increments of a step are known.
class Steps {
public:
    Steps(const TracingSetup &setup, std::int16_t &Miocolor, PointSink &sink)
        : m_setup(setup), m_Miocolor(Miocolor), m_sink(sink)
    {
    }

    // Works out and draws one step; the message, if any, is the caller's to give.
    Step run(int ALFA, double V1e, double V2e)
    {
        const Step step = tracingStep(m_setup, ALFA, V1e, V2e);
        if (step.drawsPoint1()) {
            m_sink.setPenWidth(kPenWidthPoints);
            plot(step.X1, step.Y1, m_Miocolor, dotLabel(ALFA, Role::OnOA));
        }
        if (step.drawsPoint2())
            plot(step.X2, step.Y2, m_Miocolor, dotLabel(ALFA, Role::OnAB));
        if (step.drawsPointE) {
            m_sink.setPenWidth(kPenWidthPoints);
            plot(step.XE, step.YE, m_Miocolor + 1, dotLabel(ALFA, Role::EndE));
        }
        return step;
    }

    // The end of every step, whatever it drew.
    void wrapColour()
    {
        if (m_Miocolor == kColourWrapAt)
            m_Miocolor = 1;
    }

private:
    void plot(double x, double y, int colour, std::uint16_t label)
    {
        m_sink.point(surfaceX(m_setup, x), surfaceY(m_setup, y), colour, label);
    }

    const TracingSetup &m_setup;
    std::int16_t &m_Miocolor;
    PointSink &m_sink;
};

} // namespace

TracingSetup setUpTracing(float P1, float CX, float CY, const std::array<double, 4> &constants)
{
    const auto P1d = static_cast<double>(P1);
    return {P1, CX, CY, constants[0], constants[1] * P1d, constants[2], constants[3] * P1d};
}

Step tracingStep(const TracingSetup &s, int ALFA, double V1e, double V2e)
{
    Step step;
    step.ALFA = ALFA;
    step.SA = std::sin(singleProduct(s.P1, ALFA));
    if (V1e != 0) {
        step.A2 = roundIncrement(V1e * ALFA);
        if (!step.A2) {
            step.stopped = true;
            step.message = Message::IncrementOATooLarge;
            return step;
        }
        step.K1 = std::sin(singleProduct(s.P1, *step.A2));
    }

    step.X1 = (s.OA * std::cos(s.BETA1)) * step.SA;
    step.Y1 = (s.OA * std::sin(s.BETA1)) * step.SA;
    // Point 2 and point E are worked out whether or not the tracing goes on to
    // them, so that the construction of every step can be shown; only the
    // field tests below decide what is drawn and what is said.
    step.K2 = V2e == 0 ? 1.0 : std::sin(static_cast<double>(s.P1) * (V2e * ALFA));
    step.X2 = (s.AB * std::cos(s.BETA2)) * step.SA + s.OA * std::cos(s.BETA1);
    step.Y2 = (s.AB * std::sin(s.BETA2)) * step.SA + s.OA * std::sin(s.BETA1);
    // E is the end of a chain: a link SA·OA long at the angle BETA1·K1 from
    // the origin to the joint, then one SA·AB long at BETA2·K2.
    step.jointX = (s.OA * std::cos(s.BETA1 * step.K1)) * step.SA;
    step.jointY = (s.OA * std::sin(s.BETA1 * step.K1)) * step.SA;
    step.XE = (s.AB * std::cos(s.BETA2 * step.K2)) * step.SA + step.jointX;
    step.YE = (s.AB * std::sin(s.BETA2 * step.K2)) * step.SA + step.jointY;

    step.hasPoint2 = inField(step.X1, step.Y1, s.CX, s.CY);
    step.hasPointE = step.hasPoint2 && inField(step.X2, step.Y2, s.CX, s.CY);
    if (!step.hasPointE)
        return step;
    // Written as "not inside" so that a coordinate that is not a number counts
    // as outside and is reported, never drawn.
    if (!(std::fabs(step.XE) <= static_cast<double>(s.CX)))
        step.message = Message::OutsideFieldXE;
    else if (!(std::fabs(step.YE) <= static_cast<double>(s.CY)))
        step.message = Message::OutsideFieldYE;
    else
        step.drawsPointE = true;
    return step;
}

float surfaceX(const TracingSetup &setup, double x)
{
    return toSingle(static_cast<double>(setup.CX) + x);
}

float surfaceY(const TracingSetup &setup, double y)
{
    return toSingle(static_cast<double>(setup.CY) - y);
}

TracingSetup TracingRecord::setup() const
{
    return setUpTracing(P1, CX, CY, constants);
}

TracingRecord::Increments TracingRecord::incrementsAt(int ALFA) const
{
    Increments found{0, 0, 0};
    for (const Increments &i : increments) {
        if (i.ALFA > ALFA)
            break;
        found = i;
    }
    return found;
}

int TracingRecord::colourAt(int ALFA) const
{
    // Advanced once before the first step; at 14 it wraps to 1 after that step.
    const int first = counterBefore + 1;
    return first == kColourWrapAt && ALFA > 0 ? 1 : first;
}

std::int16_t TracingRecord::counterAfter() const
{
    const int first = counterBefore + 1;
    return static_cast<std::int16_t>(first == kColourWrapAt ? 1 : first);
}

std::size_t TracingRecord::bytes() const
{
    return sizeof(*this) + increments.capacity() * sizeof(Increments) + messages.capacity() * sizeof(Report);
}

std::optional<TracingRecord> CALCOLA(TracingState &s, const Constants &constants, std::int16_t &Miocolor,
                                     TracingHost &host, PointSink &sink)
{
    // Without all four constants there is nothing to trace; the counter is left alone.
    if (const auto missing = missingConstant(constants)) {
        host.message(*missing);
        return std::nullopt;
    }

    TracingRecord record;
    record.counterBefore = Miocolor;
    record.constants = {*constants.VALa, *constants.VALb, *constants.VALc, *constants.VALd};
    record.P1 = s.P1;
    record.CX = s.CX;
    record.CY = s.CY;

    Miocolor = static_cast<std::int16_t>(Miocolor + 1);

    const TracingSetup setup = record.setup();
    s.OA = setup.OA;
    s.BETA1 = setup.BETA1;
    s.AB = setup.AB;
    s.BETA2 = setup.BETA2;

    Steps steps(setup, Miocolor, sink);
    for (int ALFA = 0; ALFA <= kLastStep; ++ALFA) {
        s.V1e = host.LeggiText1();
        s.V2e = host.LeggiText2();
        if (record.increments.empty() || !sameBits(record.increments.back().V1e, s.V1e)
            || !sameBits(record.increments.back().V2e, s.V2e))
            record.increments.push_back({ALFA, s.V1e, s.V2e});

        const Step step = steps.run(ALFA, s.V1e, s.V2e);
        if (step.A2)
            s.A2 = *step.A2;
        if (!step.stopped) {
            s.X1 = step.X1;
            s.Y1 = step.Y1;
        }
        if (step.hasPoint2) {
            s.X2 = step.X2;
            s.Y2 = step.Y2;
        }
        if (step.hasPointE) {
            s.XE = step.XE;
            s.YE = step.YE;
        }
        if (step.message) {
            record.messages.push_back({ALFA, *step.message});
            host.message(*step.message);
        }
        steps.wrapColour();
        record.steps = ALFA + 1;
        if (step.stopped)
            break;
    }
    record.increments.shrink_to_fit();
    record.messages.shrink_to_fit();
    return record;
}

void retrace(const TracingRecord &record, PointSink &sink)
{
    auto Miocolor = static_cast<std::int16_t>(record.counterBefore + 1);
    const TracingSetup setup = record.setup();
    Steps steps(setup, Miocolor, sink);
    for (int ALFA = 0; ALFA < record.steps; ++ALFA) {
        const TracingRecord::Increments increments = record.incrementsAt(ALFA);
        steps.run(ALFA, increments.V1e, increments.V2e);
        steps.wrapColour();
    }
}

namespace {

// Fixed increments and no words.
class FixedIncrements final : public TracingHost {
public:
    FixedIncrements(double V1e, double V2e) : m_V1e(V1e), m_V2e(V2e) {}
    double LeggiText1() override { return m_V1e; }
    double LeggiText2() override { return m_V2e; }
    void message(Message /*message*/) override {}

private:
    double m_V1e;
    double m_V2e;
};

// No dots: a tracing worked out only for its record.
class NoDots final : public PointSink {
public:
    void setPenWidth(int /*pixels*/) override {}
    void point(float /*x*/, float /*y*/, int /*paletteIndex*/, std::uint16_t /*label*/) override {}
};

} // namespace

TracingRecord recordTracing(float P1, float CX, float CY, const std::array<double, 4> &constants,
                            std::int16_t counterBefore, double V1e, double V2e)
{
    NoDots none;
    return recordTracing(P1, CX, CY, constants, counterBefore, V1e, V2e, none);
}

TracingRecord recordTracing(float P1, float CX, float CY, const std::array<double, 4> &constants,
                            std::int16_t counterBefore, double V1e, double V2e, PointSink &sink)
{
    TracingState state;
    state.P1 = P1;
    state.CX = CX;
    state.CY = CY;
    std::int16_t Miocolor = counterBefore;
    FixedIncrements host(V1e, V2e);
    // All four constants are given, so there is always a record.
    return *CALCOLA(state, {constants[0], constants[1], constants[2], constants[3]}, Miocolor, host, sink);
}

} // namespace plot

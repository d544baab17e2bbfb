#include "plot/tracing.h"

#include "plot/precision.h"

#include <cmath>

namespace plot {

float plotCentreX(float width)
{
    return width / 2.0F + kPlotShift;
}

float plotCentreY(float height)
{
    return height / 2.0F;
}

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

void plotAt(TracingHost &host, const TracingState &s, double x, double y, int colour)
{
    host.point(toSingle(static_cast<double>(s.CX) + x), toSingle(static_cast<double>(s.CY) - y), colour);
}

} // namespace

void CALCOLA(TracingState &s, const Constants &constants, std::int16_t &Miocolor, TracingHost &host)
{
    // Without all four constants there is nothing to trace; the counter is left alone.
    if (const auto missing = missingConstant(constants)) {
        host.message(*missing);
        return;
    }

    Miocolor = static_cast<std::int16_t>(Miocolor + 1);

    const auto P1 = static_cast<double>(s.P1);
    s.OA = *constants.VALa;
    s.BETA1 = *constants.VALb * P1;
    s.AB = *constants.VALc;
    s.BETA2 = *constants.VALd * P1;

    for (int ALFA = 0; ALFA <= kLastStep; ++ALFA) {
        bool stop = false;
        const double SA = std::sin(singleProduct(s.P1, ALFA));
        s.V1e = host.LeggiText1();
        s.V2e = host.LeggiText2();

        double K1 = 1;
        if (s.V1e != 0) {
            if (const auto A2 = roundIncrement(s.V1e * ALFA)) {
                s.A2 = *A2;
                K1 = std::sin(singleProduct(s.P1, s.A2));
            } else {
                host.message(Message::IncrementOATooLarge);
                stop = true;
            }
        }

        if (!stop) {
            s.X1 = (s.OA * std::cos(s.BETA1)) * SA;
            s.Y1 = (s.OA * std::sin(s.BETA1)) * SA;
        }
        if (!stop && inField(s.X1, s.Y1, s.CX, s.CY)) {
            host.setPenWidth(kPenWidthPoints);
            plotAt(host, s, s.X1, s.Y1, Miocolor);

            const double K2 = s.V2e == 0 ? 1.0 : std::sin(P1 * (s.V2e * ALFA));
            s.X2 = (s.AB * std::cos(s.BETA2)) * SA + s.OA * std::cos(s.BETA1);
            s.Y2 = (s.AB * std::sin(s.BETA2)) * SA + s.OA * std::sin(s.BETA1);
            if (inField(s.X2, s.Y2, s.CX, s.CY)) {
                plotAt(host, s, s.X2, s.Y2, Miocolor);

                s.XE = (s.AB * std::cos(s.BETA2 * K2)) * SA + (s.OA * std::cos(s.BETA1 * K1)) * SA;
                s.YE = (s.AB * std::sin(s.BETA2 * K2)) * SA + (s.OA * std::sin(s.BETA1 * K1)) * SA;
                // Written as "not inside" so that a coordinate that is not a
                // number counts as outside and is reported, never drawn.
                if (!(std::fabs(s.XE) <= static_cast<double>(s.CX))) {
                    host.message(Message::OutsideFieldXE);
                } else if (!(std::fabs(s.YE) <= static_cast<double>(s.CY))) {
                    host.message(Message::OutsideFieldYE);
                } else {
                    host.setPenWidth(kPenWidthPoints);
                    plotAt(host, s, s.XE, s.YE, Miocolor + 1);
                }
            }
        }

        if (Miocolor == kColourWrapAt)
            Miocolor = 1;
        if (stop)
            return;
    }
}

} // namespace plot

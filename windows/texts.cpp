#include "windows/texts.h"

#include "toolkit/messagebox.h"
#include "toolkit/numbers.h"

#include <QDir>

namespace windows::text {

QString of(plot::Message message)
{
    switch (message) {
    case plot::Message::OutsideFieldXE:
        return kOutsideFieldXE;
    case plot::Message::OutsideFieldYE:
        return kOutsideFieldYE;
    case plot::Message::IncrementOATooLarge:
        return kIncrementOATooLarge;
    case plot::Message::MissingVALa:
        return kVALaNotANumber;
    case plot::Message::MissingVALb:
        return kVALbNotANumber;
    case plot::Message::MissingVALc:
        return kVALcNotANumber;
    case plot::Message::MissingVALd:
        return kVALdNotANumber;
    }
    return {};
}

QString pictureNotSaved(const QString &path)
{
    return QStringLiteral("Impossibile salvare l'immagine nel file %1").arg(QDir::toNativeSeparators(path));
}

namespace {

QString degrees(int ALFA)
{
    return QStringLiteral("ALFA = %1°").arg(toolkit::intToText(static_cast<std::int16_t>(ALFA)));
}

// A point from the crossing of the axes, y upwards, to two decimals.
QString coordinates(double x, double y)
{
    return QStringLiteral("x = %1   y = %2").arg(toolkit::fixedToText(x, 2), toolkit::fixedToText(y, 2));
}

} // namespace

QString stepLabel(const plot::Step &step)
{
    QString outcome;
    if (step.stopped)
        outcome = kIncrementOATooLarge;
    else if (!step.drawsPoint1())
        outcome = kOnOA + QStringLiteral(" fuori campo");
    else if (!step.drawsPoint2())
        outcome = kOnAB + QStringLiteral(" fuori campo");
    else if (!step.drawsPointE)
        outcome = QStringLiteral("E fuori campo");
    else
        outcome = QStringLiteral("E: ") + coordinates(step.XE, step.YE);
    return degrees(step.ALFA) + QStringLiteral("   ") + outcome;
}

QString colourName(int paletteIndex)
{
    static const QString names[] = {
        QStringLiteral("nero"),          QStringLiteral("blu scuro"),     QStringLiteral("verde scuro"),
        QStringLiteral("ciano scuro"),   QStringLiteral("rosso scuro"),   QStringLiteral("magenta scuro"),
        QStringLiteral("oliva"),         QStringLiteral("grigio chiaro"), QStringLiteral("grigio scuro"),
        QStringLiteral("blu"),           QStringLiteral("verde"),         QStringLiteral("ciano"),
        QStringLiteral("rosso"),         QStringLiteral("magenta"),       QStringLiteral("giallo"),
        QStringLiteral("bianco"),
    };
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(std::size(names)))
        return names[0];
    return names[paletteIndex];
}

QString dotDescription(const plot::TracingRecord &tracing, int number, std::uint16_t label)
{
    const int ALFA = plot::stepOf(label);
    const plot::TracingRecord::Increments increments = tracing.incrementsAt(ALFA);
    const plot::Step step = plot::tracingStep(tracing.setup(), ALFA, increments.V1e, increments.V2e);
    const auto colour = [](int index) {
        return QStringLiteral("%1 (%2)").arg(toolkit::intToText(static_cast<std::int16_t>(index)), colourName(index));
    };
    QString point;
    double x = step.X1;
    double y = step.Y1;
    switch (plot::roleOf(label)) {
    case plot::Role::OnOA:
        point = kOnOA;
        break;
    case plot::Role::OnAB:
        point = kOnAB;
        x = step.X2;
        y = step.Y2;
        break;
    case plot::Role::EndE:
        point = kEndE;
        x = step.XE;
        y = step.YE;
        break;
    }
    const auto &[VALa, VALb, VALc, VALd] = tracing.constants;
    const int first = tracing.colourAt(ALFA);
    return QStringList{
        QStringLiteral("Tracciato %1, colori %2 e %3")
            .arg(toolkit::integerToText(number), colour(first), colour(first + 1)),
        point + QStringLiteral(", ") + degrees(ALFA),
        coordinates(x, y),
        QStringLiteral("OA = %1   angolo di OA = %2°").arg(toolkit::doubleToText(VALa), toolkit::doubleToText(VALb)),
        QStringLiteral("AB = %1   angolo di AB = %2°").arg(toolkit::doubleToText(VALc), toolkit::doubleToText(VALd)),
        QStringLiteral("incremento OA = %1   incremento AB = %2")
            .arg(toolkit::doubleToText(increments.V1e), toolkit::doubleToText(increments.V2e)),
    }
        .join(QLatin1Char('\n'));
}

QString software()
{
    return kProgramTitle + QLatin1Char(' ') + QStringLiteral(MORVELTA_VERSION);
}

QString tracingCaption(const QString &number, const QString &OA, const QString &angleOA, const QString &AB,
                       const QString &angleAB, const QString &incrementOA, const QString &incrementAB)
{
    return QStringLiteral("%1: OA %2, angolo %3; AB %4, angolo %5; incrementi %6, %7")
        .arg(number, OA, angleOA, AB, angleAB, incrementOA, incrementAB);
}

QString laterIncrements(const QString &step, const QString &incrementOA, const QString &incrementAB)
{
    return QStringLiteral("; dal passo %1 incrementi %2, %3").arg(step, incrementOA, incrementAB);
}

} // namespace windows::text

namespace windows {

void tell(const QString &text)
{
    toolkit::message(text::kProgramTitle, text);
}

} // namespace windows

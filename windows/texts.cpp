#include "windows/texts.h"

#include "toolkit/messagebox.h"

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

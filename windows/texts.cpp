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

} // namespace windows::text

namespace windows {

void tell(const QString &text)
{
    toolkit::message(text::kProgramTitle, text);
}

} // namespace windows

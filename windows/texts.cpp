#include "windows/texts.h"

#include "toolkit/messagebox.h"
#include "toolkit/numbers.h"

#include <QDir>
#include <QLocale>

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

QString lessonNotSaved(const QString &path)
{
    return QStringLiteral("Impossibile salvare la lezione nel file %1").arg(QDir::toNativeSeparators(path));
}

namespace {

QString expected(const lesson::Error &error)
{
    switch (error.expected) {
    case lesson::Expected::Number:
        return QStringLiteral("un numero");
    case lesson::Expected::NumberOrNull:
        return QStringLiteral("un numero o null");
    case lesson::Expected::WholeNumber:
        return QStringLiteral("un numero intero");
    case lesson::Expected::Version:
        return QStringLiteral("un numero di versione, intero da 1 in su");
    case lesson::Expected::Boolean:
        return QStringLiteral("true o false");
    case lesson::Expected::List:
        return error.length >= 0 ? QStringLiteral("una lista di %1 elementi").arg(error.length)
                                 : QStringLiteral("una lista");
    case lesson::Expected::Object:
        return QStringLiteral("un oggetto");
    case lesson::Expected::AxesOrTracing:
        return QStringLiteral("un oggetto con «axes» o con «tracing»");
    }
    return {};
}

QString whatIsWrong(const lesson::Error &error)
{
    const QString key = error.key;
    switch (error.problem) {
    case lesson::Problem::Unreadable:
        return QStringLiteral("il file non si può leggere");
    case lesson::Problem::TooLarge:
        return QStringLiteral("il file è più grande di 16 MB");
    case lesson::Problem::NotJson:
        return QStringLiteral("il testo non è JSON valido (errore alla posizione %1)")
            .arg(QLocale().toString(static_cast<qlonglong>(error.found)));
    case lesson::Problem::NotALesson:
        return QStringLiteral("il file non è una lezione di MORVELTA");
    case lesson::Problem::NewerVersion:
        return QStringLiteral("è della versione %1 del formato, più recente della %2 che il programma sa leggere")
            .arg(toolkit::doubleToText(error.found), QLocale().toString(lesson::kVersion));
    case lesson::Problem::MissingKey:
        return QStringLiteral("manca «%1»").arg(key);
    case lesson::Problem::WrongType:
        return QStringLiteral("«%1» deve essere %2").arg(key, expected(error));
    case lesson::Problem::NotFinite:
        return key.isEmpty() ? QStringLiteral("il file contiene un numero non finito")
                             : QStringLiteral("«%1» non è un numero finito").arg(key);
    case lesson::Problem::RatioOutOfRange:
        return QStringLiteral("«%1» vale %2, fuori dall'intervallo da %3 a %4")
            .arg(key, toolkit::doubleToText(error.found), toolkit::doubleToText(lesson::kLowestRatio),
                 toolkit::doubleToText(lesson::kHighestRatio));
    case lesson::Problem::CounterOutOfRange:
        return QStringLiteral("«%1» vale %2, fuori dall'intervallo da 0 a %3")
            .arg(key, toolkit::doubleToText(error.found), QLocale().toString(lesson::kHighestCounter));
    case lesson::Problem::TooManyEntries:
        return QStringLiteral("«%1» ha %2 elementi, più dei %3 che una lezione può avere")
            .arg(key, QLocale().toString(static_cast<qlonglong>(error.found)),
                 QLocale().toString(static_cast<qulonglong>(lesson::kMaxEntries)));
    }
    return {};
}

} // namespace

QString lessonRefused(const QString &path, const lesson::Error &error)
{
    return QStringLiteral("La lezione %1 non si può aprire: %2.").arg(QDir::toNativeSeparators(path), whatIsWrong(error));
}

QString commandLineHelp(const QStringList &formats)
{
    return QStringLiteral(
               "Uso: morvelta [LEZIONE]\n"
               "     morvelta --export USCITA [--size LARGHEZZAxALTEZZA] LEZIONE\n"
               "\n"
               "MORVELTA traccia le curve piane generate da due segmenti.\n"
               "\n"
               "  LEZIONE                    una lezione salvata (.morvelta): il programma si apre\n"
               "                             sulla finestra del grafico, con il disegno e i valori\n"
               "                             della lezione\n"
               "  --export USCITA            scrive il disegno della lezione nel file USCITA, senza\n"
               "                             aprire finestre; il formato segue l'estensione: %1\n"
               "  --size LARGHEZZAxALTEZZA   la dimensione del disegno in pixel (1920x1080 se non è data)\n"
               "  -h, --help                 mostra questo aiuto\n"
               "  -v, --version              mostra la versione\n"
               "\n"
               "Stato d'uscita: 0 riuscito, 1 lezione inutilizzabile o file non scritto, 2 uso sbagliato.\n")
        .arg(formats.join(QStringLiteral(", ")));
}

QString unknownOption(const QString &option)
{
    return QStringLiteral("opzione sconosciuta: %1 (morvelta --help mostra l'aiuto)").arg(option);
}

QString missingValue(const QString &option)
{
    return QStringLiteral("manca il valore di %1 (morvelta --help mostra l'aiuto)").arg(option);
}

QString badSize(const QString &size, int largest)
{
    return QStringLiteral("dimensione non valida: «%1»; si scrive LARGHEZZAxALTEZZA, in pixel da 1 a %2, "
                          "per esempio 1920x1080")
        .arg(size)
        .arg(largest);
}

QString unknownFormat(const QString &suffix, const QStringList &formats)
{
    return QStringLiteral("formato d'uscita sconosciuto: «%1»; si può scrivere %2")
        .arg(suffix, formats.join(QStringLiteral(", ")));
}

QString formatNotYet(const QString &suffix, const QStringList &formats)
{
    return QStringLiteral("il formato %1 non è ancora disponibile; si può scrivere %2")
        .arg(suffix, formats.join(QStringLiteral(", ")));
}

QString notWritten(const QString &path)
{
    return QStringLiteral("impossibile scrivere il file %1").arg(QDir::toNativeSeparators(path));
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

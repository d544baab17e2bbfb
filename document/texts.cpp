/*
 * Builds the Italian wording that the program shows: error messages, labels of steps and dots,
 * worked formulas, captions, command line help and the names of history steps. The functions
 * return text and change nothing outside themselves, so they can be called in any order. Larger
 * sentences are put together from smaller ones: a refusal quotes a file name through shownName and
 * takes its reason from whatIsWrong, which shares the reasons for unreadable files with
 * whyNotRead. Numbers are turned to text by the toolkit's functions, by QLocale or by
 * QString::arg, according to the sentence. An enumerator that a switch does not name gets either
 * an empty text or a general phrase.
 */
#include "document/texts.h"

#include <algorithm>

#include "toolkit/numbers.h"

#include <QDir>
#include <QLocale>

namespace document::text {

// The fixed sentence of a message, used both for what a tracing said and for what it would say.
QString of(plot::Message message)
{
    // There is no default label, so a compiler that warns about incomplete switches can point at a
    // new message left out here. Such a value would reach the empty text below.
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

// Joins the repaired increment boxes and the messages into one line, parted by semicolons. The
// boxes come first, OA's before AB's, and nothing to report gives an empty text.
QString saidByTracing(const std::array<bool, 2> &boxRepaired, const std::vector<plot::TracingRecord::Report> &messages)
{
    QStringList said;
    if (boxRepaired[0])
        said << kIncrementOANotANumber;
    if (boxRepaired[1])
        said << kIncrementABNotANumber;
    // In the order they were first given.
    std::vector<std::pair<plot::Message, int>> counted;
    // Counts the repeats of a message in the place where it first came, which a map sorted by
    // message would lose. Reports A, B, A leave A with 2 and then B with 1. The linear search is
    // short, since the list holds each different message once.
    for (const plot::TracingRecord::Report &report : messages) {
        auto found = std::find_if(counted.begin(), counted.end(),
                                  [&report](const auto &c) { return c.first == report.message; });
        if (found == counted.end())
            counted.emplace_back(report.message, 1);
        else
            ++found->second;
    }
    // A message given once stands bare, and one given three times reads "3 × " and the message.
    // The count is filled in before the message, so the message's own text is never searched for
    // the count's placeholder.
    for (const auto &[message, times] : counted)
        said << (times == 1 ? of(message) : QStringLiteral("%1 × %2").arg(times).arg(of(message)));
    return said.join(QStringLiteral("; "));
}

QString pictureNotSaved(const QString &path)
{
    return QStringLiteral("Impossibile salvare l'immagine nel file %1").arg(shownName(path));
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

QString lessonNotSaved(const QString &path)
{
    return QStringLiteral("Impossibile salvare la lezione nel file %1").arg(shownName(path));
}

namespace {

// The noun phrase that completes "deve essere" in whatIsWrong, so each text must read on from
// those words.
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
        // A length of zero or more is the exact number of elements wanted, as in "una lista di 4
        // elementi"; a negative length means that only the type was wrong.
        return error.length >= 0 ? QStringLiteral("una lista di %1 elementi").arg(error.length)
                                 : QStringLiteral("una lista");
    case lesson::Expected::Object:
        return QStringLiteral("un oggetto");
    case lesson::Expected::AxesOrTracing:
        return QStringLiteral("un oggetto con «axes» o con «tracing»");
    }
    return {};
}

// The reason alone, with no file name and no final stop, so that a caller can set it inside a
// sentence of its own. The meaning of error.found depends on the problem: a position in the text,
// a version, a value out of range or a number of entries.
QString whatIsWrong(const lesson::Error &error)
{
    const QString key = error.key;
    switch (error.problem) {
    case lesson::Problem::Unreadable:
        return QStringLiteral("il file non si può leggere");
    case lesson::Problem::NotFound:
    case lesson::Problem::IsFolder:
    case lesson::Problem::PermissionDenied:
    case lesson::Problem::IsPipe:
    case lesson::Problem::IsDevice:
    case lesson::Problem::IsSocket:
    case lesson::Problem::LinkLoop:
    case lesson::Problem::NotAFile:
    case lesson::Problem::WrongEncoding:
    case lesson::Problem::TooDeep:
        // These problems are worded by whyNotRead, whose default case comes back here through
        // lessonProblem. Each problem listed in this group therefore needs a case of its own
        // there; without one the two functions would call each other without end.
        return whyNotRead(error);
    case lesson::Problem::TooLarge:
        // This limit is written in the words, while the version, the ratio, the counter and the
        // entries take theirs from the lesson constants. A change of the size limit has to be made
        // here by hand.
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
        // Both texts go in with one call of arg, which fills the placeholders in a single pass. A
        // key that itself contains "%2" is then shown as it stands; with two chained calls the
        // second would write into it.
        return QStringLiteral("«%1» deve essere %2").arg(key, expected(error));
    case lesson::Problem::NotFinite:
        // Without a key there is no place to name, so the sentence speaks of the file as a whole.
        return key.isEmpty() ? QStringLiteral("il file contiene un numero non finito")
                             : QStringLiteral("«%1» non è un numero finito").arg(key);
    case lesson::Problem::RatioOutOfRange:
        return QStringLiteral("«%1» vale %2, fuori dall'intervallo da %3 a %4")
            .arg(key, toolkit::exactToText(error.found), toolkit::doubleToText(lesson::kLowestRatio),
                 toolkit::doubleToText(lesson::kHighestRatio));
    case lesson::Problem::CounterOutOfRange:
        return QStringLiteral("«%1» vale %2, fuori dall'intervallo da 0 a %3")
            .arg(key, toolkit::exactToText(error.found), QLocale().toString(lesson::kHighestCounter));
    case lesson::Problem::TooManyEntries:
        return QStringLiteral("«%1» ha %2 elementi, più dei %3 che una lezione può avere")
            .arg(key, QLocale().toString(static_cast<qlonglong>(error.found)),
                 QLocale().toString(static_cast<qulonglong>(lesson::kMaxEntries)));
    }
    return {};
}

} // namespace

// One line for a step of the construction: its angle, then either where E fell or the first thing
// that kept it from being drawn.
QString stepLabel(const plot::Step &step)
{
    QString outcome;
    // The tests follow the order of the construction, from the stop to point 1, point 2 and E, and
    // the first that fails gives the outcome. If point 1 is outside the field, the label names
    // that point, whatever the state of the later ones. The coordinates are shown only when E is
    // drawn.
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

// The table is indexed by the palette number, so the order of the names is part of the meaning: 4
// gives "rosso scuro" and 12 gives "rosso". An index below 0 or above 15 gets the name of index 0.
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

// The text for one dot, six lines parted by line breaks. The dot is known only by its label, which
// holds the step and the role; its position is worked out again from the tracing's record.
QString dotDescription(const plot::TracingRecord &tracing, int number, std::uint16_t label)
{
    const int ALFA = plot::stepOf(label);
    // The increments can differ from step to step of one tracing, so the ones in force at this
    // step are asked for. Other increments would give the coordinates of a different point.
    const plot::TracingRecord::Increments increments = tracing.incrementsAt(ALFA);
    const plot::Step step = plot::tracingStep(tracing.setup(), ALFA, increments.V1e, increments.V2e);
    const auto colour = [](int index) {
        return QStringLiteral("%1 (%2)").arg(toolkit::intToText(static_cast<std::int16_t>(index)), colourName(index));
    };
    QString point;
    // Starts from point 1, so the case for OA has only the name to set, while the other two
    // replace the coordinates as well.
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
    // The constants are bound by position: the length of OA, its angle, the length of AB, its
    // angle. A change of their order in the record would mix up the lines below without an error
    // from the compiler, as they are all shown the same way.
    const auto &[VALa, VALb, VALc, VALd] = tracing.constants;
    // The first colour is that of the points on OA and AB, and the next index is that of the curve
    // of E. A first colour of 4 gives "4 (rosso scuro) e 5 (magenta scuro)".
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

// The way in for callers outside, as whatIsWrong is local to the unnamed namespace; whyNotRead
// uses it too.
QString lessonProblem(const lesson::Error &error)
{
    return whatIsWrong(error);
}

// The whole sentence for a lesson that cannot be opened. It adds the final stop itself, which is
// why whatIsWrong ends without one.
QString lessonRefused(const QString &path, const lesson::Error &error)
{
    return QStringLiteral("La lezione %1 non si può aprire: %2.").arg(shownName(path), whatIsWrong(error));
}

// The only placeholder is the list of formats, handed in by the caller. A percent sign followed by
// a digit anywhere else in this text would be taken by arg as another placeholder.
QString commandLineHelp(const QStringList &formats)
{
    // The columns are lined up by hand with spaces. The defaults and ranges named here, such as
    // 1920 pixels or 1 to 60 steps a second, are plain words and have to be kept equal to what the
    // options really accept.
    return QStringLiteral(
               "Uso: morvelta [LEZIONE]\n"
               "     morvelta --export USCITA [--size LARGHEZZAxALTEZZA] [--frame curves|field]\n"
               "              [--background white|screen] [--legend] LEZIONE\n"
               "     morvelta --export ANIMAZIONE.gif [--size LARGHEZZAxALTEZZA] [--tracing N]\n"
               "              [--speed S] LEZIONE\n"
               "\n"
               "MORVELTA traccia le curve piane generate da due segmenti.\n"
               "\n"
               "  LEZIONE                   una lezione salvata (.morvelta): il programma si\n"
               "                            apre sulla finestra del grafico, con il disegno e\n"
               "                            i valori della lezione\n"
               "  --export USCITA           scrive il disegno della lezione nel file USCITA,\n"
               "                            senza aprire finestre; il formato segue\n"
               "                            l'estensione: %1;\n"
               "                            con un file .gif, la costruzione di un\n"
               "                            tracciato, un fotogramma per passo da ALFA 0 a\n"
               "                            90, come la mostra il grafico\n"
               "  --size LARGHEZZAxALTEZZA  la dimensione dell'immagine in pixel (se non è\n"
               "                            data: 1920 di larghezza, l'altezza dalle\n"
               "                            proporzioni del disegno)\n"
               "  --frame curves|field      per .png, .svg e .pdf: la parte del campo che\n"
               "                            contiene le curve e l'incrocio degli assi, con un\n"
               "                            margine (curves, se non è data), o tutto il campo\n"
               "  --background white|screen per .png, .svg e .pdf: sfondo bianco, con i colori\n"
               "                            poco visibili scuriti (white, se non è data), o\n"
               "                            quello dello schermo\n"
               "  --legend                  per .png e .svg: le righe dei tracciati in una\n"
               "                            fascia sotto il disegno\n"
               "  --tracing N               il tracciato da animare (l'ultimo visibile se non\n"
               "                            è dato)\n"
               "  --speed S                 passi al secondo, da 1 a 60 (15 se non è data)\n"
               "  -h, --help                mostra questo aiuto\n"
               "  -v, --version             mostra la versione\n"
               "\n"
               "Stato d'uscita: 0 riuscito, 1 lezione inutilizzabile o file non scritto,\n"
               "2 uso sbagliato.\n")
        .arg(formats.join(QStringLiteral(", ")));
}

// Writes out the calculation of one step with its numbers. The results come from the step, not
// from a new calculation, so V1e and V2e must be the increments that the step was made with, and
// setup that of the same tracing; otherwise the lines would not agree with each other.
QString formulaOf(const plot::TracingSetup &setup, const plot::Step &step, double V1e, double V2e)
{
    const auto n = [](double value) { return toolkit::doubleToText(value); };
    QStringList lines;
    lines << QStringLiteral("SA = sin(ALFA) = sin(%1°) = %2").arg(QLocale().toString(step.ALFA), n(step.SA));
    // A stopped step has nothing to show after SA, so the text ends here, before the lines that
    // use A2, K1 and K2.
    if (step.stopped) {
        lines << QStringLiteral("Nessun punto E: %1 (V1e × ALFA fuori dall'intervallo di A2)").arg(kIncrementOATooLarge);
        return lines.join(QLatin1Char('\n'));
    }
    // Only an increment of exactly zero takes this branch. The factor is then 1 and the angle
    // stays at BETA1 in full; the sine formula would give 0 for it, so it must not be printed. K2
    // is treated the same way below.
    if (V1e == 0)
        lines << QStringLiteral("K1 = 1 (incremento OA nullo)");
    else
        lines << QStringLiteral("K1 = sin(P1 × A2) = sin(P1 × %1) = %2")
                     .arg(QLocale().toString(step.A2.value_or(0)), n(step.K1));
    if (V2e == 0)
        lines << QStringLiteral("K2 = 1 (incremento AB nullo)");
    else
        lines << QStringLiteral("K2 = sin(P1 × V2e × ALFA) = sin(P1 × %1 × %2) = %3")
                     .arg(n(V2e), QLocale().toString(step.ALFA), n(step.K2));
    // The products are formed once, from the full values and not from their printed texts, and
    // used again in the formulas for XE and YE. With BETA1 = 0.8 and K1 = 0.5, the line ends in
    // 0.4, and 0.4 is the angle shown inside cos and sin.
    const double angleOA = setup.BETA1 * step.K1;
    const double angleAB = setup.BETA2 * step.K2;
    lines << QStringLiteral("BETA1 × K1 = %1 × %2 = %3").arg(n(setup.BETA1), n(step.K1), n(angleOA));
    lines << QStringLiteral("BETA2 × K2 = %1 × %2 = %3").arg(n(setup.BETA2), n(step.K2), n(angleAB));
    // E needs both points, so its formulas are left out when one is outside the field. The
    // sentence names point 1 if that one failed, and point 2 otherwise.
    if (!step.drawsPoint1() || !step.drawsPoint2()) {
        lines << QStringLiteral("Nessun punto E: %1 fuori campo").arg(step.drawsPoint1() ? kOnAB : kOnOA);
        return lines.join(QLatin1Char('\n'));
    }
    // SA multiplies both terms, so "%3" stands twice in each line, and one argument fills both
    // places. With AB = 2, OA = 3, both angles 0 and SA = 0.5, XE is 2 × 1 × 0.5 + 3 × 1 × 0.5 =
    // 2.5 and YE is 0.
    lines << QStringLiteral("XE = AB × cos(BETA2 × K2) × SA + OA × cos(BETA1 × K1) × SA")
          << QStringLiteral("   = %1 × cos(%2) × %3 + %4 × cos(%5) × %3 = %6")
                 .arg(n(setup.AB), n(angleAB), n(step.SA), n(setup.OA), n(angleOA), n(step.XE))
          << QStringLiteral("YE = AB × sin(BETA2 × K2) × SA + OA × sin(BETA1 × K1) × SA")
          << QStringLiteral("   = %1 × sin(%2) × %3 + %4 × sin(%5) × %3 = %6")
                 .arg(n(setup.AB), n(angleAB), n(step.SA), n(setup.OA), n(angleOA), n(step.YE));
    // The values of XE and YE stay above even when E is not drawn, so the reader can see how far
    // out it fell. A step without a message of its own gets the general words.
    if (!step.drawsPointE)
        lines << QStringLiteral("Punto E non disegnato: %1").arg(step.message ? of(*step.message) : QStringLiteral("fuori campo"));
    return lines.join(QLatin1Char('\n'));
}

QString animationNotSaved(const QString &path)
{
    return QStringLiteral("Impossibile salvare l'animazione %1.").arg(QDir::toNativeSeparators(path));
}

QString playedTracing(long long number)
{
    return QStringLiteral("Tracciato %1").arg(number);
}

// Takes the text as it was typed, because it may not be a number at all. A number that was read
// but matches no tracing is the case of noSuchTracing.
QString badTracing(const QString &number)
{
    return QStringLiteral("tracciato non valido: «%1»; si scrive il numero del tracciato, da 1").arg(number);
}

// The range stands here and in commandLineHelp, so both change together.
QString badSpeed(const QString &speed)
{
    return QStringLiteral("velocità non valida: «%1»; si scrive in passi al secondo, da 1 a 60").arg(speed);
}

QString noSuchTracing(long long number)
{
    return QStringLiteral("la lezione non ha il tracciato %1").arg(number);
}

QString unknownOption(const QString &option)
{
    return QStringLiteral("opzione sconosciuta: %1 (morvelta --help mostra l'aiuto)").arg(shownName(option));
}

QString missingValue(const QString &option)
{
    return QStringLiteral("manca il valore di %1 (morvelta --help mostra l'aiuto)").arg(shownName(option));
}

QString pictureLook(bool framedOnCurves, bool onWhite)
{
    return QStringLiteral("%1, %2").arg(framedOnCurves ? QStringLiteral("Inquadrato sulle curve")
                                                       : QStringLiteral("Tutto il campo"),
                                        onWhite ? QStringLiteral("sfondo bianco")
                                                : QStringLiteral("sfondo dello schermo"));
}

// The two words quoted are the literal values of the option and stay untranslated; their meaning
// follows in brackets. They have to match the ones in commandLineHelp, as do those of
// badBackground.
QString badFrame(const QString &value)
{
    return QStringLiteral("inquadratura non valida: «%1»; si scrive curves (sulle curve) o field (tutto il campo)")
        .arg(shownName(value));
}

QString badBackground(const QString &value)
{
    return QStringLiteral("sfondo non valido: «%1»; si scrive white (bianco) o screen (quello dello schermo)")
        .arg(shownName(value));
}

QString badSize(const QString &size, int largest)
{
    return QStringLiteral("dimensione non valida: «%1»; si scrive LARGHEZZAxALTEZZA, in pixel da 1 a %2, "
                          "per esempio 1920x1080")
        .arg(shownName(size))
        .arg(largest);
}

QString unknownFormat(const QString &suffix, const QStringList &formats)
{
    return QStringLiteral("formato d'uscita sconosciuto: «%1»; si può scrivere %2")
        .arg(shownName(suffix), formats.join(QStringLiteral(", ")));
}

QString formatNotYet(const QString &suffix, const QStringList &formats)
{
    return QStringLiteral("il formato %1 non è ancora disponibile; si può scrivere %2")
        .arg(suffix, formats.join(QStringLiteral(", ")));
}

QString notWritten(const QString &path)
{
    return QStringLiteral("impossibile scrivere il file %1").arg(shownName(path));
}

// QStringLiteral needs a string literal, so MORVELTA_VERSION must be a macro that expands to a
// quoted text; a bare number would not compile.
QString software()
{
    return kProgramTitle + QLatin1Char(' ') + QStringLiteral(MORVELTA_VERSION);
}

QString pageHeading(const QString &date, const QString &ratio)
{
    return QStringLiteral("%1 \u2014 %2 \u2014 rapporto %3").arg(kPictureTitle, date, ratio);
}

// The values arrive as finished texts, so the caller decides how numbers are written. They are of
// one type, and swapping two of them compiles without a word: the order is number, OA and its
// angle, AB and its angle, then the two increments.
QString tracingCaption(const QString &number, const QString &OA, const QString &angleOA, const QString &AB,
                       const QString &angleAB, const QString &incrementOA, const QString &incrementAB)
{
    return QStringLiteral("%1: OA %2, angolo %3; AB %4, angolo %5; incrementi %6, %7")
        .arg(number, OA, angleOA, AB, angleAB, incrementOA, incrementAB);
}

// A continuation of tracingCaption: it begins with the semicolon, so it can be added straight
// after the caption, once for each later change of the increments.
QString laterIncrements(const QString &step, const QString &incrementOA, const QString &incrementAB)
{
    return QStringLiteral("; dal passo %1 incrementi %2, %3").arg(step, incrementOA, incrementAB);
}

QString dataNotSaved(const QString &path)
{
    return QStringLiteral("Impossibile salvare i dati nel file %1").arg(shownName(path));
}

// Files: why one cannot be read or written, and the command line's refusals.

QString shownName(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    QString shown;
    shown.reserve(native.size());
    for (const QChar c : native) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            shown += QStringLiteral("\\n");
        else if (u == u'\t')
            shown += QStringLiteral("\\t");
        else if (u == u'\r')
            shown += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            shown += QStringLiteral("\\x%1").arg(static_cast<unsigned>(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// The reason a file could not be read, worded to follow the file's name.
QString whyNotRead(const lesson::Error &error)
{
    switch (error.problem) {
    case lesson::Problem::NotFound:
        return QStringLiteral("non esiste");
    case lesson::Problem::IsFolder:
        return QStringLiteral("è una cartella");
    case lesson::Problem::PermissionDenied:
        return QStringLiteral("permesso negato");
    case lesson::Problem::IsPipe:
        return QStringLiteral("è una pipe");
    case lesson::Problem::IsDevice:
        return QStringLiteral("è un dispositivo");
    case lesson::Problem::IsSocket:
        return QStringLiteral("è un socket");
    case lesson::Problem::LinkLoop:
        return QStringLiteral("è un collegamento che rimanda a sé stesso");
    case lesson::Problem::NotAFile:
        return QStringLiteral("non è un file normale");
    case lesson::Problem::WrongEncoding:
        // Here error.found is the width of the encoding, so 16 reads "UTF-16"; in the next case it
        // is the number of levels.
        return QStringLiteral("è codificato in UTF-%1: salvarlo in UTF-8").arg(static_cast<int>(error.found));
    case lesson::Problem::TooDeep:
        return QStringLiteral("annida liste o oggetti più di %1 livelli")
            .arg(toolkit::integerToText(static_cast<long long>(error.found)));
    default:
        // Problems with the content of a lesson go to whatIsWrong. One that whatIsWrong sends back
        // here must have its own case above, or the calls would never end.
        return lessonProblem(error);
    }
}

// Says what stands at a path that could not be written as a file. That is why Missing is worded as
// a link without a target, and why Regular and Unknown fall to the general answer.
QString whatItIs(toolkit::FileKind kind)
{
    switch (kind) {
    case toolkit::FileKind::Folder:
        return QStringLiteral("è una cartella");
    case toolkit::FileKind::Pipe:
        return QStringLiteral("è una pipe");
    case toolkit::FileKind::CharDevice:
    case toolkit::FileKind::BlockDevice:
        return QStringLiteral("è un dispositivo");
    case toolkit::FileKind::Socket:
        return QStringLiteral("è un socket");
    case toolkit::FileKind::LinkLoop:
        return QStringLiteral("è un collegamento che rimanda a sé stesso");
    case toolkit::FileKind::Missing:
        return QStringLiteral("è un collegamento a un file che non esiste");
    case toolkit::FileKind::Unreachable:
        return QStringLiteral("permesso negato");
    case toolkit::FileKind::Regular:
    case toolkit::FileKind::Unknown:
        break;
    }
    return QStringLiteral("non è un file normale");
}

// The reason a write failed, or an empty text when it did not, which withReason then leaves out.
QString whyNotWritten(const toolkit::WriteResult &result)
{
    switch (result.problem) {
    case toolkit::WriteProblem::None:
        return {};
    case toolkit::WriteProblem::NoSpace:
        return QStringLiteral("spazio esaurito sul disco");
    case toolkit::WriteProblem::PermissionDenied:
        return QStringLiteral("permesso negato");
    case toolkit::WriteProblem::ReadOnly:
        return QStringLiteral("il disco è in sola lettura");
    case toolkit::WriteProblem::NoFolder:
        return QStringLiteral("la cartella non esiste");
    case toolkit::WriteProblem::NotAFile:
        return whatItIs(result.kind);
    case toolkit::WriteProblem::NameTooLong:
        return QStringLiteral("il nome è troppo lungo");
    case toolkit::WriteProblem::Failed:
        break;
    }
    // A failure without a system code did not come from the disk, so it is put down to the making
    // of the content. With a code, for example 5, the number is shown.
    if (result.error == 0)
        return QStringLiteral("il contenuto del file non si è potuto comporre");
    return QStringLiteral("errore del disco (codice di sistema %1)").arg(result.error);
}

// Adds a reason after a colon. An empty reason gives back the message alone, so no colon is left
// hanging.
QString withReason(const QString &message, const QString &why)
{
    return why.isEmpty() ? message : message + QStringLiteral(": ") + why;
}

QString outputIsTheLesson(const QString &output)
{
    return QStringLiteral("il file d'uscita %1 è la lezione stessa: scegliere un altro nome").arg(shownName(output));
}

QString outputIsAFolder(const QString &output)
{
    return QStringLiteral("il file d'uscita «%1» è una cartella").arg(shownName(output));
}

// Names a step of the history by the tracing's number, which the document looks up before the
// change runs; the same holds for showStep and deleteStep.
QString hideStep(long long tracing)
{
    return QStringLiteral("nascondi %1").arg(toolkit::integerToText(tracing));
}

QString showStep(long long tracing)
{
    return QStringLiteral("mostra %1").arg(toolkit::integerToText(tracing));
}

QString deleteStep(long long tracing)
{
    return QStringLiteral("elimina %1").arg(toolkit::integerToText(tracing));
}

// Foretells in one sentence what a tracing would report. Unlike saidByTracing, it also gives the
// steps at which each message comes.
QString wouldSay(const std::vector<plot::TracingRecord::Report> &reports)
{
    if (reports.empty())
        return kNothingToSay;
    // Each message once, in the order it first comes, with its first and last step.
    QStringList parts;
    // Marks the reports already counted under an earlier one with the same message, so each
    // message is worded once.
    std::vector<bool> done(reports.size(), false);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (done[i])
            continue;
        int count = 0;
        int last = reports[i].ALFA;
        // Starts at i itself, so the count is at least 1 and the report marks itself as done. For
        // A at 10, B at 12 and A at 15, the first round gives A 2 times from 10 to 15, the second
        // gives B at 12, and the third is skipped. The last step is the last in the list, so the
        // reports are expected in order of ALFA.
        for (std::size_t j = i; j < reports.size(); ++j) {
            if (reports[j].message == reports[i].message) {
                done[j] = true;
                ++count;
                last = reports[j].ALFA;
            }
        }
        const QString first = toolkit::integerToText(reports[i].ALFA);
        // This message ends the tracing, so its step is told as the place of the stop, and the
        // count is not used.
        if (reports[i].message == plot::Message::IncrementOATooLarge)
            parts << QStringLiteral("%1: il tracciato si ferma ad ALFA = %2°").arg(of(reports[i].message), first);
        else if (count == 1)
            parts << QStringLiteral("%1 ad ALFA = %2°").arg(of(reports[i].message), first);
        else
            parts << QStringLiteral("%1 %2 volte, da ALFA = %3° a %4°")
                         .arg(of(reports[i].message), toolkit::integerToText(count), first,
                              toolkit::integerToText(last));
    }
    return QStringLiteral("Il tracciato direbbe: %1.").arg(parts.join(QStringLiteral("; ")));
}

QString familyStep(int count)
{
    return QStringLiteral("famiglia di %1 tracciati").arg(toolkit::integerToText(count));
}

// The ISO form puts year, month and day in that order whatever the regional format, so the names
// sort by day and hold no slashes. The suffix constant comes without its dot, which is written
// here.
QString datedLessonName(const QDate &day)
{
    return QStringLiteral("lezione-%1.%2").arg(day.toString(Qt::ISODate), lesson::kSuffix);
}

QString saveChangesQuestion(const QString &lessonName)
{
    return QStringLiteral("Salvare le modifiche alla lezione «%1»?").arg(lessonName);
}

QString windowsMissing(const QString &module)
{
    return QStringLiteral("impossibile aprire le finestre: manca il file %1").arg(module);
}

// The reason is set at the end as it was received, with no stop added after it.
QString windowsNotLoaded(const QString &module, const QString &why)
{
    return QStringLiteral("impossibile aprire le finestre dal file %1: %2").arg(module, why);
}

} // namespace document::text

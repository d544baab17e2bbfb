#pragma once

#include "lesson/lesson.h"
#include "plot/tracing.h"
#include "toolkit/safefile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The program's own words, each written once: the title of its message box,
// its messages and the texts of what the plot window adds to its designed
// controls, the list of tracings among them. The captions of the designed controls stand with their layouts.

namespace document::text {

inline const QString kProgramTitle = QStringLiteral("MORVELTA");

// The title window's page, as assistive technologies name it.
inline const QString kTitlePage = QStringLiteral("Frontespizio");

// The calibration window.
inline const QString kRatioRefused = QStringLiteral("Impostare la risoluzione SCHERMO");

// A constant that is not a number, in the constants window and at a tracing.
inline const QString kVALaNotANumber = QStringLiteral("VALa non è un numero");
inline const QString kVALbNotANumber = QStringLiteral("VALb non è un numero");
inline const QString kVALcNotANumber = QStringLiteral("VALc non è un numero");
inline const QString kVALdNotANumber = QStringLiteral("VALd non è un numero");

// The plot window's increment boxes and tracing.
inline const QString kIncrementOANotANumber = QStringLiteral("Incremento OA non è un numero");
inline const QString kIncrementABNotANumber = QStringLiteral("Incremento AB non è un numero");
inline const QString kOutsideFieldXE = QStringLiteral("fuori campo XE");
inline const QString kOutsideFieldYE = QStringLiteral("fuori campo YE");
inline const QString kIncrementOATooLarge = QStringLiteral("Incremento OA troppo grande");

// What a tracing reports.
QString of(plot::Message message);
// All that a tracing said, in words, each message once with how many times
// ("4 × fuori campo XE"), the increment boxes it repaired first.
QString saidByTracing(const std::array<bool, 2> &boxRepaired, const std::vector<plot::TracingRecord::Report> &messages);

// The drawing's pictures.
inline const QString kCopyPicture = QStringLiteral("Copia immagine");
inline const QString kExportPicture = QStringLiteral("Esporta immagine…");
inline const QString kExportPictureCaption = QStringLiteral("Esporta immagine");
inline const QString kSuggestedPicture = QStringLiteral("morvelta.png");
inline const QString kPngFilter = QStringLiteral("Immagine PNG (*.png)");
inline const QString kSvgFilter = QStringLiteral("Disegno vettoriale SVG (*.svg)");
QString pictureNotSaved(const QString &path);
// The choices of how pictures and pages are made, in the export dialog and
// the print preview.
inline const QString kWhiteBackground = QStringLiteral("Sfondo &bianco");
inline const QString kScreenBackground = QStringLiteral("Sfondo dello sc&hermo");
inline const QString kFramedOnCurves = QStringLiteral("Inquadratura sulle &curve");
inline const QString kWholeField = QStringLiteral("&Tutto il campo");
inline const QString kLegendInPicture = QStringLiteral("&Legenda nell'immagine");
inline const QString kLegendInCopy = QStringLiteral("Legenda anche in «C&opia immagine»");

// The construction player and the tooltip on a dot of the plot window.
inline const QString kShowConstruction = QStringLiteral("Mostra la costruzione");
inline const QString kShowConstructionHere = QStringLiteral("Mostra la costruzione da qui");
inline const QString kPlay = QStringLiteral("Riproduci");
inline const QString kPause = QStringLiteral("Pausa");
inline const QString kStepBack = QStringLiteral("Passo indietro");
inline const QString kStepForward = QStringLiteral("Passo avanti");
inline const QString kStepSlider = QStringLiteral("ALFA");
inline const QString kSpeed = QStringLiteral("Velocità");
inline const QString kSpeedUnit = QStringLiteral(" passi/s");
inline const QString kClosePlayer = QStringLiteral("Chiudi");
inline const QString kPlayerBar = QStringLiteral("Costruzione");
inline const QString kOnOA = QStringLiteral("punto su OA");
inline const QString kOnAB = QStringLiteral("punto su AB");
inline const QString kEndE = QStringLiteral("estremo E");
// The construction as a moving picture, and the player for a large room.
inline const QString kSaveAnimation = QStringLiteral("Salva animazione…");
inline const QString kSaveAnimationCaption = QStringLiteral("Salva animazione");
inline const QString kSuggestedAnimation = QStringLiteral("costruzione.gif");
inline const QString kGifFilter = QStringLiteral("Animazione GIF (*.gif)");
// The exploration's sweep as a GIF.
inline const QString kSuggestedSweep = QStringLiteral("esplorazione.gif");
QString animationNotSaved(const QString &path);
inline const QString kLargePlayer = QStringLiteral("Grande");
inline const QString kFormulaPanel = QStringLiteral("Formula");
inline const QString kMoveBar = QStringLiteral("Sposta la barra");
QString playedTracing(long long number);
inline const QString kTracingOrSpeedWithoutGif = QStringLiteral("--tracing e --speed valgono solo per un'animazione .gif");
QString badTracing(const QString &number);
QString badSpeed(const QString &speed);
QString noSuchTracing(long long number);
inline const QString kNothingToAnimate = QStringLiteral("la lezione non ha tracciati visibili da animare");
// How point E of a step is worked out, with the step's numbers, line by line.
QString formulaOf(const plot::TracingSetup &setup, const plot::Step &step, double V1e, double V2e);
// What the player shows beside the chain at a step: ALFA and E, or what left the field.
QString stepLabel(const plot::Step &step);
// The name of a palette colour.
QString colourName(int paletteIndex);
// What the tooltip tells of a dot of a tracing: the tracing's number in
// the drawing and its colours, which point of which step, where it lies
// from the crossing of the axes, and the constants and increments.
QString dotDescription(const plot::TracingRecord &tracing, int number, std::uint16_t label);
// Lessons, saved and opened in the plot window.
// The lesson the drawing belongs to is saved again in place; the first time,
// and "con nome", the dialog asks where, proposing a name from the day.
inline const QString kSaveLesson = QStringLiteral("Salva lezione");
inline const QString kSaveLessonAs = QStringLiteral("Salva lezione con nome…");
inline const QString kOpenLesson = QStringLiteral("Apri lezione…");
inline const QString kRecentLessons = QStringLiteral("Lezioni recenti");
inline const QString kSaveLessonCaption = QStringLiteral("Salva lezione");
inline const QString kOpenLessonCaption = QStringLiteral("Apri lezione");
QString datedLessonName(const QDate &day);
// Asked before a lesson's changes since it was saved or opened are lost.
QString saveChangesQuestion(const QString &lessonName);
inline const QString kLessonFilter = QStringLiteral("Lezione MORVELTA (*.morvelta)");
QString lessonNotSaved(const QString &path);
// Why the lesson in a file cannot be used.
QString lessonRefused(const QString &path, const lesson::Error &error);

// The command line. Each complaint is one line, after the program's name.
QString commandLineHelp(const QStringList &formats);
QString unknownOption(const QString &option);
QString missingValue(const QString &option);
inline const QString kExportNeedsOne = QStringLiteral("--export scrive una lezione alla volta: "
                                                      "morvelta --export USCITA [--size LARGHEZZAxALTEZZA] LEZIONE");
inline const QString kOneLessonAtATime = QStringLiteral("si apre una lezione alla volta: morvelta [LEZIONE]");
inline const QString kSizeWithoutExport = QStringLiteral("--size vale solo con --export");
QString badSize(const QString &size, int largest);
QString unknownFormat(const QString &suffix, const QStringList &formats);
QString formatNotYet(const QString &suffix, const QStringList &formats);
QString notWritten(const QString &path);

// Printing the drawing, and what every picture of it says of itself.
inline const QString kPdfFilter = QStringLiteral("Documento PDF (*.pdf)");
inline const QString kPrint = QStringLiteral("Stampa…");
inline const QString kPrintPreview = QStringLiteral("Anteprima di stampa…");
inline const QString kPrintCaption = QStringLiteral("Stampa");
inline const QString kPrintPreviewCaption = QStringLiteral("Anteprima di stampa");
inline const QString kNotPrinted = QStringLiteral("Impossibile stampare il disegno");
inline const QString kPictureTitle = QStringLiteral("MORVELTA - DUE SEGMENTI");
// The program and its version.
QString software();
// The heading of a printed page: the title, the date and the ratio, all
// given as regional texts; the page's number among several.
QString pageHeading(const QString &date, const QString &ratio);
inline const QString kPageNumber = QStringLiteral("pagina %1 di %2");
// How a picture or a page is made, as its description says in its last line;
// and the command line's options for it.
QString pictureLook(bool framedOnCurves, bool onWhite);
QString badFrame(const QString &value);
QString badBackground(const QString &value);
inline const QString kPictureOptionsWithoutExport =
    QStringLiteral("--frame, --background e --legend valgono solo con --export");
inline const QString kPictureOptionsNotForFormat =
    QStringLiteral("--frame, --background e --legend valgono solo per un'immagine .png, .svg o .pdf");
// A tracing: its number, the constants and the increments it began with,
// as regional texts.
QString tracingCaption(const QString &number, const QString &OA, const QString &angleOA, const QString &AB,
                       const QString &angleAB, const QString &incrementOA, const QString &incrementAB);
// Added for each step from which a tracing read other increments.
QString laterIncrements(const QString &step, const QString &incrementOA, const QString &incrementAB);

// The exploration of the plot window ("Esplora…", F6).
inline const QString kExplore = QStringLiteral("Esplora…");
inline const QString kExplorerTitle = QStringLiteral("Esplora");
// The six values, as their controls are labelled and named.
inline const QStringList kExploredNames = {
    QStringLiteral("OA"), QStringLiteral("Angolo di OA"), QStringLiteral("AB"),
    QStringLiteral("Angolo di AB"), QStringLiteral("Incremento OA"), QStringLiteral("Incremento AB"),
};
inline const QString kExploreTrace = QStringLiteral("Traccia");
inline const QString kAnimate = QStringLiteral("Anima");
inline const QString kStopAnimation = QStringLiteral("Ferma");
inline const QString kBackAndForth = QStringLiteral("Avanti e indietro");
inline const QString kFamily = QStringLiteral("Famiglia…");
inline const QString kCloseExplorer = QStringLiteral("Chiudi");
inline const QString kSweptValue = QStringLiteral("Valore");
inline const QString kSweepFrom = QStringLiteral("Da");
inline const QString kSweepTo = QStringLiteral("A");
inline const QString kSweepTime = QStringLiteral("Durata");
inline const QString kSweepTimeUnit = QStringLiteral(" s");
inline const QString kFamilyCount = QStringLiteral("Tracciati della famiglia");
inline const QString kExplorerStatus = QStringLiteral("Stato del tracciato");
inline const QString kNothingToSay = QStringLiteral("Il tracciato non darebbe messaggi.");
inline const QString kAnimationPaused = QStringLiteral("Animazione in pausa (Spazio per riprendere).");
// What the next tracing would say: each message with the steps it comes at.
QString wouldSay(const std::vector<plot::TracingRecord::Report> &reports);
// The family's step in the history: "famiglia di 8 tracciati".
QString familyStep(int count);

// Undo and redo of the drawing: the entries read "Annulla" and "Ripeti"
// followed by the step they take back or make again.
inline const QString kUndo = QStringLiteral("Annulla");
inline const QString kRedo = QStringLiteral("Ripeti");
inline const QString kActivationStep = QStringLiteral("attivazione");
inline const QString kTracingStep = QStringLiteral("traccia");
inline const QString kClearStep = QStringLiteral("cancellazione");
inline const QString kLessonStep = QStringLiteral("apertura della lezione");
QString hideStep(long long tracing);
QString showStep(long long tracing);
QString deleteStep(long long tracing);

// The list of tracings.
inline const QString kShowTracingList = QStringLiteral("Elenco dei tracciati…");
inline const QString kTracingListTitle = QStringLiteral("Elenco dei tracciati");
inline const QString kTracingListName = QStringLiteral("Tracciati");
inline const QString kTracingListHelp =
    QStringLiteral("La casella di un tracciato lo mostra o lo nasconde; Elimina lo toglie dal disegno.");
inline const QString kDeleteTracing = QStringLiteral("Elimina");
inline const QString kCloseTracingList = QStringLiteral("Chiudi");
// Its columns, in order.
inline const QStringList kTracingListColumns = {
    QStringLiteral("N."),         QStringLiteral("Colore 1 e 2"),  QStringLiteral("Colore E"),
    QStringLiteral("OA"),         QStringLiteral("Angolo OA"),     QStringLiteral("AB"),
    QStringLiteral("Angolo AB"),  QStringLiteral("Incremento OA"), QStringLiteral("Incremento AB"),
    QStringLiteral("Punti"),      QStringLiteral("Messaggi"),
};

// The numbers of the tracings, for a spreadsheet.
inline const QString kCopyData = QStringLiteral("Copia i dati");
inline const QString kSaveData = QStringLiteral("Salva i dati…");
inline const QString kSaveDataCaption = QStringLiteral("Salva i dati");
inline const QString kSuggestedData = QStringLiteral("morvelta.csv");
inline const QString kCsvFilter = QStringLiteral("Tabella CSV (*.csv)");
// The table's columns, in order, and how it says whether a point was drawn.
inline const QStringList kDataColumns = {
    QStringLiteral("tracciato"),         QStringLiteral("ALFA"),
    QStringLiteral("X1"),                QStringLiteral("Y1"),
    QStringLiteral("X2"),                QStringLiteral("Y2"),
    QStringLiteral("XE"),                QStringLiteral("YE"),
    QStringLiteral("punto 1 disegnato"), QStringLiteral("punto 2 disegnato"),
    QStringLiteral("punto E disegnato"),
};
inline const QString kDrawn = QStringLiteral("sì");
inline const QString kNotDrawn = QStringLiteral("no");
QString dataNotSaved(const QString &path);

// Files: why one cannot be read or written, and the command line's refusals.
// A name as the user can read it on one line: native separators, control
// characters escaped (\n, \t, \x1b).
QString shownName(const QString &path);
// What is wrong with a lesson, without the file's name.
QString lessonProblem(const lesson::Error &error);
// Why a lesson's file cannot be read: "non esiste", "è una pipe"…
QString whyNotRead(const lesson::Error &error);
// What a path names that is not a plain file: "è una cartella"…
QString whatItIs(toolkit::FileKind kind);
// Why a file was not written: "spazio esaurito sul disco", "permesso negato"…
QString whyNotWritten(const toolkit::WriteResult &result);
// A message and its reason: "Impossibile salvare … nel file X: permesso negato".
QString withReason(const QString &message, const QString &why);
inline const QString kLessonNotSavable = QStringLiteral("Impossibile salvare la lezione");
QString outputIsTheLesson(const QString &output);
QString outputIsAFolder(const QString &output);
inline const QString kEmptyOutput = QStringLiteral("il nome del file d'uscita è vuoto: --export «»");
inline const QString kNeedsDisplay =
    QStringLiteral("MORVELTA ha bisogno di una sessione grafica (DISPLAY o WAYLAND_DISPLAY non è impostata); "
                   "senza, morvelta --export scrive il disegno di una lezione in un file");
// The screen's calibration from the plot window, and its step of the history.
inline const QString kCalibrateScreen = QStringLiteral("Calibra lo schermo…");
inline const QString kCalibrateScreenTitle = QStringLiteral("Calibra lo schermo");
inline const QString kCalibrationStep = QStringLiteral("calibrazione");
inline const QString kCalibrationOk = QStringLiteral("OK");
inline const QString kCalibrationCancel = QStringLiteral("Annulla");
inline const QString kCalibrationBar = QStringLiteral("rapporto tra la scala verticale e quella orizzontale");

// The windows come from a module at a fixed place beside the program; when it
// is missing or cannot be loaded, the program says so in one line.
QString windowsMissing(const QString &module);
QString windowsNotLoaded(const QString &module, const QString &why);

} // namespace document::text

#include "windows/form4.h"

#include "lesson/lesson.h"
#include "plot/axes.h"
#include "plot/precision.h"
#include "toolkit/accessible.h"
#include "toolkit/busycursor.h"
#include "toolkit/button.h"
#include "toolkit/drawingexport.h"
#include "toolkit/numbers.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/axes.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/dottip.h"
#include "windows/lessondrawing.h"
#include "windows/picturetext.h"
#include "windows/player.h"
#include "windows/records.h"
#include "windows/texts.h"
#include "windows/tracingdata.h"
#include "windows/tracinglist.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace windows {

namespace {

// An increment box: a text that is not a number is reported and replaced by "0".
double readIncrement(QLineEdit &box, const QString &complaint)
{
    if (!toolkit::isNumeric(box.text())) {
        tell(complaint);
        box.setText(toolkit::intToText(0));
    }
    return toolkit::toDouble(box.text());
}

} // namespace

Form4::Form4(Navigator &navigator, Form2 &calibration, Form3 &constants)
    : Window(QStringLiteral("Form4"), QSize(10605, 6780), Opening::Maximized), m_navigator(navigator),
      m_calibration(calibration), m_constants(constants)
{
    // The surface, made for m_dots, lies under every control.
    Command3 = addButton(QStringLiteral("ESCI"), {960, 1800, 1695, 615});
    Command2 = addButton(QStringLiteral("         Cancella             gli ultimi dati  "), {3000, 720, 1695, 615});
    Command1 = addButton(QStringLiteral("RIPRENDI i dati"), {960, 720, 1695, 615});
    Frame1 = addFrame(QStringLiteral("Per  0  incremento nullo"), {360, 2880, 3855, 2055});
    Frame1->setAutoFillBackground(true);
    Label1 = addLabel(QStringLiteral("Incremento angolo  OA"), {240, 480, 1695, 375}, Frame1);
    Text1 = addTextBox(QStringLiteral("0"), {2160, 480, 495, 375}, Frame1);
    Command5 = addButton(QStringLiteral("TRACCIA"), {2760, 720, 975, 375}, Frame1);
    Label2 = addLabel(QStringLiteral("Incremento angolo  AB"), {240, 1200, 1695, 375}, Frame1);
    Text2 = addTextBox(QStringLiteral("0"), {2160, 1200, 495, 375}, Frame1);
    toolkit::nameAfter(*Text1, *Label1);
    toolkit::nameAfter(*Text2, *Label2);

    // Undo and redo, the list of tracings and the numbers, in the drawing's
    // context menu after the player's entries and on their keys. A text box
    // claims Ctrl+Z and Ctrl+Shift+Z for its own text before any window
    // shortcut.
    m_undo = new QAction(text::kUndo, this);
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = new QAction(text::kRedo, this);
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    auto *list = new QAction(text::kShowTracingList, this);
    list->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    auto *copyData = new QAction(text::kCopyData, this);
    copyData->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    auto *saveData = new QAction(text::kSaveData, this);
    saveData->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    QList<QAction *> editing;
    for (QAction *action : {m_undo, m_redo, list, copyData, saveData}) {
        editing << action;
        if (action == m_redo || action == saveData) {
            editing << new QAction(this);
            editing.last()->setSeparator(true);
        }
    }
    connect(m_undo, &QAction::triggered, this, &Form4::Annulla);
    connect(m_redo, &QAction::triggered, this, &Form4::Ripeti);
    connect(list, &QAction::triggered, this, &Form4::ElencoTracciati);
    connect(copyData, &QAction::triggered, this, &Form4::CopiaDati);
    connect(saveData, &QAction::triggered, this, &Form4::SalvaDati);
    m_history.setOnChange([this] { historyChanged(); });
    historyChanged();

    // Copying and saving the drawing add nothing to the designed layout: they
    // live in the drawing's context menu and on the keys. The keys work
    // wherever the focus is in the window, except that a text box keeps its own
    // Ctrl+C (it claims the standard copy key before any window shortcut).
    auto *copy = new QAction(text::kCopyPicture, this);
    copy->setShortcut(QKeySequence::Copy);
    auto *save = new QAction(text::kSavePicture, this);
    save->setShortcut(QKeySequence::Save);
    surface().addAction(copy);
    surface().addAction(save);
    surface().setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &Form4::CopiaImmagine);
    connect(save, &QAction::triggered, this, &Form4::SalvaImmagine);
    auto *print = new QAction(text::kPrint, this);
    print->setShortcut(QKeySequence::Print);
    auto *preview = new QAction(text::kPrintPreview, this);
    preview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    surface().addAction(print);
    surface().addAction(preview);
    connect(print, &QAction::triggered, this, &Form4::Stampa);
    connect(preview, &QAction::triggered, this, &Form4::AnteprimaDiStampa);
    // A lesson is kept and opened the same way; no text box claims these keys.
    auto *saveLesson = new QAction(text::kSaveLesson, this);
    saveLesson->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    auto *openLesson = new QAction(text::kOpenLesson, this);
    openLesson->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    surface().addAction(saveLesson);
    surface().addAction(openLesson);
    connect(saveLesson, &QAction::triggered, this, &Form4::SalvaLezione);
    connect(openLesson, &QAction::triggered, this, &Form4::ApriLezione);

    // The construction player and the tooltip on the dots show what made
    // the drawing over it, never in it; the player's entries come first.
    player = new Player(surface(), *this);
    surface().insertActions(copy, {player->showHereAction(), player->showAction()});
    surface().insertActions(copy, editing);
    new DotTip(surface());

    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command5);
    setTabOrder(Command5, Command3);
    Command3->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
}

void Form4::Form_Activate()
{
    asOneChange([this] {
        toolkit::Drawing &d = drawing();
        values.P1 = plot::kP1;
        m_ratio = m_calibration.Incr;
        d.beginGroup();
        const Crossing crossing = drawAxes(d, plot::kPlotAxes, m_ratio);
        values.CX = crossing.CX;
        values.CY = crossing.CY;
        d.endGroup(std::make_shared<AxesRecord>(m_ratio));
        CALCOLA();
    });
}

void Form4::CALCOLA()
{
    const plot::Constants given{toolkit::numberIn(m_constants.VALa), toolkit::numberIn(m_constants.VALb),
                                toolkit::numberIn(m_constants.VALc), toolkit::numberIn(m_constants.VALd)};
    // A tracing is one group of the drawing, described by what made it.
    toolkit::Drawing &d = drawing();
    d.beginGroup();
    std::optional<plot::TracingRecord> record = plot::CALCOLA(values, given, m_constants.Miocolor, *this, m_dots);
    d.endGroup(record ? std::make_shared<TracingGroupRecord>(m_ratio, std::move(*record)) : nullptr);
}

void Form4::Form_Deactivate()
{
    PrimaDiCambiare();
}

void Form4::PrimaDiCambiare()
{
    player->close();
}

void Form4::resizeEvent(QResizeEvent *event)
{
    PrimaDiCambiare();
    Window::resizeEvent(event);
}

void Form4::Command1_Click()
{
    PrimaDiCambiare();
    m_navigator.show(WindowName::Form3);
}

void Form4::Command2_Click()
{
    asOneChange([this] {
        drawing().clear();
        Form_Activate();
    });
}

void Form4::Command3_Click()
{
    PrimaDiCambiare();
    m_navigator.end();
}

void Form4::Command5_Click()
{
    asOneChange([this] { CALCOLA(); });
}

void Form4::CopiaImmagine()
{
    PrimaDiCambiare();
    toolkit::copyDrawing(drawing(), pictureText(drawing().model()));
}

void Form4::SalvaImmagine()
{
    PrimaDiCambiare();
    const std::vector<toolkit::FileType> types = {{text::kPngFilter, QStringLiteral("png")},
                                                  {text::kSvgFilter, QStringLiteral("svg")},
                                                  {text::kPdfFilter, QStringLiteral("pdf")}};
    const toolkit::ImageFormat formats[] = {toolkit::ImageFormat::Png, toolkit::ImageFormat::Svg,
                                            toolkit::ImageFormat::Pdf};
    const auto chosen = toolkit::askSaveFile(text::kSavePictureCaption, text::kSuggestedPicture, types);
    if (!chosen)
        return;
    const toolkit::WriteResult saved = toolkit::saveDrawing(drawing(), chosen->path, formats[chosen->type],
                                                            pictureText(drawing().model()),
                                                            toolkit::pixelAspect(surface().screen()));
    if (!saved)
        tell(text::withReason(text::pictureNotSaved(chosen->path), text::whyNotWritten(saved)));
}

void Form4::Stampa()
{
    PrimaDiCambiare();
    const toolkit::Printed printed = toolkit::printDrawing(drawing(), pictureText(drawing().model()),
                                                           toolkit::pixelAspect(surface().screen()),
                                                           text::kPrintCaption);
    if (printed == toolkit::Printed::Failed)
        tell(text::kNotPrinted);
}

void Form4::AnteprimaDiStampa()
{
    PrimaDiCambiare();
    if (!toolkit::previewDrawing(drawing(), pictureText(drawing().model()), toolkit::pixelAspect(surface().screen()),
                                 text::kPrintPreviewCaption))
        tell(text::kNotPrinted);
}

void Form4::SalvaLezione()
{
    PrimaDiCambiare();
    // A lesson that could not be opened again is not saved at all.
    const std::variant<QByteArray, lesson::Error> written = lesson::writeWithinLimits(Lezione());
    if (const auto *refused = std::get_if<lesson::Error>(&written)) {
        tell(text::withReason(text::kLessonNotSavable, text::lessonProblem(*refused)));
        return;
    }
    const auto chosen = toolkit::askSaveFile(text::kSaveLessonCaption, text::kSuggestedLesson,
                                             {{text::kLessonFilter, lesson::kSuffix}}, toolkit::Folder::Documents);
    if (!chosen)
        return;
    const toolkit::WriteResult saved = toolkit::saveFile(chosen->path, std::get<QByteArray>(written));
    if (!saved)
        tell(text::withReason(text::lessonNotSaved(chosen->path), text::whyNotWritten(saved)));
}

void Form4::ApriLezione()
{
    PrimaDiCambiare();
    const auto path = toolkit::askOpenFile(text::kOpenLessonCaption, {text::kLessonFilter, lesson::kSuffix},
                                           toolkit::Folder::Documents);
    if (!path)
        return;
    const lesson::ReadResult read = lesson::readFile(*path);
    if (const auto *refused = std::get_if<lesson::Error>(&read))
        tell(text::lessonRefused(*path, *refused));
    else
        CaricaLezione(std::get<lesson::Lesson>(read));
}

lesson::Lesson Form4::Lezione()
{
    lesson::Lesson made;
    made.ratio = m_calibration.Incr;
    made.constants = {toolkit::numberIn(m_constants.VALa), toolkit::numberIn(m_constants.VALb),
                      toolkit::numberIn(m_constants.VALc), toolkit::numberIn(m_constants.VALd)};
    made.increments = {toolkit::numberInText(Text1->text()), toolkit::numberInText(Text2->text())};
    made.counter = m_constants.Miocolor;
    made.drawing = lessonDrawing(drawing().model());
    return made;
}

void Form4::CaricaLezione(const lesson::Lesson &opened)
{
    // One step of the history: its undo gives back the drawing, the colour
    // counter and the scale, as any change's does.
    asOneChange([this, &opened] {
        // The scale in force afterwards is that of the lesson's last axes, as
        // an activation would have left it: the next tracing lands where it
        // would have landed in the program that saved it.
        const InForce inForce = showLesson(drawing(), opened);
        m_ratio = inForce.ratio;
        values.P1 = plot::kP1;
        values.CX = inForce.crossing.CX;
        values.CY = inForce.crossing.CY;
        m_calibration.ImpostaRapporto(opened.ratio);
        m_constants.ImpostaCostanti(opened.constants);
        m_constants.Miocolor = opened.counter;
        Text1->setText(toolkit::doubleToText(opened.increments[0]));
        Text2->setText(toolkit::doubleToText(opened.increments[1]));
    });
}

void Form4::asOneChange(const std::function<void()> &change)
{
    // What is shown over the drawing closes first, so that the step holds
    // the drawing itself.
    PrimaDiCambiare();
    m_history.record(change);
}

void Form4::Annulla()
{
    PrimaDiCambiare();
    m_history.undo();
}

void Form4::Ripeti()
{
    PrimaDiCambiare();
    m_history.redo();
}

void Form4::ElencoTracciati()
{
    if (m_list == nullptr) {
        m_list = new TracingList(this);
        // Undo and redo work from the list too.
        m_list->addActions({m_undo, m_redo});
        connect(m_list, &TracingList::visibilityWanted, this, [this](std::size_t entry, bool visible) {
            if (entry < drawing().model().groupCount())
                asOneChange([&] { drawing().setHidden(entry, !visible); });
        });
        connect(m_list, &TracingList::deletionWanted, this, [this](std::size_t entry) {
            if (entry < drawing().model().groupCount())
                asOneChange([&] { drawing().take(entry); });
        });
        // It goes with the plot window, and with the program's end.
        connect(this, &Window::hiddenByToolkit, m_list, &QWidget::close);
    }
    m_list->follow(drawing().model());
    m_list->showRequest();
}

void Form4::CopiaDati()
{
    const toolkit::BusyCursor busy;
    QGuiApplication::clipboard()->setText(tracingTable(drawing().model(), QLatin1Char('\t')));
}

void Form4::SalvaDati()
{
    PrimaDiCambiare();
    const auto chosen = toolkit::askSaveFile(text::kSaveDataCaption, text::kSuggestedData,
                                             {{text::kCsvFilter, QStringLiteral("csv")}}, toolkit::Folder::Documents);
    if (!chosen)
        return;
    toolkit::WriteResult saved;
    {
        const toolkit::BusyCursor busy;
        saved = toolkit::saveFile(chosen->path, tracingCsv(drawing().model()));
    }
    if (!saved)
        tell(text::withReason(text::dataNotSaved(chosen->path), text::whyNotWritten(saved)));
}

History::Setting Form4::setting() const
{
    return {m_constants.Miocolor, m_ratio};
}

void Form4::restore(const History::Setting &setting)
{
    m_constants.Miocolor = setting.Miocolor;
    // The next tracing follows the axes as they were; before the first
    // activation there were none, and the scale stays.
    if (setting.ratio == m_ratio || setting.ratio == 0)
        return;
    m_ratio = setting.ratio;
    const Crossing crossing = setScale(drawing(), plot::kPlotAxes, m_ratio);
    values.CX = crossing.CX;
    values.CY = crossing.CY;
}

void Form4::historyChanged()
{
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
    if (m_list != nullptr && m_list->isVisible())
        m_list->follow(drawing().model());
}

double Form4::LeggiText1()
{
    return readIncrement(*Text1, text::kIncrementOANotANumber);
}

double Form4::LeggiText2()
{
    return readIncrement(*Text2, text::kIncrementABNotANumber);
}

void Form4::message(plot::Message message)
{
    tell(text::of(message));
}

} // namespace windows

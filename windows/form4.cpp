#include "windows/form4.h"

#include "document/constructionshow.h"
#include "document/lessondrawing.h"
#include "document/picturetext.h"
#include "document/records.h"
#include "document/tracingdata.h"
#include "document/tracings.h"
#include "lesson/lesson.h"
#include "plot/axes.h"
#include "plot/precision.h"
#include "toolkit/accessible.h"
#include "toolkit/button.h"
#include "toolkit/drawingexport.h"
#include "toolkit/gifwriter.h"
#include "toolkit/numbers.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/dottip.h"
#include "windows/player.h"
#include "windows/plotactions.h"
#include "windows/texts.h"
#include "windows/tracinglist.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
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

// The groups of the drawing's context menu, in order.
enum MenuGroup { Drawing, Data, Files };

} // namespace

Form4::Form4(Navigator &navigator, document::SharedValues &shared)
    : Window(QStringLiteral("Form4"), QSize(10605, 6780), Opening::Maximized), m_navigator(navigator),
      m_shared(shared)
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

    // The construction player and the tooltip on the dots show what made
    // the drawing over it, never in it.
    player = new Player(surface(), *this);
    connect(player, &Player::animationWanted, this, &Form4::saveAnimation);
    new DotTip(surface());
    m_document.setBeforeChange([this] { closeOverlays(); });
    makeActions();

    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command5);
    setTabOrder(Command5, Command3);
    Command3->setFocus();

    // Leaving the window, or ending the program, closes the player first; the
    // other two buttons change the drawing, which closes it anyway.
    connect(Command1, &QPushButton::clicked, this,
            [this] { m_actions->run(PlotActions::Before::CloseOverlays, [this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this,
            [this] { m_actions->run(PlotActions::Before::CloseOverlays, [this] { Command3_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
}

void Form4::makeActions()
{
    using Before = PlotActions::Before;
    m_actions = new PlotActions(*this, surface(), [this] { closeOverlays(); });
    QUndoStack &stack = m_document.history().stack();
    m_undo = stack.createUndoAction(this, text::kUndo);
    m_redo = stack.createRedoAction(this, text::kRedo);

    // A text box claims Ctrl+C, Ctrl+Z and Ctrl+Shift+Z for its own text
    // before any of these keys.
    const PlotActions::Entry table[] = {
        {.caption = text::kShowConstructionHere,
         .keys = {QKeySequence(Qt::SHIFT | Qt::Key_F5)},
         .handler = [this] { player->openAt(m_actions->menuPlace().value_or(surface().mapFromGlobal(QCursor::pos()))); },
         .before = Before::Nothing,
         .group = Drawing,
         .offeredAt = [this](QPoint at) { return player->canOpenAt(at); }},
        {.caption = text::kShowConstruction,
         .keys = {QKeySequence(Qt::Key_F5)},
         .handler = [this] { player->openLast(); },
         .before = Before::Nothing,
         .group = Drawing,
         .enabled = [this] { return player->canOpenLast(); }},
        {.keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         .handler = [this] { undo(); },
         .group = Drawing,
         .made = m_undo},
        {.keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         .handler = [this] { redo(); },
         .group = Drawing,
         .made = m_redo},
        {.caption = text::kShowTracingList,
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_L)},
         .handler = [this] { showTracingList(); },
         .before = Before::Nothing,
         .group = Data},
        {.caption = text::kCopyData,
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         .handler = [this] { copyData(); },
         .before = Before::Nothing,
         .group = Data},
        {.caption = text::kSaveData,
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
         .handler = [this] { saveData(); },
         .group = Data},
        {.caption = text::kCopyPicture, .keys = {QKeySequence::Copy}, .handler = [this] { copyPicture(); }, .group = Files},
        {.caption = text::kSavePicture, .keys = {QKeySequence::Save}, .handler = [this] { savePicture(); }, .group = Files},
        {.caption = text::kSaveAnimation,
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
         .handler = [this] { saveAnimation(); },
         .before = Before::Nothing,
         .group = Files,
         .enabled = [this] { return player->canOpenLast(); }},
        {.caption = text::kPrint, .keys = {QKeySequence::Print}, .handler = [this] { print(); }, .group = Files},
        {.caption = text::kPrintPreview,
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
         .handler = [this] { printPreview(); },
         .group = Files},
        {.caption = text::kSaveLesson,
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .handler = [this] { saveLesson(); },
         .group = Files},
        {.caption = text::kOpenLesson,
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_O)},
         .handler = [this] { openLesson(); },
         .group = Files},
    };
    for (const PlotActions::Entry &entry : table)
        m_actions->add(entry);
    connect(&stack, &QUndoStack::indexChanged, this, &Form4::historyChanged);
    connect(&stack, &QUndoStack::cleanChanged, this, &Form4::historyChanged);
}

void Form4::Form_Activate()
{
    m_document.change(document::PlotDocument::Step::Activation, [this] {
        m_document.drawAxes(m_shared.Incr);
        followScale();
        CALCOLA();
    });
}

void Form4::CALCOLA()
{
    const plot::Constants given{toolkit::numberIn(m_shared.VALa), toolkit::numberIn(m_shared.VALb),
                                toolkit::numberIn(m_shared.VALc), toolkit::numberIn(m_shared.VALd)};
    // A tracing is one group of the drawing, described by what made it.
    toolkit::Drawing &d = drawing();
    d.beginGroup();
    std::optional<plot::TracingRecord> record = plot::CALCOLA(values, given, m_shared.Miocolor, *this, m_dots);
    d.endGroup(record ? std::make_shared<document::TracingGroupRecord>(m_document.ratio(), std::move(*record))
                      : nullptr);
}

void Form4::followScale()
{
    values.P1 = plot::kP1;
    values.CX = m_document.crossing().CX;
    values.CY = m_document.crossing().CY;
}

void Form4::Form_Deactivate()
{
    closeOverlays();
}

void Form4::closeOverlays()
{
    player->close();
}

void Form4::resizeEvent(QResizeEvent *event)
{
    closeOverlays();
    Window::resizeEvent(event);
}

void Form4::Command1_Click()
{
    m_navigator.show(WindowName::Form3);
}

void Form4::Command2_Click()
{
    m_document.change(document::PlotDocument::Step::Clear, [this] {
        drawing().clear();
        Form_Activate();
    });
}

void Form4::Command3_Click()
{
    m_navigator.end();
}

void Form4::Command5_Click()
{
    m_document.change(document::PlotDocument::Step::Tracing, [this] { CALCOLA(); });
}

void Form4::copyPicture()
{
    toolkit::copyDrawing(drawing(), document::pictureText(drawing().model()));
}

void Form4::savePicture()
{
    const std::vector<toolkit::FileType> types = {{text::kPngFilter, QStringLiteral("png")},
                                                  {text::kSvgFilter, QStringLiteral("svg")},
                                                  {text::kPdfFilter, QStringLiteral("pdf")}};
    const toolkit::ImageFormat formats[] = {toolkit::ImageFormat::Png, toolkit::ImageFormat::Svg,
                                            toolkit::ImageFormat::Pdf};
    const auto chosen = toolkit::askSaveFile(text::kSavePictureCaption, text::kSuggestedPicture, types);
    if (!chosen)
        return;
    if (!toolkit::saveDrawing(drawing(), chosen->path, formats[chosen->type],
                              document::pictureText(drawing().model()), toolkit::pixelAspect(surface().screen())))
        tell(text::pictureNotSaved(chosen->path));
}

void Form4::saveAnimation()
{
    std::optional<std::size_t> index = player->shownIndex();
    if (!index) {
        const auto last = document::lastTracing(drawing());
        if (!last)
            return;
        index = last->index;
    }
    const auto chosen = toolkit::askSaveFile(text::kSaveAnimationCaption, text::kSuggestedAnimation,
                                             {{text::kGifFilter, QStringLiteral("gif")}});
    if (!chosen)
        return;
    // The model as it is now: a change while the dialog was open is not one
    // the animation can follow.
    const toolkit::DrawingModel &model = drawing().model();
    if (*index >= model.entries().size() || document::tracingOf(*model.entries()[*index].group) == nullptr)
        return;
    const toolkit::Animation animation =
        document::constructionAnimation(model, *index, surface().size(), drawing().background(),
                                        drawing().foreground(), player->speed(), player->look(), surface().font());
    if (!toolkit::saveGif(chosen->path, animation))
        tell(text::animationNotSaved(chosen->path));
}

void Form4::print()
{
    const toolkit::Printed printed =
        toolkit::printDrawing(drawing(), document::pictureText(drawing().model()),
                              toolkit::pixelAspect(surface().screen()), text::kPrintCaption);
    if (printed == toolkit::Printed::Failed)
        tell(text::kNotPrinted);
}

void Form4::printPreview()
{
    if (!toolkit::previewDrawing(drawing(), document::pictureText(drawing().model()),
                                 toolkit::pixelAspect(surface().screen()), text::kPrintPreviewCaption))
        tell(text::kNotPrinted);
}

void Form4::saveLesson()
{
    const auto chosen = toolkit::askSaveFile(text::kSaveLessonCaption, text::kSuggestedLesson,
                                             {{text::kLessonFilter, lesson::kSuffix}}, toolkit::Folder::Documents);
    if (chosen && !lesson::writeFile(chosen->path, lesson()))
        tell(text::lessonNotSaved(chosen->path));
}

void Form4::openLesson()
{
    const auto path = toolkit::askOpenFile(text::kOpenLessonCaption, {text::kLessonFilter, lesson::kSuffix},
                                           toolkit::Folder::Documents);
    if (!path)
        return;
    const lesson::ReadResult read = lesson::readFile(*path);
    if (const auto *refused = std::get_if<lesson::Error>(&read))
        tell(text::lessonRefused(*path, *refused));
    else
        loadLesson(std::get<lesson::Lesson>(read));
}

lesson::Lesson Form4::lesson() const
{
    return m_document.lesson({toolkit::numberInText(Text1->text()), toolkit::numberInText(Text2->text())});
}

void Form4::loadLesson(const lesson::Lesson &opened)
{
    m_document.open(opened);
    followScale();
    Text1->setText(toolkit::doubleToText(opened.increments[0]));
    Text2->setText(toolkit::doubleToText(opened.increments[1]));
}

void Form4::undo()
{
    m_document.undo();
}

void Form4::redo()
{
    m_document.redo();
}

void Form4::showTracingList()
{
    if (m_list == nullptr) {
        m_list = new TracingList(this);
        // Undo and redo work from the list too.
        m_list->addActions({m_undo, m_redo});
        connect(m_list, &TracingList::visibilityWanted, this,
                [this](std::size_t entry, bool visible) { m_document.setVisible(entry, visible); });
        connect(m_list, &TracingList::deletionWanted, this,
                [this](std::size_t entry) { m_document.remove(entry); });
        // It goes with the plot window, and with the program's end.
        connect(this, &Window::hiddenByToolkit, m_list, &QWidget::close);
    }
    m_list->follow(drawing().model());
    m_list->showRequest();
}

void Form4::copyData()
{
    QGuiApplication::clipboard()->setText(document::tracingTable(drawing().model(), QLatin1Char('\t')));
}

void Form4::saveData()
{
    const auto chosen = toolkit::askSaveFile(text::kSaveDataCaption, text::kSuggestedData,
                                             {{text::kCsvFilter, QStringLiteral("csv")}}, toolkit::Folder::Documents);
    if (!chosen)
        return;
    if (!toolkit::saveFile(chosen->path, document::tracingCsv(drawing().model())))
        tell(text::dataNotSaved(chosen->path));
}

void Form4::historyChanged()
{
    // Undo and redo may have set the scale back.
    followScale();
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

/*
 * Runs the plot window: it turns the constants in the shared values and the two increment boxes
 * into tracings, and works on the resulting drawing with undo, lessons, pictures, data and helper
 * windows. CALCOLA makes the tracings and is called inside a step of m_document, by an activation,
 * by "TRACCIA" or by a family; while it runs, the plot code calls back here for the increments.
 * Moves of the document's undo stack come back through historyChanged, which brings the scale, the
 * exploration and the list up to date. The centre in values is a copy of the document's, so
 * followScale has to run after the document's scale changes and before the next tracing. An open
 * lesson is m_lessonPath together with the clean mark of that undo stack.
 */
#include "windows/form4.h"

#include "document/guidetext.h"
#include "document/constructionshow.h"
#include "document/lessondrawing.h"
#include "document/picturefile.h"
#include "document/picturetext.h"
#include "document/records.h"
#include "document/tracingdata.h"
#include "document/tracings.h"
#include "lesson/lesson.h"
#include "plot/precision.h"
#include "toolkit/accessible.h"
#include "toolkit/busycursor.h"
#include "toolkit/button.h"
#include "toolkit/drawingexport.h"
#include "toolkit/messagebox.h"
#include "toolkit/gifwriter.h"
#include "toolkit/numbers.h"
#include "toolkit/recentfiles.h"
#include "toolkit/savedialog.h"
#include "toolkit/screenratio.h"
#include "toolkit/surface.h"
#include "windows/calibratescreen.h"
#include "windows/dottip.h"
#include "windows/explorer.h"
#include "windows/guide.h"
#include "windows/player.h"
#include "windows/plotactions.h"
#include "windows/texts.h"
#include "windows/tracinglist.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSessionManager>

namespace windows {

namespace {

// An increment box: a text that is not a number is reported and replaced by
// "0", which the tracing's record notes.
double readIncrement(QLineEdit &box, const QString &complaint, bool &repaired)
{
    // The box is mended before the common return, so a text such as "abc" gives the message, then
    // "0" in the box, and 0 as the result. The flag is only ever raised here; CALCOLA lowers both
    // before a tracing.
    if (!toolkit::isNumeric(box.text())) {
        tell(complaint);
        box.setText(toolkit::intToText(0));
        repaired = true;
    }
    return toolkit::toDouble(box.text());
}

// The groups of the drawing's context menu, in order.
enum MenuGroup { Drawing, Data, Files, Help };

// The lessons last opened or saved, kept in the settings.
toolkit::RecentFiles recentLessons()
{
    // Built anew at each call: what belongTo adds and what listRecentLessons reads meet in the
    // settings, under this one key.
    return toolkit::RecentFiles(QStringLiteral("recentLessons"));
}

} // namespace

// The player is made before makeActions, whose handlers and conditions use it. The exploration,
// the list, the guide and the calibration are made at their first request instead, so their
// pointers stay null until then and are tested before use.
Form4::Form4(Navigator &navigator, document::SharedValues &shared)
    : Window(QStringLiteral("Form4"), QSize(10605, 6780), Opening::Maximized), m_navigator(navigator),
      m_shared(shared)
{
    // The surface, made for m_dots, lies under every control.
    Command3 = addButton(QStringLiteral("ESCI"), {960, 1800, 1695, 615});
    Command2 = addButton(QStringLiteral("         Cancella             gli ultimi dati  "), {3000, 720, 1695, 615});
    Command1 = addButton(QStringLiteral("RIPRENDI i dati"), {960, 720, 1695, 615});
    Frame1 = addFrame(QStringLiteral("Per  0  incremento nullo"), {360, 2880, 3855, 2055});
    // A child widget is transparent by default; without its own background the dots on the surface
    // below would show through between the frame's controls.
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
    // Handing the closing to the document spares the callers from doing it: Command2 and Command5
    // are connected below with no closing of their own.
    m_document.setBeforeChange([this] { player->close(); });
    // The player and the exploration are not shown together: this takes the exploration away when
    // the player opens, and showExplorer closes the player before the exploration comes up.
    connect(player, &Player::opened, this, [this] {
        if (m_explorer != nullptr)
            m_explorer->leave();
    });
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
    connect(Command1, &QPushButton::clicked, this, [this] {
        closeOverlays();
        Command1_Click();
    });
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [this] {
        closeOverlays();
        Command3_Click();
    });
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);

    // The desktop session ending asks, as ESCI does, before a lesson's
    // changes are lost; "Annulla" keeps the session going where it may.
    // Where the session manager lets nobody ask, nothing is written without
    // the user's word.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        // Interaction is requested only when there is something to lose, because granting it can
        // hold up the other programs of the session.
        if (!hasUnsavedChanges() || !session.allowsInteraction())
            return;
        // False means "Annulla" or a save that failed, so the end of the session is also called
        // off when the lesson could not be written.
        if (!mayLoseChanges())
            session.cancel();
        // Reached after either answer: the permission to interact taken above has to be given back
        // before other programs can ask their own questions.
        session.release();
    });
}

// Fills the table that gives the plot window its menu entries and keys. An entry marked
// Before::Nothing leaves the player open; "save animation" depends on that, since saveAnimation
// asks the player which tracing it is showing. Entries with .made bring an action or submenu that
// already exists, instead of a caption.
void Form4::makeActions()
{
    using Before = PlotActions::Before;
    // What the actions close first is the player, which hides dots of the
    // drawing; the exploration's overlay follows whatever they change.
    m_actions = new PlotActions(*this, surface(), [this] { player->close(); });
    QUndoStack &stack = m_document.history().stack();
    // Actions made by the stack enable themselves and take the name of the step from it, so
    // nothing here has to keep them current. They are kept as members because the exploration and
    // the list window are given the same two.
    m_undo = stack.createUndoAction(this, text::kUndo);
    m_redo = stack.createRedoAction(this, text::kRedo);
    m_recentMenu = new QMenu(text::kRecentLessons, this);
    connect(m_recentMenu, &QMenu::aboutToShow, this, &Form4::listRecentLessons);
    // The first filling cannot wait for aboutToShow: an empty submenu has its entry disabled, so
    // it would never open and never be filled.
    listRecentLessons();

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
        {.caption = text::kExplore,
         .keys = {QKeySequence(Qt::Key_F6)},
         .handler = [this] { showExplorer(); },
         .group = Drawing},
        {.keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         .handler = [this] { undo(); },
         .group = Drawing,
         .made = m_undo},
        {.keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         .handler = [this] { redo(); },
         .group = Drawing,
         .made = m_redo},
        {.caption = text::kCalibrateScreen,
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_K)},
         .handler = [this] { calibrateScreen(); },
         .group = Drawing},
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
        {.caption = text::kExportPicture,
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_E)},
         .handler = [this] { savePicture(); },
         .group = Files},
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
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_S)},
         .handler = [this] { saveLesson(); },
         .group = Files},
        {.caption = text::kSaveLessonAs,
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .handler = [this] { saveLessonAs(); },
         .group = Files},
        {.caption = text::kOpenLesson,
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_O)},
         .handler = [this] { openLesson(); },
         .group = Files},
        {.handler = [] {},
         .group = Files,
         .enabled = [this] { return !m_recentMenu->isEmpty(); },
         .made = m_recentMenu->menuAction()},
        {.caption = document::text::kGuide,
         .keys = {QKeySequence(Qt::Key_F1)},
         .handler = [this] { showGuide(); },
         .before = Before::Nothing,
         .group = Help},
    };
    for (const PlotActions::Entry &entry : table)
        m_actions->add(entry);
    // Two signals are needed: a save moves the clean mark without moving the index, so
    // indexChanged alone would miss it.
    connect(&stack, &QUndoStack::indexChanged, this, &Form4::historyChanged);
    connect(&stack, &QUndoStack::cleanChanged, this, &Form4::historyChanged);
}

// Axes, scale and tracing form one step. The order matters: drawAxes settles the crossing of the
// axes, followScale copies it into values, and CALCOLA plots around that centre. Nothing is
// cleared here; Command2_Click does that before it calls this.
void Form4::Form_Activate()
{
    m_document.change(document::PlotDocument::Step::Activation, [this] {
        m_document.drawAxes(m_shared.Incr);
        followScale();
        CALCOLA();
    });
}

// Makes one tracing from the shared constants and the increment boxes. The window passes itself to
// plot::CALCOLA, which reads the boxes through LeggiText1 and LeggiText2 and reports through
// message, while the dots go to m_dots. It expects values to hold the current centre and the
// caller to have opened a step of the document.
void Form4::CALCOLA()
{
    const plot::Constants given{toolkit::numberIn(m_shared.VALa), toolkit::numberIn(m_shared.VALb),
                                toolkit::numberIn(m_shared.VALc), toolkit::numberIn(m_shared.VALd)};
    // A tracing is one group of the drawing, described by what made it.
    toolkit::Drawing &d = drawing();
    d.beginGroup();
    // Cleared before the boxes are read, since readIncrement never lowers a flag; otherwise a
    // repair in one tracing would be noted in the following ones too.
    m_boxRepaired = {};
    std::optional<plot::TracingRecord> record = plot::CALCOLA(values, given, m_shared.Miocolor, *this, m_dots);
    std::shared_ptr<document::TracingGroupRecord> made;
    // With no record, made stays null and the group is closed without a description. Otherwise the
    // record is moved out, so it must not be read after the next line.
    if (record) {
        // The ratio is the document's, the one the drawing stands at, and not m_shared.Incr, which
        // the calibration window can change while this drawing exists.
        made = std::make_shared<document::TracingGroupRecord>(m_document.ratio(), std::move(*record));
        // The number is taken from the model while this group is still open, and the repair flags
        // are copied now that both boxes have been read.
        made->number = document::nextTracingNumber(d.model());
        made->boxRepaired = m_boxRepaired;
    }
    d.endGroup(std::move(made));
}

// Brings the centre used by the tracings in line with the document. It is needed wherever the
// crossing may have moved: after the axes are drawn, a lesson is loaded, the screen is
// recalibrated, or the history moves. Without it new dots would be plotted around the old centre.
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

// Both only show things over the drawing, so this changes no step and no value, and it may be
// called when neither is open.
void Form4::closeOverlays()
{
    player->close();
    if (m_explorer != nullptr)
        m_explorer->leave();
}

void Form4::resizeEvent(QResizeEvent *event)
{
    // The exploration's dots are placed anew at every paint.
    player->close();
    Window::resizeEvent(event);
}

// The window is made once and then kept, so it reopens as the same object. It leaves with the plot
// window through hiddenByToolkit.
void Form4::showExplorer()
{
    player->close();
    if (m_explorer == nullptr) {
        m_explorer = new Explorer(*this, m_shared);
        // Undo and redo work from it too.
        m_explorer->addActions({m_undo, m_redo});
        connect(this, &Window::hiddenByToolkit, m_explorer, &Explorer::leave);
    }
    m_explorer->showRequest();
}

// The six numbers come in a fixed order: 0 to 3 are VALa to VALd, 4 is the increment of OA and 5
// that of AB. The increments are written as text because the boxes are their only store, and
// CALCOLA reads them back from there. The announcement comes last, so that listeners find the
// whole set in place.
void Form4::useValues(const document::ExploredValues &explored)
{
    m_shared.VALa = explored[0];
    m_shared.VALb = explored[1];
    m_shared.VALc = explored[2];
    m_shared.VALd = explored[3];
    Text1->setText(toolkit::doubleToText(explored[4]));
    Text2->setText(toolkit::doubleToText(explored[5]));
    m_shared.announce();
}

// A single step encloses the loop, so a family of 3 traces valuesOf(0), valuesOf(1) and
// valuesOf(2) and one undo removes all three. The shared constants and the boxes are left with the
// values of the last member. No axes are drawn again.
void Form4::traceFamily(int count, const std::function<document::ExploredValues(int)> &valuesOf)
{
    m_document.change(text::familyStep(count), [&] {
        for (int i = 0; i < count; ++i) {
            useValues(valuesOf(i));
            CALCOLA();
        }
    });
}

void Form4::Command1_Click()
{
    m_navigator.show(WindowName::Form3);
}

// The surface is not left blank: the same step clears it, draws the axes and traces the present
// values. Form_Activate opens its own change inside this one.
void Form4::Command2_Click()
{
    m_document.change(document::PlotDocument::Step::Clear, [this] {
        drawing().clear();
        Form_Activate();
    });
}

void Form4::Command3_Click()
{
    if (mayLoseChanges())
        m_navigator.end();
}

// Adds a tracing over what is already there, with the axes and centre as they stand.
void Form4::Command5_Click()
{
    m_document.change(document::PlotDocument::Step::Tracing, [this] { CALCOLA(); });
}

toolkit::PictureChoice Form4::pictureChoice(document::PictureUse use) const
{
    return document::PictureChoices::remembered().forUse(use);
}

toolkit::PictureText Form4::picture(const toolkit::PictureChoice &choice)
{
    return document::pictureText(drawing().model(), choice);
}

void Form4::copyPicture()
{
    document::copyPicture(drawing(), picture(pictureChoice(document::PictureUse::Clipboard)));
}

// Asks for a file and its options, then writes the drawing as PNG, SVG or PDF. A cancelled dialog
// leaves the remembered options as they were.
void Form4::savePicture()
{
    const std::vector<toolkit::FileType> types = {{text::kPngFilter, QStringLiteral("png")},
                                                  {text::kSvgFilter, QStringLiteral("svg")},
                                                  {text::kPdfFilter, QStringLiteral("pdf")}};
    // Runs parallel to types: the dialog returns an index into that list, and the same index is
    // used here, so 1 has to be SVG in both. A new type goes into both lists at the same place.
    const std::vector<toolkit::ImageFormat> formats = {toolkit::ImageFormat::Png, toolkit::ImageFormat::Svg,
                                                       toolkit::ImageFormat::Pdf};
    document::PictureChoices choices = document::PictureChoices::remembered();
    toolkit::DialogOptions options = choices.exportOptions(formats);
    const auto chosen = toolkit::askSaveFile(text::kExportPictureCaption,
                                             proposedName(text::kSuggestedPicture, QStringLiteral("png")), types,
                                             toolkit::Folder::Pictures, workingFolder(), &options);
    if (!chosen)
        return;
    choices.takeExportOptions(options);
    // Must come before the picture is made: pictureChoice reads the remembered choices afresh and
    // would otherwise use the options from before the dialog.
    choices.remember();
    const toolkit::ImageFormat format = formats[chosen->type];
    // A PDF takes the choices made for a page, as printing does; the two other formats take those
    // for a file.
    const auto use = format == toolkit::ImageFormat::Pdf ? document::PictureUse::Page : document::PictureUse::File;
    const toolkit::WriteResult saved = document::savePicture(drawing(), chosen->path, format, picture(pictureChoice(use)));
    if (!saved)
        tell(text::withReason(text::pictureNotSaved(chosen->path), text::whyNotWritten(saved)));
}

// Saves the tracing that the player is showing, or the last one when it shows none, with the
// player's speed and look. With no tracing at all it ends silently.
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
    // The index was taken before the dialog, so its range is checked before it is used. With index
    // 2 and only two entries left, 2 >= 2 ends the save; an entry that is not a tracing ends it
    // too.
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
    const toolkit::PictureText page = picture(pictureChoice(document::PictureUse::Page));
    const toolkit::Printed printed = toolkit::printPage(
        document::picturePage(drawing(), page, toolkit::pixelAspect(surface().screen())), page, text::kPrintCaption);
    // Only a failure is reported; any other outcome needs no message.
    if (printed == toolkit::Printed::Failed)
        tell(text::kNotPrinted);
}

void Form4::printPreview()
{
    // The page's options stand over it, and the page follows them; what the
    // user leaves them at is what "Stampa…" prints next.
    document::PictureChoices choices = document::PictureChoices::remembered();
    const double aspect = toolkit::pixelAspect(surface().screen());
    // The function holds choices and aspect by reference and is meant to be called while the
    // preview is open, so both have to outlive previewDrawing.
    toolkit::PageOptions options{choices.pageOptions(), [&](const toolkit::DialogOptions &shown) {
                                     return document::picturePage(drawing(), picture(choices.pageChoice(shown)), aspect);
                                 }};
    const bool printed = toolkit::previewDrawing(drawing(), picture(choices.forUse(document::PictureUse::Page)),
                                                 aspect, text::kPrintPreviewCaption, &options);
    // A copy to compare with, so that the settings are written only when the user really changed
    // an option. This happens before the result is checked, so the options are kept even when
    // printing fails.
    const document::PictureChoices before = choices;
    choices.takePageOptions(options.shown);
    if (choices != before)
        choices.remember();
    if (!printed)
        tell(text::kNotPrinted);
}

void Form4::saveLesson()
{
    if (m_lessonPath.isEmpty())
        saveLessonAs();
    else
        writeLesson(m_lessonPath);
}

void Form4::saveLessonAs()
{
    // A lesson that could not be opened again is not offered a file at all.
    if (!lessonBytes())
        return;
    const QString name = m_lessonPath.isEmpty() ? text::datedLessonName(QDate::currentDate())
                                                : QFileInfo(m_lessonPath).fileName();
    const auto chosen = toolkit::askSaveFile(text::kSaveLessonCaption, name, {{text::kLessonFilter, lesson::kSuffix}},
                                             toolkit::Folder::Lessons, workingFolder());
    if (chosen)
        writeLesson(chosen->path);
}

// Gives the lesson's bytes, or nothing when the lesson goes beyond the limits. The user has
// already been told by then, so callers just stop.
std::optional<QByteArray> Form4::lessonBytes()
{
    std::variant<QByteArray, lesson::Error> written = lesson::writeWithinLimits(lesson());
    if (const auto *refused = std::get_if<lesson::Error>(&written)) {
        tell(text::withReason(text::kLessonNotSavable, text::lessonProblem(*refused)));
        return std::nullopt;
    }
    return std::get<QByteArray>(std::move(written));
}

// True only when the file has been written. mayLoseChanges relies on this: after a failed write
// the changes count as still unsaved and whatever would discard them does not go on.
bool Form4::writeLesson(const QString &path)
{
    const std::optional<QByteArray> bytes = lessonBytes();
    if (!bytes)
        return false;
    const toolkit::WriteResult saved = toolkit::saveFile(path, *bytes);
    if (!saved) {
        tell(text::withReason(text::lessonNotSaved(path), text::whyNotWritten(saved)));
        return false;
    }
    // Only after a successful write, because belongTo marks the present state as saved.
    belongTo(path);
    return true;
}

// The question about unsaved changes comes before the file dialog; cancelling that dialog
// afterwards leaves the drawing and its lesson open.
void Form4::openLesson()
{
    if (!mayLoseChanges())
        return;
    const auto path = toolkit::askOpenFile(text::kOpenLessonCaption, {text::kLessonFilter, lesson::kSuffix},
                                           toolkit::Folder::Lessons, workingFolder());
    if (path)
        openLessonFile(*path);
}

void Form4::openRecentLesson(const QString &path)
{
    if (mayLoseChanges())
        openLessonFile(path);
}

// Asks nothing about unsaved changes, so callers do that first. The file is read completely before
// anything is loaded, which leaves the present drawing untouched when the file is refused.
void Form4::openLessonFile(const QString &path)
{
    const lesson::ReadResult read = lesson::readFile(path);
    if (const auto *refused = std::get_if<lesson::Error>(&read))
        tell(text::lessonRefused(path, *refused));
    else
        loadLesson(std::get<lesson::Lesson>(read), path);
}

// The increments are in the order OA, AB, the same in which loadLesson puts them back into the
// boxes.
lesson::Lesson Form4::lesson() const
{
    return m_document.lesson({toolkit::numberInText(Text1->text()), toolkit::numberInText(Text2->text())});
}

void Form4::loadLesson(const lesson::Lesson &opened, const QString &path)
{
    // A screen calibrated before draws the lesson at its own ratio; one never
    // calibrated, at the lesson's.
    const std::optional<double> known = toolkit::rememberedRatio(screen());
    // With a lesson at 0.9 and a screen remembered at 0.8, the drawing is opened at 0.8. With
    // equal ratios, or none remembered, the lesson opens as it is.
    if (known && *known != opened.ratio)
        m_document.open(opened, *known);
    else
        m_document.open(opened);
    followScale();
    Text1->setText(toolkit::doubleToText(opened.increments[0]));
    Text2->setText(toolkit::doubleToText(opened.increments[1]));
    // Comes last, so that the clean mark falls on the state just opened. With an empty path the
    // previous lesson path and clean mark are not touched here.
    if (!path.isEmpty())
        belongTo(path);
}

// Ties the drawing to a file just written or opened. The path is made absolute so that it still
// leads to the file if the current directory changes, both here and in the recent list.
void Form4::belongTo(const QString &path)
{
    m_lessonPath = QFileInfo(path).absoluteFilePath();
    m_document.history().stack().setClean();
    recentLessons().add(m_lessonPath);
    listRecentLessons();
}

// A drawing that belongs to no lesson file never counts as unsaved. For one that does, the undo
// stack decides: two tracings after a save make it unsaved, and undoing both makes it saved again.
bool Form4::hasUnsavedChanges() const
{
    return !m_lessonPath.isEmpty() && !m_document.history().stack().isClean();
}

// The gate before the drawing is replaced or the program ends: true means go on. "Save" passes
// only if the write succeeds; "Cancel" leaves the switch and gives false.
bool Form4::mayLoseChanges()
{
    if (!hasUnsavedChanges())
        return true;
    closeOverlays();
    switch (toolkit::askToSave(text::kProgramTitle,
                               text::saveChangesQuestion(QFileInfo(m_lessonPath).completeBaseName()))) {
    case toolkit::MessageBox::Choice::Save:
        return writeLesson(m_lessonPath);
    case toolkit::MessageBox::Choice::Discard:
        return true;
    case toolkit::MessageBox::Choice::Cancel:
        break;
    }
    return false;
}

QString Form4::workingFolder() const
{
    return m_lessonPath.isEmpty() ? QString() : QFileInfo(m_lessonPath).absolutePath();
}

// With a lesson open, its name is kept up to the last dot: "prova.2.abc" with suffix "png" gives
// "prova.2.png". Without one, the given name is returned unchanged.
QString Form4::proposedName(const QString &otherwise, const QString &suffix) const
{
    return m_lessonPath.isEmpty() ? otherwise
                                  : QFileInfo(m_lessonPath).completeBaseName() + QLatin1Char('.') + suffix;
}

// Rebuilds the submenu from the settings at start, whenever it is about to open, and after a
// lesson is saved or opened. Rebuilding at each opening also renews the check that the files
// exist.
void Form4::listRecentLessons()
{
    m_recentMenu->clear();
    for (const QString &path : recentLessons().paths()) {
        // The path is captured by value, since the action outlives the loop.
        QAction *entry = m_recentMenu->addAction(QFileInfo(path).fileName(), this,
                                                 [this, path] { openRecentLesson(path); });
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // A lesson moved or deleted since stays in the list, greyed.
        entry->setEnabled(QFileInfo(path).isFile());
    }
    m_recentMenu->menuAction()->setEnabled(!m_recentMenu->isEmpty());
}

void Form4::calibrateScreen()
{
    if (m_calibration == nullptr) {
        m_calibration = new CalibrateScreen(this);
        // The ratio is remembered for the screen the window is on when the choice is made.
        // recalibrate has to precede followScale, which reads the new crossing; a window hidden
        // meanwhile is not activated.
        connect(m_calibration, &CalibrateScreen::chosen, this, [this](double ratio) {
            toolkit::rememberRatio(screen(), ratio);
            m_document.recalibrate(ratio);
            followScale();
            if (isVisible())
                activateWindow();
        });
        connect(this, &Window::hiddenByToolkit, m_calibration, &QWidget::close);
    }
    // A document ratio of 0 cannot serve as a starting figure, so the shared ratio is shown
    // instead.
    m_calibration->showAt(m_document.ratio() != 0 ? m_document.ratio() : m_shared.Incr);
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
        // Beside the designed controls, not over them.
        const auto onScreen = [](const QWidget *control) {
            return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        };
        // The union of the four rectangles, in screen coordinates because the controls have
        // different parents and the list is a separate window. It is set once, when the list is
        // made.
        m_list->placeBeside(onScreen(Command1) | onScreen(Command2) | onScreen(Command3) | onScreen(Frame1));
    }
    // Needed at every request: historyChanged skips a hidden list, so its rows may be out of date.
    m_list->follow(drawing().model());
    m_list->showRequest();
}

void Form4::showGuide()
{
    if (m_guide == nullptr) {
        m_guide = new Guide(this);
        connect(this, &Window::hiddenByToolkit, m_guide, &QWidget::close);
    }
    m_guide->showRequest();
}

void Form4::copyData()
{
    const toolkit::BusyCursor busy;
    // Plain text in UTF-8 as the table is made: a large table is not turned
    // into a string first (bench/table.cpp).
    auto *text = new QMimeData;
    // Tabs separate the columns, so that a spreadsheet can split the pasted text into cells.
    text->setData(QStringLiteral("text/plain"), document::tracingTableUtf8(drawing().model(), QLatin1Char('\t')));
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(text);
}

void Form4::saveData()
{
    const auto chosen = toolkit::askSaveFile(text::kSaveDataCaption,
                                             proposedName(text::kSuggestedData, QStringLiteral("csv")),
                                             {{text::kCsvFilter, QStringLiteral("csv")}}, toolkit::Folder::Data,
                                             workingFolder());
    if (!chosen)
        return;
    // Declared outside the block so that the busy cursor is gone before a failure message appears,
    // while the result is still at hand.
    toolkit::WriteResult saved;
    {
        const toolkit::BusyCursor busy;
        saved = toolkit::saveFile(chosen->path, document::tracingCsv(drawing().model()));
    }
    if (!saved)
        tell(text::withReason(text::dataNotSaved(chosen->path), text::whyNotWritten(saved)));
}

// Runs after each move of the undo stack or its clean mark. The scale is set first, so the windows
// that follow find values already in line with the document; a hidden list is left for
// showTracingList to refresh.
void Form4::historyChanged()
{
    // Undo and redo may have set the scale back.
    followScale();
    if (m_explorer != nullptr)
        m_explorer->follow();
    if (m_list != nullptr && m_list->isVisible())
        m_list->follow(drawing().model());
}

// Called back during a tracing. Flag 0 belongs to OA and flag 1, below, to AB, the order in which
// the tracing's record receives them.
double Form4::LeggiText1()
{
    return readIncrement(*Text1, text::kIncrementOANotANumber, m_boxRepaired[0]);
}

double Form4::LeggiText2()
{
    return readIncrement(*Text2, text::kIncrementABNotANumber, m_boxRepaired[1]);
}

// The plot code passes only a message code; the wording and the dialog stay on this side.
void Form4::message(plot::Message message)
{
    tell(text::of(message));
}

} // namespace windows

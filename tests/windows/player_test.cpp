// The plot window's construction player: what it shows over the drawing at a
// step, the dots it hides and gives back, the keys of its bar, its pace, the
// drawing exactly as it was after every way of closing it, and nothing of the
// windows changed; and the tooltip on a dot.

#include "windows/player.h"

#include "plot/construction.h"
#include "toolkit/button.h"
#include "toolkit/palette.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/dottip.h"
#include "windows/texts.h"
#include "document/records.h"
#include "document/tracings.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QCheckBox>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::processEvents;
using windows::WindowName;

// What the drawing was at the moment the player's bar went away.
class CloseWatcher final : public QObject {
public:
    CloseWatcher(QWidget &bar, windows::Form4 &form) : m_form(form) { bar.installEventFilter(this); }

    bool closed = false;
    QImage image;
    bool overlayGone = false;
    std::size_t items = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !closed) {
            closed = true;
            image = m_form.drawing().image().copy();
            overlayGone = m_form.surface().overlay().isEmpty();
            items = m_form.drawing().itemCount();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    windows::Form4 &m_form;
};

using testing_support::PaintRecorder;

QColor colour(int paletteIndex) { return toolkit::paletteColor(paletteIndex); }

class PlayerTest : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        testing_support::acceptDefaultConstants(program());
    }

    void TearDown() override
    {
        toolkit::SaveDialog::replace(nullptr);
        WindowTest::TearDown();
    }

    // The plot window's first opening, with these increments in its boxes.
    windows::Form4 &open(const QString &V1 = QStringLiteral("0"), const QString &V2 = QStringLiteral("0"))
    {
        windows::Form4 &form = program().form4();
        form.Text1->setText(V1);
        form.Text2->setText(V2);
        // The player's clock stands still unless a test moves it: a slow
        // machine must not move the player on between two checks.
        form.player->setClock([this] { return now; });
        showAndSettle(WindowName::Form4);
        return form;
    }

    // A program of its own for each row of a table whose rows may end it.
    void restart()
    {
        TearDown();
        SetUp();
    }

    windows::Form4 &form() { return program().form4(); }
    windows::Player &player() { return *form().player; }
    toolkit::Drawing &drawing() { return form().drawing(); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &form(), key, modifiers);
        processEvents();
    }

    // F5, then a pause at a step.
    void pauseAt(int ALFA)
    {
        press(Qt::Key_F5);
        ASSERT_TRUE(player().isOpen());
        player().goTo(ALFA);
        processEvents();
    }

    // What the surface shows, the player's overlay included.
    QImage screen() { return form().surface().grab().toImage(); }

    // A logical pixel of a point of the curves.
    QPoint pixelOf(const plot::TracingSetup &setup, plot::Point point)
    {
        const plot::Point at = plot::onSurface(setup, point);
        const QPointF p = drawing().toPixels(static_cast<float>(at.x), static_cast<float>(at.y));
        return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
    }

    qint64 now = 0;

    // The last tracing's record, as the drawing keeps it.
    const plot::TracingRecord &lastRecord()
    {
        const auto last = document::lastTracing(drawing());
        EXPECT_TRUE(last);
        return last->record->tracing;
    }
};

TEST_F(PlayerTest, F5PlaysTheLastTracingFromItsFirstStepWithTheFocusInTheBar)
{
    open();
    click(form().Command5); // a second tracing, in the colours 2 and 3
    form().Text2->setFocus();
    press(Qt::Key_F5);
    ASSERT_TRUE(player().isOpen());
    EXPECT_TRUE(player().isPlaying());
    EXPECT_EQ(player().step(), 0);
    EXPECT_EQ(player().lastStep(), 90);
    EXPECT_EQ(QApplication::focusWidget(), player().playButton);
    EXPECT_EQ(player().playButton->text(), QStringLiteral("Pausa"));

    // The bar lies over the lower left of the drawing.
    const QRect bar = player().bar->geometry();
    EXPECT_TRUE(player().bar->isVisible());
    EXPECT_LT(bar.left(), 20);
    EXPECT_GT(bar.bottom(), form().height() - 20);
    EXPECT_LT(bar.width(), form().width() / 2);

    // The chain is in the last tracing's colours.
    const toolkit::Overlay &overlay = form().surface().overlay();
    ASSERT_FALSE(overlay.lines().empty());
    EXPECT_EQ(QColor::fromRgb(overlay.lines().back().colour), colour(3));
}

TEST_F(PlayerTest, WithoutATracingF5DoesNothingAndTheEntryIsGreyed)
{
    program().shared().VALc = QString(); // the activation draws the axes alone
    open();
    ASSERT_FALSE(document::lastTracing(drawing()));
    press(Qt::Key_F5);
    EXPECT_FALSE(player().isOpen());
    EXPECT_EQ(player().bar, nullptr); // nothing was even made

    QAction *entry = nullptr;
    bool greyed = false;
    testing_support::rightClickDrawing(
        form(),
        [&entry, &greyed](QMenu &menu) {
            for (QAction *action : menu.actions()) {
                if (action->text() == windows::text::kShowConstruction) {
                    entry = action;
                    greyed = !action->isEnabled();
                }
            }
        },
        QPoint(1500, 900));
    EXPECT_TRUE(greyed);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled()); // F5 is still heard
}

TEST_F(PlayerTest, AtAPausedStepTheChainEndsWhereTheStepFunctionPutsItInTheTracingsColours)
{
    open(QStringLiteral("1"), QStringLiteral("2"));
    pauseAt(30);
    ASSERT_FALSE(player().isPlaying());
    const plot::TracingRecord &record = lastRecord();
    const plot::TracingSetup setup = record.setup();
    const plot::Step step = plot::tracingStep(setup, 30, 1, 2);
    const auto chain = plot::chainOf(step);
    ASSERT_TRUE(chain);
    const QImage shown = screen();
    const QImage image = drawing().image();
    const auto along = [&](plot::Point from, plot::Point to, double pixels) {
        // A point the given number of pixels from `from` towards `to`.
        const QPoint a = pixelOf(setup, from);
        const QPoint b = pixelOf(setup, to);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const double t = pixels / length;
        const plot::Point p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        return pixelOf(setup, p);
    };
    const plot::Point origin;

    // The first link from the origin to the joint in the colour of points 1
    // and 2, the second from the joint to E in the colour of E.
    EXPECT_EQ(shown.pixelColor(along(origin, chain->joint, 20)), colour(1));
    EXPECT_EQ(shown.pixelColor(along(chain->joint, origin, 5)), colour(1));
    EXPECT_EQ(shown.pixelColor(along(chain->joint, chain->E, 5)), colour(2));
    EXPECT_EQ(shown.pixelColor(along(chain->E, chain->joint, 5)), colour(2));
    // Nothing of it goes on beyond E.
    const QPoint beyond = along(chain->E, chain->joint, -6);
    EXPECT_EQ(shown.pixelColor(beyond), image.pixelColor(beyond));
    // The step's points on OA and on AB are ringed in the tracing's colour.
    for (const plot::Point point : {chain->onOA, chain->onAB}) {
        const QPoint centre = pixelOf(setup, point);
        EXPECT_EQ(shown.pixelColor(centre + QPoint(6, 0)), colour(1));
        EXPECT_EQ(shown.pixelColor(centre + QPoint(0, -6)), colour(1));
    }
    // OA, where its dots are not yet shown, is a thin grey line.
    const plot::Segments segments = plot::segmentsOf(setup);
    bool grey = false;
    const QPoint onOA = pixelOf(setup, {segments.A.x * 0.8, segments.A.y * 0.8});
    for (int dx = -1; dx <= 1; ++dx)
        grey = grey || shown.pixelColor(onOA + QPoint(dx, 0)) == QColor(0x90, 0x90, 0x90);
    EXPECT_TRUE(grey);
    // The drawing itself holds none of it.
    EXPECT_EQ(image.pixelColor(along(origin, chain->joint, 20)), image.pixelColor(0, image.height() - 1));
    EXPECT_EQ(form().surface().overlay().label().text, QStringLiteral("ALFA = 30°   E: x = 89,54   y = -2,37"));
}

TEST_F(PlayerTest, TheLaterStepsDotsAreHiddenAndAppearAsTheChainReachesThem)
{
    open(QStringLiteral("1"), QStringLiteral("2"));
    const QImage whole = drawing().image().copy();
    pauseAt(30);
    const toolkit::DrawingModel::Entry &entry = drawing().model().entries().back();
    const toolkit::UserSize size = entry.group->userSize();
    // Whether each dot of the tracing shows where no dot of a step shown lies over it.
    const auto check = [&](int upTo) {
        for (const toolkit::Dot &dot : entry.group->dots()) {
            const QPointF p = drawing().toPixels(dot.x, dot.y);
            const QPoint pixel(static_cast<int>(p.x()), static_cast<int>(p.y()));
            const auto top = drawing().dotAt(pixel);
            const QColor seen = drawing().image().pixelColor(pixel);
            if (plot::stepOf(dot.label) > upTo) {
                // Hidden: unless a shown dot covers its place, no tracing colour is there.
                if (!top) {
                    ASSERT_TRUE(seen != colour(1) && seen != colour(2)) << plot::stepOf(dot.label);
                }
            } else if (top && drawing().model().entries()[top->index].group == entry.group
                       && top->dot < entry.group->dots().size()
                       && &entry.group->dots()[top->dot] == &dot) {
                ASSERT_EQ(seen, colour(dot.colour)) << plot::stepOf(dot.label);
            }
        }
    };
    ASSERT_EQ(size.width, 500.0F);
    check(30);
    player().stepBy(1);
    check(31);
    player().goTo(60);
    check(60);
    // At the last step the drawing is whole again, while the player is still open.
    press(Qt::Key_End);
    EXPECT_EQ(player().step(), 90);
    EXPECT_TRUE(player().isOpen());
    EXPECT_EQ(drawing().image(), whole);
}

TEST_F(PlayerTest, OneStepRepaintsOnlyWhatTheChainAndTheDotsItRevealsChanged)
{
    open(QStringLiteral("1"), QStringLiteral("2"));
    pauseAt(30);
    const QImage before = screen();
    PaintRecorder recorder;
    form().surface().installEventFilter(&recorder);
    player().stepBy(1);
    processEvents();
    form().surface().removeEventFilter(&recorder);
    const QImage after = screen();

    EXPECT_GT(testing_support::changedPixelsWithin(before, after, recorder.painted), 100);
    EXPECT_LT(testing_support::areaOf(recorder.painted), static_cast<std::int64_t>(after.width()) * after.height() / 20);
}

TEST_F(PlayerTest, EveryWayOfClosingItLeavesTheDrawingAsItWasPixelForPixel)
{
    testing_support::ScriptedDialogs dialog; // the user cancels each
    QGuiApplication::clipboard()->clear();
    using Action = std::function<void()>;
    const struct {
        const char *tag;
        Action close;
        bool drawingStays; // the action itself draws nothing and runs no set-up
    } rows[] = {
        {.tag = "Chiudi", .close = [this] { click(player().closeButton); }, .drawingStays = true},
        {.tag = "Esc", .close = [this] { press(Qt::Key_Escape); }, .drawingStays = true},
        {.tag = "Traccia", .close = [this] { click(form().Command5); }, .drawingStays = false},
        {.tag = "Cancella", .close = [this] { click(form().Command2); }, .drawingStays = false},
        {.tag = "Riprendi", .close = [this] { click(form().Command1); }, .drawingStays = true},
        {.tag = "Esci", .close = [this] { click(form().Command3); }, .drawingStays = true},
        {.tag = "SwitchToAnotherWindow",
         .close = [this] { showAndSettle(WindowName::Form3); },
         .drawingStays = true},
        {.tag = "Resize", .close = [this] { form().resize(1200, 700); processEvents(); },
         .drawingStays = false}, // the image takes the new size
        {.tag = "Copy", .close = [this] { press(Qt::Key_C, Qt::ControlModifier); },
         .drawingStays = true},
        {.tag = "Save", .close = [this] { press(Qt::Key_S, Qt::ControlModifier); },
         .drawingStays = true},
        {.tag = "Print", .close = [this] { press(Qt::Key_P, Qt::ControlModifier); }, .drawingStays = true},
        {.tag = "Preview", .close = [this] { press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); },
         .drawingStays = true},
        {.tag = "SaveLesson", .close = [this] { press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); },
         .drawingStays = true},
        {.tag = "OpenLesson", .close = [this] { press(Qt::Key_O, Qt::ControlModifier); }, .drawingStays = true},
        {.tag = "Undo", .close = [this] { press(Qt::Key_Z, Qt::ControlModifier); }, .drawingStays = false},
        {.tag = "SaveData", .close = [this] { press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); },
         .drawingStays = true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        restart();
        toolkit::SaveDialog::replace(&dialog);
        open(QStringLiteral("1"), QStringLiteral("2"));
        const QImage before = drawing().image().copy();
        const std::size_t items = drawing().itemCount();
        const double ratio = program().shared().Incr;
        pauseAt(20);
        ASSERT_NE(drawing().image(), before); // the later dots are hidden
        CloseWatcher watcher(*player().bar, form());

        row.close();
        EXPECT_FALSE(player().isOpen());
        ASSERT_TRUE(watcher.closed);
        // Closed first, before anything else changed the drawing.
        EXPECT_EQ(watcher.image, before);
        EXPECT_TRUE(watcher.overlayGone);
        EXPECT_EQ(watcher.items, items);
        EXPECT_TRUE(form().surface().overlay().isEmpty());
        EXPECT_FALSE(player().bar->isAncestorOf(QApplication::focusWidget()));
        if (row.drawingStays) {
            EXPECT_EQ(drawing().image(), before);
            EXPECT_EQ(drawing().itemCount(), items);
            EXPECT_EQ(program().shared().Incr, ratio); // no set-up ran
        }
    }
    EXPECT_EQ(dialog.asked.size(), 6U); // saving, printing, the preview, saving and opening a lesson, saving the data
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(PlayerTest, TheBarsKeysPlayPauseStepAndCloseAndSpaceNeverEnds)
{
    open();
    form().Text1->setFocus();
    press(Qt::Key_F5);
    ASSERT_TRUE(player().isPlaying());
    press(Qt::Key_Space);
    EXPECT_FALSE(player().isPlaying());
    EXPECT_EQ(player().playButton->text(), QStringLiteral("Riproduci"));
    press(Qt::Key_Space);
    EXPECT_TRUE(player().isPlaying());

    const struct {
        const char *tag;
        Qt::Key key;
        int step;
    } steps[] = {
        {.tag = "End", .key = Qt::Key_End, .step = 90},
        {.tag = "Left", .key = Qt::Key_Left, .step = 89},
        {.tag = "Home", .key = Qt::Key_Home, .step = 0},
        {.tag = "LeftAtTheFirst", .key = Qt::Key_Left, .step = 0},
        {.tag = "Right", .key = Qt::Key_Right, .step = 1},
    };
    for (const auto &row : steps) {
        SCOPED_TRACE(row.tag);
        press(row.key);
        EXPECT_EQ(player().step(), row.step);
        EXPECT_FALSE(player().isPlaying()); // stepping pauses
        EXPECT_EQ(player().stepSlider->value(), row.step);
    }

    // Tab goes round the bar and never out of it.
    const std::vector<QWidget *> round = {player().backButton, player().forwardButton, player().stepSlider,
                                          player().stepBox,    player().speedBox,      player().largeBox,
                                          player().formulaBox, player().saveButton,    player().moveButton,
                                          player().closeButton, player().playButton};
    for (QWidget *next : round) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), player().closeButton);

    // Space, Return and any other key on any control of the bar: no button of
    // the window hears them, "ESCI" above all.
    const std::int16_t counter = program().shared().Miocolor;
    for (QWidget *control : round) {
        control->setFocus();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_A, Qt::Key_Up, Qt::Key_PageDown})
            press(key);
        EXPECT_TRUE(player().isOpen()) << control->metaObject()->className();
    }
    EXPECT_FALSE(program().endRequested());
    EXPECT_EQ(program().shared().Miocolor, counter); // "TRACCIA" was not pressed
    EXPECT_EQ(program().current(), &form());

    // Esc closes it and gives the focus back to the box that had it.
    player().playButton->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(player().isOpen());
    EXPECT_EQ(QApplication::focusWidget(), form().Text1);
}

TEST_F(PlayerTest, ThePaceFollowsTheClockSkippingWhatIsLateAndStopsPausedAtTheEnd)
{
    open();
    now = 1000;
    pauseAt(0);
    EXPECT_EQ(player().speed(), 15);
    press(Qt::Key_Space);
    ASSERT_TRUE(player().isPlaying());

    // A beat that comes before the next step is due shows nothing new.
    now += 60;
    player().beat();
    EXPECT_EQ(player().step(), 0);
    // A late beat, a second later: the step that is due, not the next one.
    now += 940;
    player().beat();
    EXPECT_EQ(player().step(), 15);
    // A new speed counts from where the player is.
    player().speedBox->setValue(60);
    now += 500;
    player().beat();
    EXPECT_EQ(player().step(), 45);
    EXPECT_TRUE(player().isPlaying());
    // Long past the end: the last step, paused.
    now += 60000;
    player().beat();
    EXPECT_EQ(player().step(), 90);
    EXPECT_FALSE(player().isPlaying());
    // Playing again from the end starts from the first step.
    press(Qt::Key_Space);
    EXPECT_EQ(player().step(), 0);
    EXPECT_TRUE(player().isPlaying());
}

TEST_F(PlayerTest, NoValueOfAnyWindowChangesAndNothingIsSaid)
{
    open(QStringLiteral("1,5"), QStringLiteral("-2"));
    const plot::TracingState values = form().values;
    const std::int16_t counter = program().shared().Miocolor;
    const double ratio = program().shared().Incr;
    const std::size_t items = drawing().itemCount();
    // The boxes say otherwise now: the player keeps to the recorded increments.
    form().Text1->setText(QStringLiteral("abc"));
    messages().texts.clear();

    press(Qt::Key_F5);
    for (int beats = 0; beats < 100 && player().isPlaying(); ++beats) {
        now += 100;
        player().beat();
    }
    EXPECT_EQ(player().step(), 90);
    player().goTo(45);
    EXPECT_EQ(form().surface().overlay().label().text.left(12), QStringLiteral("ALFA = 45°  "));
    const plot::Step expected = plot::tracingStep(lastRecord().setup(), 45, 1.5, -2);
    EXPECT_EQ(form().surface().overlay().lines().back().x2, plot::onSurface(lastRecord().setup(), {expected.XE, 0}).x);
    press(Qt::Key_Escape);

    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(form().Text1->text(), QStringLiteral("abc"));
    EXPECT_EQ(form().Text2->text(), QStringLiteral("-2"));
    EXPECT_EQ(program().shared().Miocolor, counter);
    EXPECT_EQ(program().shared().Incr, ratio);
    EXPECT_EQ(drawing().itemCount(), items);
    EXPECT_EQ(form().values.V1e, values.V1e);
    EXPECT_EQ(form().values.V2e, values.V2e);
    EXPECT_EQ(form().values.A2, values.A2);
    EXPECT_EQ(form().values.XE, values.XE);
    EXPECT_EQ(form().values.YE, values.YE);
    EXPECT_EQ(form().values.X1, values.X1);
    EXPECT_EQ(form().values.X2, values.X2);
    EXPECT_EQ(toolkit::numberIn(program().shared().VALa), 86.0);
    EXPECT_EQ(toolkit::numberIn(program().shared().VALd), -27.0);
    EXPECT_EQ(program().current(), &form());
}

TEST_F(PlayerTest, TheLabelSaysWhatLeftTheFieldAndATracingThatStoppedEndsThere)
{
    const struct {
        const char *tag;
        std::array<double, 4> constants;
        const char *V1;
        int ALFA;
        int last;
        const char *label;
    } rows[] = {
        {.tag = "EDrawn", .constants = {86, 55, 112, -27}, .V1 = "0", .ALFA = 30, .last = 90,
         .label = "ALFA = 30°   E: x = 74,56   y = 9,80"},
        {.tag = "EOutside", .constants = {200, 180, 470, 0}, .V1 = "0", .ALFA = 75, .last = 90,
         .label = "ALFA = 75°   E fuori campo"},
        {.tag = "PointOnABOutside", .constants = {200, 180, 470, 0}, .V1 = "0", .ALFA = 79, .last = 90,
         .label = "ALFA = 79°   punto su AB fuori campo"},
        {.tag = "PointOnOAOutside", .constants = {300, 0, 50, 90}, .V1 = "0", .ALFA = 61, .last = 90,
         .label = "ALFA = 61°   punto su OA fuori campo"},
        {.tag = "Stopped", .constants = {86, 55, 112, -27}, .V1 = "400", .ALFA = 90, .last = 82,
         .label = "ALFA = 82°   Incremento OA troppo grande"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        restart();
        program().shared().VALa = row.constants[0];
        program().shared().VALb = row.constants[1];
        program().shared().VALc = row.constants[2];
        program().shared().VALd = row.constants[3];
        open(QString::fromUtf8(row.V1));
        messages().texts.clear();
        pauseAt(row.ALFA);
        EXPECT_EQ(player().lastStep(), row.last);
        EXPECT_EQ(form().surface().overlay().label().text, QString::fromUtf8(row.label));
        // Painting a chain that runs off the drawing is safe; nothing is said.
        (void)screen();
        EXPECT_TRUE(messages().texts.isEmpty());
    }
}

TEST_F(PlayerTest, ARightClickOnADotOpensItsTracingAtItsStepPaused)
{
    open(); // the tracing of the increments 0, in the colours 1 and 2
    form().Text1->setText(QStringLiteral("1"));
    form().Text2->setText(QStringLiteral("2"));
    click(form().Command5); // then the increments 1 and 2, in 2 and 3
    const plot::TracingSetup setup = lastRecord().setup();
    const QPoint spot = pixelOf(setup, {74.5602, 9.8001}); // the first tracing's E at ALFA 30
    const auto dot = document::tracingDotAt(drawing(), spot);
    ASSERT_TRUE(dot);
    ASSERT_EQ(dot->number, 1);

    QStringList offered;
    testing_support::rightClickDrawing(
        form(),
        [&offered](QMenu &menu) {
            for (QAction *action : menu.actions())
                offered << action->text() + QLatin1Char('\t') + action->shortcut().toString();
            menu.actions().constFirst()->trigger();
        },
        spot);
    EXPECT_EQ(offered.value(0), QStringLiteral("Mostra la costruzione da qui\tShift+F5"));
    EXPECT_EQ(offered.value(1), QStringLiteral("Mostra la costruzione\tF5"));
    ASSERT_TRUE(player().isOpen());
    EXPECT_FALSE(player().isPlaying());
    EXPECT_EQ(player().step(), 30);
    EXPECT_EQ(form().focusWidget(), player().playButton); // the window's focus, once the menu is gone
    EXPECT_EQ(QColor::fromRgb(form().surface().overlay().lines().back().colour), colour(2));
    // The second tracing is drawn whole over it.
    EXPECT_EQ(drawing().model().entries().back().shownDots, toolkit::kAllDots);
}

TEST_F(PlayerTest, RestingTheMouseOnADotTellsWhatItIs)
{
    open();
    const plot::TracingSetup setup = lastRecord().setup();
    const struct {
        const char *tag;
        plot::Point point;
        const char *text;
    } rows[] = {
        {.tag = "EndE", .point = {74.5602, 9.8001},
         .text = "Tracciato 1, colori 1 (blu scuro) e 2 (verde scuro)\nestremo E, ALFA = 30°\n"
                 "x = 74,56   y = 9,80\nOA = 86   angolo di OA = 55°\nAB = 112   angolo di AB = -27°\n"
                 "incremento OA = 0   incremento AB = 0"},
        {.tag = "OnOA", .point = {24.6638, 35.2235},
         .text = "Tracciato 1, colori 1 (blu scuro) e 2 (verde scuro)\npunto su OA, ALFA = 30°\n"
                 "x = 24,66   y = 35,22\nOA = 86   angolo di OA = 55°\nAB = 112   angolo di AB = -27°\n"
                 "incremento OA = 0   incremento AB = 0"},
        {.tag = "OnAB", .point = {99.2239, 45.0236},
         .text = "Tracciato 1, colori 1 (blu scuro) e 2 (verde scuro)\npunto su AB, ALFA = 30°\n"
                 "x = 99,22   y = 45,02\nOA = 86   angolo di OA = 55°\nAB = 112   angolo di AB = -27°\n"
                 "incremento OA = 0   incremento AB = 0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        const QPoint spot = pixelOf(setup, row.point);
        QHelpEvent help(QEvent::ToolTip, spot, form().surface().mapToGlobal(spot));
        QApplication::sendEvent(&form().surface(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(row.text)) << QToolTip::text().toStdString();
        QToolTip::hideText();
    }
    // Away from the dots, and on the axes, there is nothing to tell.
    EXPECT_FALSE(document::tracingDotAt(drawing(), {1800, 100}));
    EXPECT_FALSE(document::tracingDotAt(drawing(), pixelOf(setup, {-100, 0})));
}

} // namespace

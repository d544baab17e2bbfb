// The plot window's exploration ("Esplora…", F6): the dots it shows over the
// drawing are those of the tracing its values would make, pixel for pixel;
// each change of a value moves them; "Traccia" and "Famiglia…" trace as the
// constants window and "TRACCIA" would; its sweep follows the clock; closing
// it leaves the drawing and every value as they were; it never shows a
// message box while only exploring and is no switch of windows.

#include "windows/explorer.h"

#include "document/exploration.h"
#include "document/records.h"
#include "document/tracings.h"
#include "plot/precision.h"
#include "toolkit/button.h"
#include "toolkit/numberbox.h"
#include "toolkit/numbers.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "gifreader.h"
#include "windowtest.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/player.h"
#include "windows/texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <vector>

namespace {

using document::Explored;
using testing_support::click;
using testing_support::messages;
using testing_support::processEvents;
using testing_support::retype;
using windows::WindowName;

// The dots a tracing draws, as the drawing would hold them.
class DotList final : public plot::PointSink {
public:
    void setPenWidth(int pixels) override { m_pen = pixels; }
    void point(float x, float y, int paletteIndex, std::uint16_t /*label*/) override
    {
        dots.push_back({x, y, static_cast<std::uint8_t>(paletteIndex), m_pen});
    }
    std::vector<toolkit::Overlay::Dot> dots;

private:
    int m_pen = 1;
};

// Increments as the boxes would give them, and no words.
class Boxes final : public plot::TracingHost {
public:
    Boxes(double V1e, double V2e) : m_V1e(V1e), m_V2e(V2e) {}
    double LeggiText1() override { return m_V1e; }
    double LeggiText2() override { return m_V2e; }
    void message(plot::Message /*message*/) override {}

private:
    double m_V1e;
    double m_V2e;
};

// What CALCOLA itself draws with these values after the counter.
std::vector<toolkit::Overlay::Dot> dotsOfCALCOLA(const document::ExploredValues &v, float CX, float CY,
                                                  std::int16_t Miocolor)
{
    plot::TracingState state;
    state.P1 = plot::kP1;
    state.CX = CX;
    state.CY = CY;
    Boxes boxes(v[4], v[5]);
    DotList dots;
    plot::CALCOLA(state, {v[0], v[1], v[2], v[3]}, Miocolor, boxes, dots);
    return dots.dots;
}

// Everything a user could see changed by the exploration.
struct Everything {
    QImage drawing;
    std::int16_t Miocolor;
    double Incr;
    std::vector<toolkit::NumberOrText> constants;
    QStringList boxes;
    int steps;
    int index;
    std::size_t items;
    bool operator==(const Everything &) const = default;
};

class ExplorerTest : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        testing_support::acceptDefaultConstants(program());
    }

    windows::Form4 &open()
    {
        showAndSettle(WindowName::Form4);
        return form();
    }
    windows::Form4 &form() { return program().form4(); }
    windows::Explorer &explorer() { return *form().explorer(); }

    // F6 on the plot window.
    windows::Explorer &explore()
    {
        QTest::keyClick(&form(), Qt::Key_F6);
        processEvents();
        EXPECT_NE(form().explorer(), nullptr);
        explorer().setClock([this] { return now; });
        return explorer();
    }

    void press(QWidget *widget, Qt::Key key)
    {
        widget->setFocus();
        QTest::keyClick(widget, key);
        processEvents();
    }

    Everything everything()
    {
        document::SharedValues &s = program().shared();
        windows::Form3 &f3 = program().form3();
        return {form().drawing().image().copy(),
                s.Miocolor,
                s.Incr,
                {s.VALa, s.VALb, s.VALc, s.VALd},
                {f3.Text1->text(), f3.Text2->text(), f3.Text3->text(), f3.Text4->text(), form().Text1->text(),
                 form().Text2->text()},
                form().history().stack().count(),
                form().history().stack().index(),
                form().drawing().itemCount()};
    }

    // The tracings of the drawing, as their records say.
    std::vector<plot::TracingRecord> records()
    {
        std::vector<plot::TracingRecord> made;
        for (const document::NumberedTracing &t : document::tracingsOf(form().drawing().model()))
            made.push_back(t.record->tracing);
        return made;
    }

    // The shown values and the dots over the drawing agree with CALCOLA.
    void expectOverlayOfCALCOLA()
    {
        const std::vector<toolkit::Overlay::Dot> wanted =
            dotsOfCALCOLA(explorer().values(), form().values.CX, form().values.CY, program().shared().Miocolor);
        EXPECT_EQ(form().surface().overlay().dots(), wanted);
        EXPECT_FALSE(wanted.empty());
    }

    qint64 now = 0;
};

TEST_F(ExplorerTest, F6OpensBesideTheControlsWithTheValuesInForceAndTheOverlayOfTheNextTracing)
{
    windows::Form4 &plot = open();
    plot.Text1->setText(QStringLiteral("1,5"));
    plot.Text2->setText(QStringLiteral("lettere")); // refused: explored as 0
    const Everything before = everything();
    windows::Explorer &e = explore();
    ASSERT_TRUE(e.isVisible());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Esplora"));
    EXPECT_FALSE(e.isModal());
    EXPECT_EQ(e.values(), (document::ExploredValues{86, 55, 112, -27, 1.5, 0}));

    // Named as the issue of the design asks, with its ranges.
    const QStringList names = {QStringLiteral("OA"),           QStringLiteral("Angolo di OA"),
                               QStringLiteral("AB"),           QStringLiteral("Angolo di AB"),
                               QStringLiteral("Incremento OA"), QStringLiteral("Incremento AB")};
    const int ends[][2] = {{0, 1000}, {-360, 360}, {0, 1000}, {-360, 360}, {-20, 20}, {-20, 20}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(e.sliders[i]->accessibleName(), names[static_cast<qsizetype>(i)]);
        EXPECT_EQ(e.boxes[i]->accessibleName(), names[static_cast<qsizetype>(i)]);
        EXPECT_EQ(e.sliders[i]->minimum(), ends[i][0]);
        EXPECT_EQ(e.sliders[i]->maximum(), ends[i][1]);
    }
    EXPECT_EQ(e.boxes[4]->text(), QStringLiteral("1,5"));

    // Beside the controls: not over the frame of increments, nor right of
    // the axes' crossing where the usual curves lie.
    const QRect frame(plot.Frame1->mapToGlobal(QPoint(0, 0)), plot.Frame1->size());
    const QRect placed = e.frameGeometry();
    EXPECT_FALSE(placed.intersects(frame));
    EXPECT_LT(placed.right(), plot.mapToGlobal(QPoint(plot.width() * 52 / 100, 0)).x());

    // The overlay is the next tracing's, in the colours 2 and 3; the drawing
    // and every value are as they were; no set-up ran, no word was said.
    expectOverlayOfCALCOLA();
    EXPECT_EQ(plot.surface().overlay().dots().front().colour, 2);
    EXPECT_EQ(plot.surface().overlay().dots()[2].colour, 3);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(program().current(), &plot);
}

// Each change of a value, by slider, box or key, shows its tracing at once.
TEST_F(ExplorerTest, EachChangeOfAValueIsFollowedByTheOverlayOfItsTracing)
{
    windows::Form4 &plot = open();
    windows::Explorer &e = explore();
    const struct {
        const char *tag;
        std::function<void()> change;
        Explored value;
        double expected;
    } rows[] = {
        {"SliderDragged", [&] { e.sliders[0]->setValue(120); }, Explored::OA, 120},
        {"BoxTyped", [&] { retype(e.boxes[1]->findChild<QLineEdit *>(), QStringLiteral("30,5")); }, Explored::AngleOA,
         30.5},
        {"BoxTypedWithManyDecimals",
         [&] { retype(e.boxes[2]->findChild<QLineEdit *>(), QStringLiteral("100,123456789")); }, Explored::AB,
         100.123456789},
        {"BoxOutOfRangeIsNotTaken", [&] { retype(e.boxes[2]->findChild<QLineEdit *>(), QStringLiteral("-5")); },
         Explored::AB, 100.123456789},
        {"RightArrowOnSlider", [&] { press(e.sliders[2], Qt::Key_Right); }, Explored::AB, 101},
        {"PageUpOnSlider", [&] { press(e.sliders[3], Qt::Key_PageUp); }, Explored::AngleAB, -17},
        {"PageDownOnSlider", [&] { press(e.sliders[3], Qt::Key_PageDown); }, Explored::AngleAB, -27},
        {"LeftArrowOnSlider", [&] { press(e.sliders[3], Qt::Key_Left); }, Explored::AngleAB, -28},
        {"HomeOnSlider", [&] { press(e.sliders[4], Qt::Key_Home); }, Explored::IncrementOA, -20},
        {"EndOnSlider", [&] { press(e.sliders[5], Qt::Key_End); }, Explored::IncrementAB, 20},
        {"UpArrowInBoxByATenth", [&] { press(e.boxes[5], Qt::Key_Down); }, Explored::IncrementAB, 19.9},
        {"UpArrowInBoxAgain", [&] { press(e.boxes[0], Qt::Key_Up); }, Explored::OA, 120.1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        row.change();
        processEvents();
        EXPECT_EQ(e.values()[static_cast<std::size_t>(row.value)], row.expected);
        expectOverlayOfCALCOLA();
    }
    // The exploring said nothing, however far the points went.
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(plot.history().stack().count(), 1);
}

// What the tracing would say is a line of the window, never a message box.
TEST_F(ExplorerTest, WhatTheTracingWouldSayIsALineOfTextNeverAMessageBox)
{
    open();
    windows::Explorer &e = explore();
    EXPECT_EQ(e.status->text(), QStringLiteral("Il tracciato non darebbe messaggi."));
    e.setValue(Explored::OA, 200);
    e.setValue(Explored::AngleOA, 180);
    e.setValue(Explored::AB, 470);
    e.setValue(Explored::AngleAB, 0);
    EXPECT_EQ(e.status->text(), QStringLiteral("Il tracciato direbbe: fuori campo XE 4 volte, da ALFA = 75° a 78°."));
    expectOverlayOfCALCOLA();
    EXPECT_TRUE(messages().texts.isEmpty());
}

// The overlay at the ratios 0,55 and 1,11 is pixel for pixel the tracing
// that "Traccia" then makes; at a pixel ratio of 2, the overlay painted as
// the surface paints it is the drawing's image of the same tracing.
TEST_F(ExplorerTest, TheOverlayIsPixelForPixelTheTracingThatTracciaMakes)
{
    for (const double ratio : {0.55, 1.11}) {
        SCOPED_TRACE(ratio);
        TearDown();
        SetUp();
        program().shared().Incr = ratio;
        windows::Form4 &plot = open();
        windows::Explorer &e = explore();
        e.setValue(Explored::AngleOA, 40);
        e.setValue(Explored::IncrementOA, 1.5);
        e.setValue(Explored::IncrementAB, -2.5);
        processEvents();
        const QImage shown = plot.surface().grab().toImage();
        click(e.traceButton);
        processEvents();
        EXPECT_TRUE(messages().texts.isEmpty());
        e.leave();
        processEvents();
        EXPECT_TRUE(plot.surface().overlay().isEmpty());
        EXPECT_EQ(plot.surface().grab().toImage(), shown);

        // At a pixel ratio of 2: the drawing of the same tracing against its
        // overlay painted on the device pixels of the same size.
        const document::PlotScale scale{plot.values.CX, plot.values.CY,
                                        {plot.drawing().userWidth(), plot.drawing().userHeight()}};
        const QSize logical(800, 600);
        toolkit::Drawing twice;
        twice.setTarget(logical, 2);
        twice.setUserWidth(scale.size.width);
        twice.setUserHeight(scale.size.height);
        plot::TracingState state;
        state.P1 = plot::kP1;
        state.CX = scale.CX;
        state.CY = scale.CY;
        std::int16_t Miocolor = 5;
        Boxes boxes(1.5, -2.5);
        plot::SinkTo<toolkit::Drawing> sink(twice);
        plot::CALCOLA(state, {86, 40, 112, -27}, Miocolor, boxes, sink);
        const document::Preview preview = document::preview(e.values(), scale, 5);
        QImage painted(twice.image().size(), QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(2);
        painted.fill(twice.background());
        {
            QPainter painter(&painted);
            preview.overlay.paint(painter, logical, QFont());
        }
        EXPECT_EQ(painted, twice.image());
    }
}

// "Traccia" and "Famiglia…" trace what typing the values into the constants
// window and the increment boxes, "AVANTI" and "TRACCIA" trace: the same
// pixels, colour counter and records; each is one step of the history.
TEST_F(ExplorerTest, TracciaAndFamigliaTraceAsTheConstantsWindowAndTRACCIAWould)
{
    windows::Form4 &plot = open();
    windows::Form3 &constants = program().form3();
    const Everything start = everything();

    // By hand: a value at a time typed, "AVANTI" (the plot window is the
    // current one: no set-up), the increments typed, "TRACCIA".
    const auto typeIn = [&](const document::ExploredValues &v) {
        QLineEdit *const boxes[] = {constants.Text1, constants.Text2, constants.Text3, constants.Text4};
        for (std::size_t i = 0; i < 4; ++i)
            boxes[i]->setText(toolkit::doubleToText(v[i]));
        click(constants.Command2);
        plot.Text1->setText(toolkit::doubleToText(v[4]));
        plot.Text2->setText(toolkit::doubleToText(v[5]));
    };
    const auto byHand = [&](const document::ExploredValues &v) {
        typeIn(v);
        click(plot.Command5);
        processEvents();
    };
    const document::ExploredValues chosen{120.5, 30, 95, -40, 1.5, 0.7};
    byHand(chosen);
    const Everything handTraced = everything();
    const std::vector<plot::TracingRecord> handRecords = records();
    const QStringList handMessages = messages().texts;
    plot.undo();
    typeIn({86, 55, 112, -27, 0, 0});
    Everything undone = everything();
    undone.steps = start.steps; // the tracing undone may be made again
    ASSERT_EQ(undone, start);

    windows::Explorer &e = explore();
    for (std::size_t i = 0; i < 6; ++i)
        e.setValue(static_cast<Explored>(i), chosen[i]);
    messages().texts.clear();
    QTest::keyClick(e.sliders[0], Qt::Key_Return);
    processEvents();
    Everything explored = everything();
    explored.steps = handTraced.steps;
    explored.index = handTraced.index;
    EXPECT_EQ(explored, handTraced);
    EXPECT_EQ(records().back().constants, handRecords.back().constants);
    EXPECT_EQ(records().back().increments.size(), handRecords.back().increments.size());
    EXPECT_EQ(records().back().counterBefore, handRecords.back().counterBefore);
    EXPECT_EQ(messages().texts, handMessages);
    EXPECT_EQ(plot.history().stack().undoText(), QStringLiteral("traccia"));
    plot.undo();
    EXPECT_EQ(everything().drawing, start.drawing);
    EXPECT_EQ(program().shared().Miocolor, start.Miocolor);
    // The overlay followed the undo: the colours of the next tracing again.
    expectOverlayOfCALCOLA();

    // A family of three lengths of AB, by hand and at once.
    for (const double AB : {100.0, 120.0, 140.0})
        byHand({86, 55, AB, -27, 0, 0});
    const Everything handFamily = everything();
    const std::vector<plot::TracingRecord> handFamilyRecords = records();
    for (int i = 0; i < 3; ++i)
        plot.undo();
    e.setValue(Explored::AB, 112);
    e.setValue(Explored::IncrementOA, 0);
    e.setValue(Explored::IncrementAB, 0);
    e.setValue(Explored::OA, 86);
    e.setValue(Explored::AngleOA, 55);
    e.setValue(Explored::AngleAB, -27);
    e.sweptValue->setCurrentIndex(static_cast<int>(Explored::AB));
    e.sweepFrom->setValue(100);
    e.sweepTo->setValue(140);
    e.familyCount->setValue(3);
    const int stepsBefore = plot.history().stack().index();
    click(e.familyButton);
    processEvents();
    EXPECT_EQ(everything().drawing, handFamily.drawing);
    EXPECT_EQ(program().shared().Miocolor, handFamily.Miocolor);
    ASSERT_EQ(records().size(), handFamilyRecords.size());
    for (std::size_t i = 0; i < records().size(); ++i)
        EXPECT_EQ(records()[i].constants, handFamilyRecords[i].constants);
    EXPECT_EQ(plot.history().stack().index(), stepsBefore + 1);
    QAction *undo = plot.history().stack().createUndoAction(&plot, QStringLiteral("Annulla"));
    EXPECT_EQ(undo->text(), QStringLiteral("Annulla famiglia di 3 tracciati"));
    plot.undo();
    EXPECT_EQ(everything().drawing, start.drawing);
    EXPECT_EQ(program().shared().Miocolor, start.Miocolor);
}

TEST_F(ExplorerTest, EightTracingsMakeOneStepNamedForThem)
{
    windows::Form4 &plot = open();
    windows::Explorer &e = explore();
    EXPECT_EQ(e.familyCount->value(), 8);
    EXPECT_EQ(e.familyCount->minimum(), 2);
    EXPECT_EQ(e.familyCount->maximum(), 50);
    const std::size_t before = document::tracingsOf(plot.drawing().model()).size();
    click(e.familyButton);
    EXPECT_EQ(document::tracingsOf(plot.drawing().model()).size(), before + 8);
    QAction *undo = plot.history().stack().createUndoAction(&plot, QStringLiteral("Annulla"));
    EXPECT_EQ(undo->text(), QStringLiteral("Annulla famiglia di 8 tracciati"));
    // The colours follow one another as eight tracings' would.
    EXPECT_EQ(program().shared().Miocolor, 9);
}

// Every way of closing leaves the drawing, pixel for pixel, and every value as they were.
TEST_F(ExplorerTest, ClosingLeavesTheDrawingAndEveryValueAsTheyWere)
{
    windows::Form4 &plot = open();
    const QImage screenBefore = plot.surface().grab().toImage();
    const Everything before = everything();
    const struct {
        const char *tag;
        std::function<void(windows::Explorer &)> close;
    } ways[] = {
        {"Chiudi", [](windows::Explorer &e) { click(e.closeButton); }},
        {"Escape", [this](windows::Explorer &e) { press(e.sliders[2], Qt::Key_Escape); }},
        {"WindowClose", [](windows::Explorer &e) { e.close(); }},
        {"LeavingThePlotWindow", [&plot](windows::Explorer &) { click(plot.Command1); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.tag);
        if (program().current() != &plot)
            showAndSettle(WindowName::Form4);
        const Everything back = everything();
        windows::Explorer &e = explore();
        e.setValue(Explored::AB, 300);
        e.setValue(Explored::IncrementOA, 3);
        e.toggleAnimation();
        now += 1000;
        e.beat();
        processEvents();
        EXPECT_NE(plot.surface().grab().toImage(), screenBefore);
        way.close(e);
        processEvents();
        EXPECT_FALSE(e.isVisible());
        EXPECT_FALSE(e.isAnimating());
        EXPECT_TRUE(plot.surface().overlay().isEmpty());
        EXPECT_EQ(everything(), back);
        if (program().current() == &plot) {
            EXPECT_EQ(plot.surface().grab().toImage(), screenBefore);
        }
    }
    EXPECT_EQ(everything().drawing, before.drawing);
    EXPECT_TRUE(messages().texts.isEmpty());
}

// The window is none of the four: opening it, going to it and back and
// closing it run no set-up.
TEST_F(ExplorerTest, OpeningSwitchingAndClosingRunNoSetUp)
{
    windows::Form4 &plot = open();
    const Everything before = everything();
    windows::Explorer &e = explore();
    e.activateWindow();
    processEvents();
    plot.activateWindow();
    processEvents();
    e.activateWindow();
    processEvents();
    EXPECT_EQ(program().current(), &plot);
    EXPECT_TRUE(e.isVisible());
    click(e.closeButton);
    plot.activateWindow();
    processEvents();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(program().showRequests.size(), 1U);
}

// A sweep follows the clock, skipping late frames; Space pauses it; back and
// forth it turns at the end; nothing of the drawing changes.
TEST_F(ExplorerTest, TheSweepFollowsTheClockAndSpacePausesIt)
{
    static_cast<void>(open());
    const Everything before = everything();
    windows::Explorer &e = explore();
    e.sweptValue->setCurrentIndex(static_cast<int>(Explored::AngleOA));
    EXPECT_EQ(e.sweepFrom->value(), 55);
    EXPECT_EQ(e.sweepTo->value(), 145);
    EXPECT_EQ(e.sweepSeconds->value(), 5);
    EXPECT_EQ(e.sweepSeconds->minimum(), 1);
    EXPECT_EQ(e.sweepSeconds->maximum(), 30);
    click(e.animateButton);
    EXPECT_TRUE(e.isAnimating());
    const auto at = [&](qint64 ms) {
        now = ms;
        e.beat();
        return e.values()[1];
    };
    EXPECT_EQ(at(0), 55);
    EXPECT_EQ(at(2500), 100); // the frames between were never shown
    expectOverlayOfCALCOLA();
    press(e.sliders[0], Qt::Key_Space);
    EXPECT_TRUE(e.isPaused());
    EXPECT_EQ(at(4000), 100);
    press(e.boxes[3], Qt::Key_Space);
    EXPECT_FALSE(e.isPaused());
    EXPECT_EQ(at(5000), 118); // 3,5 s of the 5 swept
    EXPECT_EQ(at(9000), 145);
    EXPECT_FALSE(e.isAnimating());

    e.backAndForth->setChecked(true);
    e.sweepFrom->setValue(0);
    e.sweepTo->setValue(100);
    now = 10000;
    click(e.animateButton);
    EXPECT_EQ(at(12500), 50);
    EXPECT_EQ(at(17500), 50); // on the way back
    EXPECT_EQ(at(20000), 0);
    EXPECT_TRUE(e.isAnimating());
    click(e.animateButton);
    EXPECT_FALSE(e.isAnimating());
    e.leave();
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(messages().texts.isEmpty());
}

// Whatever changes the drawing from elsewhere, the overlay takes the colours
// of the next tracing; the player and the exploration never show together.
TEST_F(ExplorerTest, TheOverlayFollowsTheDrawingAndNeverFightsThePlayer)
{
    windows::Form4 &plot = open();
    windows::Explorer &e = explore();
    click(plot.Command5); // TRACCIA: the next is the third
    EXPECT_EQ(plot.surface().overlay().dots().front().colour, 3);
    expectOverlayOfCALCOLA();
    click(plot.Command2); // cleared and drawn anew
    expectOverlayOfCALCOLA();
    plot.undo();
    plot.undo();
    EXPECT_EQ(plot.surface().overlay().dots().front().colour, 2);
    EXPECT_TRUE(e.isOpen());

    plot.activateWindow();
    processEvents();
    QTest::keyClick(&plot, Qt::Key_F5);
    processEvents();
    EXPECT_TRUE(plot.player->isOpen());
    EXPECT_FALSE(e.isOpen());
    EXPECT_TRUE(plot.surface().overlay().dots().empty());
    explore();
    EXPECT_FALSE(plot.player->isOpen());
    EXPECT_TRUE(e.isOpen());
    plot.closeOverlays();
    EXPECT_FALSE(e.isOpen());
    EXPECT_TRUE(plot.surface().overlay().isEmpty());
}


// "Salva animazione…" writes the sweep as set, forwards or back and forth, at
// twenty frames a second: each frame is the plot window as it shows the value
// due at that frame; nothing of the drawing or of any value changes, and a
// file that cannot be written says so and leaves nothing.
TEST_F(ExplorerTest, SalvaAnimazioneWritesTheSweepAsThePlotWindowShowsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing_support::ScriptedDialogs dialog;
    toolkit::SaveDialog::replace(&dialog);
    const auto written = [&folder] { return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); };
    windows::Form4 &plot = open();
    windows::Explorer &e = explore();
    e.sweptValue->setCurrentIndex(static_cast<int>(Explored::AngleOA));
    e.sweepSeconds->setValue(1);
    e.setValue(Explored::AB, 300);
    processEvents();

    const struct {
        bool backAndForth;
        int frames;
        QList<int> checked;
        double lastValue;
    } cases[] = {
        {false, 21, {0, 7, 10, 20}, 145},
        {true, 40, {0, 10, 20, 30, 39}, 59.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.backAndForth);
        e.backAndForth->setChecked(c.backAndForth);
        const Everything before = everything();
        const document::ExploredValues values = e.values();
        const QImage shownBefore = plot.surface().grab().toImage();
        dialog.asked.clear();
        dialog.answerPath = folder.filePath(QStringLiteral("sweep-%1.gif").arg(c.frames));
        QFile::remove(dialog.answerPath);
        click(e.saveAnimationButton);
        ASSERT_EQ(dialog.asked.size(), 1U);
        EXPECT_EQ(dialog.last().caption, QStringLiteral("Salva animazione"));
        EXPECT_TRUE(written().contains(QFileInfo(dialog.answerPath).fileName()));
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(e.values(), values);
        EXPECT_EQ(plot.surface().grab().toImage(), shownBefore);
        EXPECT_TRUE(messages().texts.isEmpty());

        const QJsonObject read = testing_support::readGif(dialog.answerPath, folder.path(), c.checked).value_or(QJsonObject());
        ASSERT_EQ(read[QStringLiteral("frames")].toInt(), c.frames);
        const QSize size = plot.surface().size();
        EXPECT_EQ(read[QStringLiteral("size")].toArray(), QJsonArray({size.width(), size.height()}));
        for (const QJsonValue &delay : read[QStringLiteral("durations")].toArray())
            EXPECT_EQ(delay.toInt(), 50); // 1/20 s
        const document::Sweep sweep{55, 145, 1000, c.backAndForth};
        EXPECT_EQ(document::sweepFrameValue(sweep, c.frames - 1), c.lastValue);
        QImage first;
        for (int k : c.checked) {
            SCOPED_TRACE(k);
            e.setValue(Explored::AngleOA, document::sweepFrameValue(sweep, k));
            processEvents();
            const QImage frame =
                QImage(folder.filePath(QStringLiteral("frame-%1.png").arg(k))).convertToFormat(QImage::Format_RGB32);
            const QImage shown = plot.surface().grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(frame == shown);
            if (k == 0)
                first = frame;
            else
                EXPECT_NE(frame, first);
        }
        e.setValue(Explored::AngleOA, values[1]);
    }

    dialog.answerPath = folder.filePath(QStringLiteral("no-such-folder/esplorazione.gif"));
    const QStringList before = written();
    click(e.saveAnimationButton);
    EXPECT_EQ(messages().texts, QStringList{windows::text::animationNotSaved(dialog.answerPath)});
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(QFile::exists(dialog.answerPath));
    messages().texts.clear();
    toolkit::SaveDialog::replace(nullptr);
}

// Tab reaches every control, in the order they are shown.
TEST_F(ExplorerTest, TabReachesEveryControl)
{
    static_cast<void>(open());
    windows::Explorer &e = explore();
    e.sliders[0]->setFocus();
    std::set<QWidget *> reached;
    for (int i = 0; i < 40; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<QWidget *> controls(e.sliders.begin(), e.sliders.end());
    for (QWidget *box : e.boxes)
        controls.push_back(box);
    for (QWidget *w : std::initializer_list<QWidget *>{e.sweptValue, e.sweepFrom, e.sweepTo, e.sweepSeconds,
                                                        e.backAndForth, e.animateButton, e.saveAnimationButton, e.familyCount,
                                                        e.familyButton, e.traceButton, e.closeButton})
        controls.push_back(w);
    for (QWidget *control : controls) {
        QWidget *takesKeys = control->focusProxy() != nullptr ? control->focusProxy() : control;
        EXPECT_TRUE(reached.count(control) == 1 || reached.count(takesKeys) == 1) << control->accessibleName().toStdString();
    }
}

// The values as the exploration works them out.
TEST(Exploration, StepsSweepsAndFamiliesLandOnValuesAsWritten)
{
    EXPECT_EQ(document::steppedBy(Explored::OA, 86, 1), 86.1);
    EXPECT_EQ(document::steppedBy(Explored::OA, 86.14, 1), 86.2);
    EXPECT_EQ(document::steppedBy(Explored::OA, 0, -1), 0);
    EXPECT_EQ(document::steppedBy(Explored::IncrementOA, 19.95, 10), 20);
    EXPECT_EQ(document::familyValues(100, 140, 3), (std::vector<double>{100, 120, 140}));
    // The sweep's frames, twenty a second: both ends forwards, one round back and forth.
    EXPECT_EQ(document::sweepFrameCount({0, 100, 5000, false}), 101);
    EXPECT_EQ(document::sweepFrameCount({0, 100, 5000, true}), 200);
    EXPECT_EQ(document::sweepFrameValue({0, 100, 5000, false}, 100), 100);
    EXPECT_EQ(document::sweepFrameValue({0, 100, 5000, true}, 150), 50);
    EXPECT_EQ(document::familyValues(0, 1, 4).back(), 1);
    EXPECT_EQ(document::familyValues(0, 1, 1).size(), 2U);
    EXPECT_EQ(document::familyValues(0, 1, 99).size(), 50U);
    // 0,1 × 3 is written as 0,3 and read back as 0.3.
    EXPECT_EQ(document::asWritten(0.1 * 3), 0.3);
    const document::Sweep forwards{10, 20, 1000, false};
    EXPECT_EQ(document::sweepAt(forwards, 500).value, 15);
    EXPECT_FALSE(document::sweepAt(forwards, 999).finished);
    EXPECT_TRUE(document::sweepAt(forwards, 1000).finished);
    EXPECT_EQ(document::sweepAt(forwards, 5000).value, 20);
    const document::Sweep both{10, 20, 1000, true};
    EXPECT_EQ(document::sweepAt(both, 1500).value, 15);
    EXPECT_FALSE(document::sweepAt(both, 5000).finished);
}

} // namespace

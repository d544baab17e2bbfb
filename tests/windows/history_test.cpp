// Undo and redo in the plot window: sequences of changes checked against a
// fresh program that makes only the changes left (the same pixels and the
// same colour counter), the keys in the window and in an increment box, the
// context menu, and what undo leaves alone.

#include "lesson/lesson.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/surface.h"
#include "toolkit/value.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/texts.h"
#include "windows/tracinglist.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <string>
#include <vector>

namespace {

using testing_support::click;
using testing_support::processEvents;
using testing_support::retype;
using testing_support::TestWindows;
using windows::WindowName;

enum class Do {
    Trace,       // "TRACCIA"
    Clear,       // "Cancella gli ultimi dati"
    Return,      // to the constants window and back: an activation
    Recalibrate, // to the calibration window and back: an activation at 0.51
    Increments,  // 1 and 2 typed into the boxes, which is no change
    Hide,        // a row's check box in the list of tracings
    Show,
    Delete, // "Elimina" on a row
    Undo,   // Ctrl+Z
    Redo,   // Ctrl+Y
    RedoShift, // Ctrl+Shift+Z
};

struct Step {
    Do what;
    int row = 0; // of the list, for Hide, Show and Delete
};

void settle(TestWindows &program, WindowName window)
{
    program.show(window);
    processEvents();
}

windows::TracingList &openList(windows::Form4 &form)
{
    if (form.tracingList() == nullptr || !form.tracingList()->isVisible()) {
        form.ElencoTracciati();
        processEvents();
    }
    return *form.tracingList();
}

void pickRow(windows::TracingList &list, int row)
{
    list.Rows->setCurrentIndex(list.Rows->model()->index(row, 0));
}

// Where the keyboard is: the plot window, or the list when it is in front.
QWidget *keyboard()
{
    QWidget *focus = QApplication::focusWidget();
    return focus != nullptr ? focus : QApplication::activeWindow();
}

void perform(TestWindows &program, const Step &step)
{
    windows::Form4 &form = program.form4();
    switch (step.what) {
    case Do::Trace:
        click(form.Command5);
        break;
    case Do::Clear:
        click(form.Command2);
        break;
    case Do::Return:
        settle(program, WindowName::Form3);
        settle(program, WindowName::Form4);
        break;
    case Do::Recalibrate:
        settle(program, WindowName::Form2);
        settle(program, WindowName::Form4);
        break;
    case Do::Increments:
        form.Text1->setText(QStringLiteral("1"));
        form.Text2->setText(QStringLiteral("2"));
        break;
    case Do::Hide:
    case Do::Show: {
        windows::TracingList &list = openList(form);
        pickRow(list, step.row);
        const QModelIndex box = list.Rows->model()->index(step.row, 0);
        ASSERT_EQ(box.data(Qt::CheckStateRole).toInt(), step.what == Do::Hide ? Qt::Checked : Qt::Unchecked);
        QTest::keyClick(list.Rows, Qt::Key_Space);
        break;
    }
    case Do::Delete: {
        windows::TracingList &list = openList(form);
        pickRow(list, step.row);
        click(list.Elimina);
        break;
    }
    case Do::Undo:
        QTest::keyClick(keyboard(), Qt::Key_Z, Qt::ControlModifier);
        break;
    case Do::Redo:
        QTest::keyClick(keyboard(), Qt::Key_Y, Qt::ControlModifier);
        break;
    case Do::RedoShift:
        QTest::keyClick(keyboard(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
    processEvents();
}

// What a program shows after the steps, from the plot window's first opening.
struct Outcome {
    QImage image;
    std::int16_t Miocolor = -1;
};

Outcome run(TestWindows &program, const std::vector<Step> &steps)
{
    testing_support::acceptDefaultConstants(program);
    settle(program, WindowName::Form4);
    for (const Step &step : steps)
        perform(program, step);
    return {program.form4().drawing().image().copy(), program.form3().Miocolor};
}

struct SequenceCase {
    const char *tag;
    std::vector<Step> steps;
    std::vector<Step> left; // what a fresh program makes instead
};

class HistoryTest : public testing_support::WindowTest {
protected:
    windows::Form4 &open()
    {
        testing_support::acceptDefaultConstants(program());
        showAndSettle(WindowName::Form4);
        return program().form4();
    }
};

TEST_F(HistoryTest, SequencesGiveThePixelsAndTheCounterOfTheChangesLeft)
{
    const SequenceCase cases[] = {
        {.tag = "undo the last tracing", .steps = {{Do::Trace}, {Do::Trace}, {Do::Undo}}, .left = {{Do::Trace}}},
        {.tag = "undo and redo a tracing", .steps = {{Do::Trace}, {Do::Undo}, {Do::Redo}}, .left = {{Do::Trace}}},
        {.tag = "redo with Ctrl+Shift+Z", .steps = {{Do::Trace}, {Do::Undo}, {Do::RedoShift}}, .left = {{Do::Trace}}},
        {.tag = "undo a clear brings back every tracing and the counter",
         .steps = {{Do::Trace}, {Do::Trace}, {Do::Clear}, {Do::Undo}},
         .left = {{Do::Trace}, {Do::Trace}}},
        {.tag = "redo a clear", .steps = {{Do::Trace}, {Do::Clear}, {Do::Undo}, {Do::Redo}}, .left = {{Do::Trace}, {Do::Clear}}},
        {.tag = "a new tracing after an undo drops the redo",
         .steps = {{Do::Trace}, {Do::Trace}, {Do::Undo}, {Do::Trace}, {Do::Redo}},
         .left = {{Do::Trace}, {Do::Trace}}},
        {.tag = "an activation's axes and tracing go together", .steps = {{Do::Return}, {Do::Undo}}, .left = {}},
        {.tag = "after an activation at another ratio is undone, tracings follow the old axes",
         .steps = {{Do::Recalibrate}, {Do::Undo}, {Do::Trace}},
         .left = {{Do::Trace}}},
        {.tag = "undo past a clear, then trace", .steps = {{Do::Trace}, {Do::Clear}, {Do::Undo}, {Do::Undo}, {Do::Trace}},
         .left = {{Do::Trace}}},
        {.tag = "the increments stay as typed", .steps = {{Do::Increments}, {Do::Trace}, {Do::Undo}, {Do::Trace}},
         .left = {{Do::Increments}, {Do::Trace}}},
        {.tag = "hide and show again", .steps = {{Do::Trace}, {Do::Hide, 0}, {Do::Show, 0}}, .left = {{Do::Trace}}},
        {.tag = "undo a hide", .steps = {{Do::Trace}, {Do::Hide, 1}, {Do::Hide, 0}, {Do::Undo}},
         .left = {{Do::Trace}, {Do::Hide, 1}}},
        {.tag = "undo a delete puts the tracing back in its place",
         .steps = {{Do::Trace}, {Do::Trace}, {Do::Delete, 1}, {Do::Undo}},
         .left = {{Do::Trace}, {Do::Trace}}},
        {.tag = "redo a delete", .steps = {{Do::Trace}, {Do::Delete, 0}, {Do::Undo}, {Do::Redo}},
         .left = {{Do::Trace}, {Do::Delete, 0}}},
        {.tag = "undo a delete and the hide before it",
         .steps = {{Do::Trace}, {Do::Hide, 0}, {Do::Delete, 0}, {Do::Undo}, {Do::Undo}},
         .left = {{Do::Trace}}},
        {.tag = "trace after a delete", .steps = {{Do::Trace}, {Do::Delete, 0}, {Do::Trace}},
         .left = {{Do::Trace}, {Do::Delete, 0}, {Do::Trace}}},
    };
    for (const SequenceCase &c : cases) {
        SCOPED_TRACE(c.tag);
        Outcome expected;
        {
            TestWindows fresh;
            expected = run(fresh, c.left);
        }
        Outcome got;
        {
            TestWindows program;
            got = run(program, c.steps);
        }
        ASSERT_EQ(got.image.size(), QSize(1920, 1080));
        EXPECT_EQ(got.image, expected.image);
        EXPECT_EQ(got.Miocolor, expected.Miocolor);
    }
}

TEST_F(HistoryTest, EveryChangeUndoneLeavesNothingAndRedoneGivesBackTheSameGroups)
{
    windows::Form4 &form = open();
    click(form.Command5);
    click(form.Command2);
    click(form.Command5);
    const auto entries = form.drawing().model().entries();
    const QImage whole = form.drawing().image().copy();
    ASSERT_EQ(entries.size(), 3U);
    ASSERT_EQ(program().form3().Miocolor, 4);

    for (int i = 0; i < 4; ++i)
        form.Annulla();
    EXPECT_FALSE(form.history().canUndo());
    EXPECT_TRUE(form.drawing().model().isEmpty());
    EXPECT_EQ(program().form3().Miocolor, 0);
    QImage blank(whole.size(), whole.format());
    blank.fill(form.surface().palette().color(form.surface().backgroundRole()));
    EXPECT_EQ(form.drawing().image(), blank);

    for (int i = 0; i < 4; ++i)
        form.Ripeti();
    EXPECT_FALSE(form.history().canRedo());
    ASSERT_EQ(form.drawing().model().groupCount(), 3U);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(form.drawing().model().entries()[i].group, entries[i].group) << i;
    EXPECT_EQ(form.drawing().image(), whole);
    EXPECT_EQ(program().form3().Miocolor, 4);
}

TEST_F(HistoryTest, UndoLeavesTheConstantsTheBoxesAndTheOtherWindowsAlone)
{
    windows::Form4 &form = open();
    windows::Form3 &constants = program().form3();
    click(form.Command5);
    retype(form.Text1, QStringLiteral("1,5"));
    constants.VALa = 40.0;
    constants.Text1->setText(QStringLiteral("40"));
    const double ratio = program().form2().Incr;
    form.Command3->setFocus();
    QTest::keyClick(form.Command3, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(constants.Miocolor, 1);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("1,5"));
    EXPECT_EQ(form.Text2->text(), QStringLiteral("0"));
    EXPECT_EQ(toolkit::numberIn(constants.VALa), 40.0);
    EXPECT_EQ(constants.Text1->text(), QStringLiteral("40"));
    EXPECT_EQ(program().form2().Incr, ratio);
    EXPECT_EQ(program().current(), &form);
}

TEST_F(HistoryTest, AFocusedIncrementBoxKeepsItsOwnUndoAndRedo)
{
    windows::Form4 &form = open();
    click(form.Command5);
    const std::size_t drawn = form.drawing().itemCount();
    retype(form.Text1, QStringLiteral("12"));
    QTest::keyClick(form.Text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(form.Text1->text(), QStringLiteral("12")); // the typing taken back
    EXPECT_EQ(form.drawing().itemCount(), drawn);
    EXPECT_EQ(program().form3().Miocolor, 2);
    QTest::keyClick(form.Text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.Text1->text(), QStringLiteral("12"));
    EXPECT_EQ(form.drawing().itemCount(), drawn);

    // Anywhere else in the window the keys take back the drawing.
    form.Command5->setFocus();
    QTest::keyClick(form.Command5, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.drawing().itemCount(), drawn - 3 * 91);
    EXPECT_EQ(program().form3().Miocolor, 1);
    QTest::keyClick(form.Command5, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.drawing().itemCount(), drawn);
}

// Undo and redo in the drawing's context menu as it opens: text and enabled.
QStringList menuOf(windows::Form4 &form)
{
    QStringList offered;
    testing_support::rightClickDrawing(form, [&offered](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->text() == windows::text::kUndo || action->text() == windows::text::kRedo)
                offered << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (grigio)"));
        }
    });
    return offered;
}

TEST_F(HistoryTest, TheContextMenuGreysUndoAndRedoWhenThereIsNothingToTakeBackOrMakeAgain)
{
    windows::Form4 &form = open();
    const QStringList cases[] = {
        // After the first activation: it can be taken back.
        {QStringLiteral("Annulla"), QStringLiteral("Ripeti (grigio)")},
        {QStringLiteral("Annulla (grigio)"), QStringLiteral("Ripeti")},
        {QStringLiteral("Annulla"), QStringLiteral("Ripeti (grigio)")},
    };
    EXPECT_EQ(menuOf(form), cases[0]);
    form.Annulla();
    EXPECT_EQ(menuOf(form), cases[1]);
    // A greyed action does nothing from its key either.
    QTest::keyClick(form.Command3, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form.drawing().model().isEmpty());
    form.Ripeti();
    EXPECT_EQ(menuOf(form), cases[2]);
}

TEST_F(HistoryTest, OpeningALessonIsOneStepThatUndoGivesBack)
{
    windows::Form4 &form = open();
    form.Text1->setText(QStringLiteral("2"));
    click(form.Command5);
    const lesson::Lesson saved = form.Lezione();
    const QImage lessonImage = form.drawing().image().copy();
    click(form.Command2); // a clear: the counter at 3
    const QImage cleared = form.drawing().image().copy();

    form.CaricaLezione(saved);
    EXPECT_EQ(form.drawing().image(), lessonImage);
    EXPECT_EQ(program().form3().Miocolor, 2);
    form.Annulla();
    EXPECT_EQ(form.drawing().image(), cleared);
    EXPECT_EQ(program().form3().Miocolor, 3);
    // What else the lesson set stays: undo takes back only the drawing.
    EXPECT_EQ(form.Text1->text(), QStringLiteral("2"));
    form.Ripeti();
    EXPECT_EQ(form.drawing().image(), lessonImage);
    EXPECT_EQ(program().form3().Miocolor, 2);
}

TEST_F(HistoryTest, ATracingThatChangedNothingIsNoStep)
{
    testing_support::acceptDefaultConstants(program());
    program().form3().VALc = QString(); // no number: axes only, and no tracing
    showAndSettle(WindowName::Form4);
    windows::Form4 &form = program().form4();
    ASSERT_EQ(form.drawing().model().groupCount(), 1U);
    click(form.Command5); // says which constant, draws nothing
    EXPECT_EQ(testing_support::messages().texts.size(), 2);
    form.Annulla(); // the activation's axes
    EXPECT_TRUE(form.drawing().model().isEmpty());
    EXPECT_FALSE(form.history().canUndo());
}

TEST_F(HistoryTest, WhatCanNoLongerBeRedoneIsLetGo)
{
    windows::Form4 &form = open();
    for (int i = 0; i < 20; ++i)
        click(form.Command5);
    const std::size_t drawn = form.drawing().model().bytes();
    const std::size_t steps = form.history().bytes();
    // The steps share their groups with the drawing.
    EXPECT_LT(steps, drawn / 10);

    for (int i = 0; i < 10; ++i)
        form.Annulla();
    // The ten tracings undone are the history's alone now, and as dear as
    // what the drawing keeps of ten.
    const std::size_t undone = form.history().bytes();
    EXPECT_GT(undone, steps + (drawn - form.drawing().model().bytes()) * 9 / 10);

    // A new tracing drops them: the history is back to a step for each
    // change left.
    click(form.Command5);
    EXPECT_FALSE(form.history().canRedo());
    EXPECT_LT(form.history().bytes(), undone / 10);
    EXPECT_LE(form.history().bytes(), steps);
}

} // namespace

// The history of a drawing on its own, against a small host that keeps a
// counter and a ratio: steps, nesting, steps that changed nothing, undo and
// redo of the groups and the setting, the captions the stack's entries take,
// the clean state, and a drawing changed past the history.

#include "document/history.h"
#include "toolkit/drawing.h"

#include <QAction>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace {

using document::History;

// Stands in for the owner of the values that a step saves beside the drawing. The history reads
// them through setting() and puts them back through restore(), and the tests change `now` directly
// inside a step.
class Host final : public History::Host {
public:
    History::Setting setting() const override { return now; }
    void restore(const History::Setting &setting) override
    {
        now = setting;
        ++restored;
    }

    History::Setting now;
    // Counts the calls of restore(), so a test can tell an undo that restored nothing from one
    // that put back equal values.
    int restored = 0;
};

class HistoryOnItsOwn : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing.setTarget({100, 100}, 1.0);
        drawing.setUserWidth(100);
        drawing.setUserHeight(100);
    }

    // A group of one dot, as a tracing would add.
    void addDot(float x)
    {
        // The group carries no record (nullptr), and only x differs from one dot to the next.
        drawing.beginGroup();
        drawing.point(x, 10.0F, 1);
        drawing.endGroup(nullptr);
    }
    std::size_t groups() const { return drawing.model().groupCount(); }

    toolkit::Drawing drawing;
    Host host;
    // Must stay below the drawing and the host: it is built from references to both, and members
    // are constructed in the order of declaration and destroyed in reverse.
    History history{drawing, host};
};

TEST_F(HistoryOnItsOwn, AStepIsTakenBackAndMadeAgainWithItsSetting)
{
    // The dot and the counter change inside one callback, so a single undo has to take back both.
    history.record(QStringLiteral("traccia"), [this] {
        addDot(1);
        host.now.Miocolor = 2;
    });
    ASSERT_EQ(groups(), 1U);
    ASSERT_TRUE(history.canUndo());
    // A deep copy, so that nothing drawn later can alter the picture that the redo is compared
    // with.
    const QImage drawn = drawing.image().copy();

    history.undo();
    EXPECT_EQ(groups(), 0U);
    EXPECT_EQ(host.now.Miocolor, 0);
    EXPECT_TRUE(history.canRedo());
    history.redo();
    EXPECT_EQ(groups(), 1U);
    EXPECT_EQ(host.now.Miocolor, 2);
    EXPECT_EQ(drawing.image(), drawn);
    EXPECT_FALSE(history.canRedo());
}

TEST_F(HistoryOnItsOwn, ANestedChangeIsPartOfTheOuterStepAndNothingChangedIsNoStep)
{
    history.record(QStringLiteral("cancellazione"), [this] {
        addDot(1);
        // Called while the outer step is still running, this adds its dot to that step: one entry
        // results, under the outer caption.
        history.record(QStringLiteral("attivazione"), [this] { addDot(2); });
        EXPECT_TRUE(history.isRecording());
        EXPECT_FALSE(history.canUndo()); // nothing is taken back in the middle of a step
    });
    EXPECT_EQ(history.stack().count(), 1);
    EXPECT_EQ(history.stack().undoText(), QStringLiteral("cancellazione"));

    // The callback changes nothing, so no entry is added and the undo below reaches
    // "cancellazione", taking out both of its dots.
    history.record(QStringLiteral("traccia"), [] {});
    EXPECT_EQ(history.stack().count(), 1);
    history.undo();
    EXPECT_EQ(groups(), 0U);
}

TEST_F(HistoryOnItsOwn, TheStacksEntriesNameTheStepAndGreyWithNothingToDo)
{
    // Parent of both actions; it deletes them at the end of the test body, before the fixture's
    // history goes.
    QObject owner;
    QAction *undo = history.stack().createUndoAction(&owner, QStringLiteral("Annulla"));
    QAction *redo = history.stack().createRedoAction(&owner, QStringLiteral("Ripeti"));
    EXPECT_EQ(undo->text(), QStringLiteral("Annulla"));
    EXPECT_FALSE(undo->isEnabled());

    history.record(QStringLiteral("nascondi 3"), [this] { addDot(1); });
    EXPECT_EQ(undo->text(), QStringLiteral("Annulla nascondi 3"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("Ripeti"));
    EXPECT_FALSE(redo->isEnabled());
    history.undo();
    EXPECT_EQ(redo->text(), QStringLiteral("Ripeti nascondi 3"));
    EXPECT_EQ(undo->text(), QStringLiteral("Annulla"));
}

TEST_F(HistoryOnItsOwn, TheCleanStateFollowsUndoAndRedo)
{
    history.record(QStringLiteral("traccia"), [this] { addDot(1); });
    // Marks the position after one step as clean. The second step moves to position 2, and undoing
    // it returns to 1, which is clean again.
    history.stack().setClean();
    EXPECT_TRUE(history.stack().isClean());
    history.record(QStringLiteral("traccia"), [this] { addDot(2); });
    EXPECT_FALSE(history.stack().isClean());
    history.undo();
    EXPECT_TRUE(history.stack().isClean());
}

TEST_F(HistoryOnItsOwn, ANewStepDropsWhatCouldHaveBeenMadeAgain)
{
    for (float x : {1.0F, 2.0F, 3.0F})
        history.record(QStringLiteral("traccia"), [this, x] { addDot(x); });
    history.undo();
    history.undo();
    // Two undos leave only dot 1, with dots 2 and 3 still to be redone. This step discards those
    // two, leaving dots 1 and 4: two entries, two groups.
    history.record(QStringLiteral("traccia"), [this] { addDot(4); });
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stack().count(), 2);
    EXPECT_EQ(groups(), 2U);
}

TEST_F(HistoryOnItsOwn, ADrawingChangedPastTheHistoryIsLeftAsItIsAndTheHistoryStartsAnew)
{
    history.record(QStringLiteral("traccia"), [this] { addDot(1); });
    // Taken out behind the history's back: its step no longer fits.
    drawing.take(0);
    // Added outside record(), this brings the number of groups back to one, the same as after the
    // recorded step, so the count alone would not show that the drawing has changed.
    addDot(2);
    const int restoredBefore = host.restored;
    history.undo();
    // The refused undo leaves the foreign group in place, does not touch the host's setting and
    // empties the history in both directions.
    EXPECT_EQ(groups(), 1U);
    EXPECT_EQ(host.restored, restoredBefore);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST_F(HistoryOnItsOwn, TheRatioBeforeAndAfterIsRestored)
{
    history.record(QStringLiteral("attivazione"), [this] {
        addDot(1);
        host.now.ratio = 0.55;
    });
    history.record(QStringLiteral("attivazione"), [this] {
        addDot(2);
        host.now.ratio = 0.87;
    });
    // The ratio went from 0.0 to 0.55 to 0.87, so each undo goes back one value and two redos
    // return to 0.87. The comparisons are exact because values are put back as saved.
    history.undo();
    EXPECT_EQ(host.now.ratio, 0.55);
    history.undo();
    EXPECT_EQ(host.now.ratio, 0.0);
    history.redo();
    history.redo();
    EXPECT_EQ(host.now.ratio, 0.87);
}

} // namespace

// The plot window's document without the window: the rows behind the list of
// tracings under Qt's model tester, and what a lesson opened writes into the
// values the windows share.

#include "document/plotdocument.h"
#include "document/tracingrows.h"
#include "toolkit/drawing.h"
#include "toolkit/value.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using document::PlotDocument;
using document::TracingRows;

// Axes and three tracings of the default constants, the second with increments.
lesson::Lesson threeTracings()
{
    lesson::Lesson given;
    given.ratio = 0.55;
    given.constants = {86.0, 55.0, 112.0, -27.0};
    given.increments = {1.0, 2.0};
    given.counter = 6;
    given.drawing = {lesson::Axes{0.55}, lesson::Tracing{0.55, {86, 55, 112, -27}, {0, 0}, 0, false},
                     lesson::Tracing{0.55, {86, 55, 112, -27}, {1, 2}, 2, false},
                     lesson::Tracing{0.55, {86, 55, 112, -27}, {0, 0}, 4, false}};
    return given;
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.setTarget({1920, 1080}, 1.0); }

    toolkit::Drawing drawing;
    document::SharedValues shared;
    PlotDocument plot{drawing, shared};
};

TEST_F(DocumentTest, ALessonOpenedSetsTheSharedValuesAndAsksTheWindowsToShowThem)
{
    QSignalSpy announced(&shared, &document::SharedValues::setFromOutside);
    lesson::Lesson given = threeTracings();
    given.constants[2] = std::nullopt; // the constants window held no number there
    plot.open(given);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(shared.Incr, 0.55);
    EXPECT_EQ(shared.VALa, toolkit::NumberOrText(86.0));
    EXPECT_EQ(shared.VALc, toolkit::NumberOrText(QString()));
    EXPECT_EQ(shared.Miocolor, 6);
    EXPECT_EQ(toolkit::numberIn(shared.Contr), 1.0);
    EXPECT_EQ(plot.ratio(), 0.55);
    EXPECT_EQ(drawing.model().groupCount(), 4U);
    EXPECT_EQ(plot.lesson({1.0, 2.0}), given);

    // Undo takes back the drawing and the counter; the values the lesson set stay.
    plot.undo();
    EXPECT_TRUE(drawing.model().isEmpty());
    EXPECT_EQ(shared.Miocolor, 0);
    EXPECT_EQ(shared.Incr, 0.55);
}

TEST_F(DocumentTest, EveryChangeFirstLetsWhateverIsShownOverTheDrawingGo)
{
    int closed = 0;
    plot.setBeforeChange([&closed] { ++closed; });
    plot.open(threeTracings());
    plot.setVisible(2, false);
    plot.remove(2);
    plot.undo();
    plot.redo();
    EXPECT_EQ(closed, 5);
    // An entry that is no tracing is left alone, and no step is made.
    plot.remove(0);
    EXPECT_EQ(drawing.model().groupCount(), 3U);
    EXPECT_EQ(plot.history().stack().count(), 3);
}

TEST_F(DocumentTest, TheListsRowsPassQtsModelTesterThroughShowingHidingAndDeleting)
{
    TracingRows rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<std::pair<std::size_t, bool>> asked;
    rows.onCheck = [&asked](std::size_t entry, bool visible) { asked.emplace_back(entry, visible); };

    plot.open(threeTracings());
    rows.follow(drawing.model());
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.columnCount(), 11);
    EXPECT_EQ(rows.data(rows.index(1, TracingRows::Number), Qt::DisplayRole).toString(), QStringLiteral("2"));
    EXPECT_EQ(rows.data(rows.index(1, TracingRows::Number), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(rows.data(rows.index(1, TracingRows::IncrementAB), Qt::DisplayRole).toString(), QStringLiteral("2"));
    EXPECT_EQ(rows.row(1).entry, 2U);

    // A check box asks; the rows change only when the drawing does.
    EXPECT_TRUE(rows.setData(rows.index(1, TracingRows::Number), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], std::make_pair(std::size_t{2}, false));
    EXPECT_FALSE(rows.setData(rows.index(1, TracingRows::OA), Qt::Unchecked, Qt::CheckStateRole));

    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    plot.setVisible(2, false);
    rows.follow(drawing.model());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(rows.data(rows.index(1, TracingRows::Number), Qt::CheckStateRole).toInt(), Qt::Unchecked);

    plot.remove(2);
    rows.follow(drawing.model());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(rows.rowCount(), 2);
    plot.undo();
    plot.undo();
    rows.follow(drawing.model());
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.data(rows.index(1, TracingRows::Number), Qt::CheckStateRole).toInt(), Qt::Checked);
}

} // namespace

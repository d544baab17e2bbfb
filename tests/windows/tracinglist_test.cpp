// The list of tracings: its rows for a known drawing, how it follows the
// drawing while open, hiding, showing and deleting as undo steps with the
// pixels of the tracings left, and its keyboard and names.

#include "document/picturetext.h"
#include "document/tracings.h"
#include "toolkit/button.h"
#include "toolkit/drawingexport.h"
#include "toolkit/drawing.h"
#include "toolkit/palette.h"
#include "toolkit/rasterizer.h"
#include "toolkit/surface.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/tracinglist.h"

#include <QAccessible>
#include <QGroupBox>
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <initializer_list>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::processEvents;
using windows::WindowName;

QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList list;
    for (const char *text : utf8)
        list << QString::fromUtf8(text);
    return list;
}

class TracingListTest : public testing_support::WindowTest {
protected:
    windows::Form4 &open()
    {
        testing_support::acceptDefaultConstants(program());
        showAndSettle(WindowName::Form4);
        return program().form4();
    }

    windows::TracingList &openList(windows::Form4 &form)
    {
        QTest::keyClick(form.Command3, Qt::Key_L, Qt::ControlModifier);
        processEvents();
        EXPECT_NE(form.tracingList(), nullptr);
        return *form.tracingList();
    }

    static QStringList row(const windows::TracingList &list, int r)
    {
        QStringList texts;
        const QAbstractItemModel *rows = list.rows->model();
        for (int column = 0; column < rows->columnCount(); ++column)
            texts << rows->index(r, column).data().toString();
        return texts;
    }

    static int rowCount(const windows::TracingList &list) { return list.rows->model()->rowCount(); }

    static bool shown(const windows::TracingList &list, int r)
    {
        return list.rows->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    // What drawing the visible groups afresh gives.
    static QImage drawnAfresh(windows::Form4 &form)
    {
        toolkit::Drawing &drawing = form.drawing();
        toolkit::Rasterizer fresh;
        fresh.reset(drawing.image().size(), drawing.pixelRatio(), drawing.background());
        fresh.draw(drawing.model());
        return fresh.image();
    }
};

TEST_F(TracingListTest, ItListsTheTracingsSinceTheLastClearOldestFirst)
{
    windows::Form4 &form = open();
    form.Text1->setText(QStringLiteral("1"));
    form.Text2->setText(QStringLiteral("2,5"));
    click(form.Command5);
    // Constants whose points E leave the field across for ALFA 75 to 78:
    // points 1, 2 and E for 0 to 74, points 1 and 2 for 75 to 78, point 1
    // alone from 79 on.
    form.Text1->setText(QStringLiteral("0"));
    form.Text2->setText(QStringLiteral("0"));
    program().shared().VALa = 200.0;
    program().shared().VALb = 180.0;
    program().shared().VALc = 470.0;
    program().shared().VALd = 0.0;
    click(form.Command5);
    // The counter at 13: the first step in 14 and 15, the rest in 1 and 2.
    testing_support::acceptDefaultConstants(program());
    program().shared().Miocolor = 13;
    click(form.Command5);

    windows::TracingList &list = openList(form);
    const QStringList header = [&list] {
        QStringList names;
        for (int column = 0; column < list.rows->model()->columnCount(); ++column)
            names << list.rows->model()->headerData(column, Qt::Horizontal).toString();
        return names;
    }();
    EXPECT_EQ(header, texts({"N.", "Colore 1 e 2", "Colore E", "OA", "Angolo OA", "AB", "Angolo AB",
                             "Incremento OA", "Incremento AB", "Punti", "Messaggi"}));
    const QStringList expected[] = {
        texts({"1", "blu scuro", "verde scuro", "86", "55", "112", "-27", "0", "0", "273", ""}),
        texts({"2", "verde scuro", "ciano scuro", "86", "55", "112", "-27", "1", "2,5", "273", ""}),
        texts({"3", "ciano scuro", "rosso scuro", "200", "180", "470", "0", "0", "0", "245", "4 × fuori campo XE"}),
        texts({"4", "blu scuro", "verde scuro", "86", "55", "112", "-27", "0", "0", "273", ""}),
    };
    ASSERT_EQ(rowCount(list), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(row(list, r), expected[r]) << "row " << r;
        EXPECT_TRUE(shown(list, r));
    }
    EXPECT_EQ(list.rows->model()->index(2, 2).data(Qt::DecorationRole).value<QColor>(), toolkit::paletteColor(4));

    // A clear leaves the tracing it draws anew.
    click(form.Command2);
    ASSERT_EQ(rowCount(list), 1);
    EXPECT_EQ(row(list, 0), texts({"1", "verde scuro", "ciano scuro", "86", "55", "112", "-27", "0", "0", "273", ""}));
}

TEST_F(TracingListTest, ItFollowsTheDrawingWhileOpenAndKeepsItsCurrentRow)
{
    windows::Form4 &form = open();
    click(form.Command5);
    windows::TracingList &list = openList(form);
    ASSERT_EQ(rowCount(list), 2);
    EXPECT_EQ(list.rows->currentIndex().row(), 1); // the newest
    list.rows->setCurrentIndex(list.rows->model()->index(0, 0));

    click(form.Command5);
    EXPECT_EQ(rowCount(list), 3);
    EXPECT_EQ(list.rows->currentIndex().row(), 0);
    QTest::keyClick(list.rows, Qt::Key_Z, Qt::ControlModifier); // undo works from the list too
    EXPECT_EQ(rowCount(list), 2);
    EXPECT_EQ(program().shared().Miocolor, 2);
    QTest::keyClick(list.rows, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(rowCount(list), 3);

    click(form.Command2);
    EXPECT_EQ(rowCount(list), 1);
    form.undo();
    EXPECT_EQ(rowCount(list), 3);
    form.undo();
    form.undo();
    form.undo(); // the first activation: nothing left
    EXPECT_EQ(rowCount(list), 0);
    EXPECT_FALSE(list.deleteButton->isEnabled());
}

TEST_F(TracingListTest, HidingShowingAndDeletingAreUndoStepsThatTheDrawingFollowsAtOnce)
{
    windows::Form4 &form = open();
    form.Text1->setText(QStringLiteral("3"));
    click(form.Command5); // its points E lie where no other's do
    form.Text1->setText(QStringLiteral("0"));
    click(form.Command5);
    const QImage whole = form.drawing().image().copy();
    windows::TracingList &list = openList(form);
    ASSERT_EQ(rowCount(list), 3);

    // The middle one hidden with the space bar, wherever the row was clicked.
    list.rows->setCurrentIndex(list.rows->model()->index(1, 5));
    QTest::keyClick(list.rows, Qt::Key_Space);
    EXPECT_FALSE(shown(list, 1));
    EXPECT_TRUE(form.drawing().model().entries()[2].hidden);
    EXPECT_EQ(form.drawing().image(), drawnAfresh(form));
    EXPECT_NE(form.drawing().image(), whole);
    EXPECT_EQ(list.rows->currentIndex().row(), 1);
    QTest::keyClick(list.rows, Qt::Key_Space);
    EXPECT_TRUE(shown(list, 1));
    EXPECT_EQ(form.drawing().image(), whole);

    // The first deleted with the Delete key, the next with "Elimina".
    list.rows->setCurrentIndex(list.rows->model()->index(0, 0));
    QTest::keyClick(list.rows, Qt::Key_Delete);
    ASSERT_EQ(rowCount(list), 2);
    EXPECT_EQ(row(list, 0).mid(0, 3), texts({"2", "verde scuro", "ciano scuro"})); // it keeps its number
    EXPECT_EQ(form.drawing().model().groupCount(), 3U); // the axes stay
    EXPECT_EQ(form.drawing().image(), drawnAfresh(form));
    EXPECT_EQ(list.rows->currentIndex().row(), 0);
    click(list.deleteButton);
    ASSERT_EQ(rowCount(list), 1);
    EXPECT_EQ(form.drawing().image(), drawnAfresh(form));
    EXPECT_EQ(program().shared().Miocolor, 3); // what is deleted keeps its colours used

    // Each was one step.
    for (int i = 0; i < 4; ++i)
        form.undo();
    EXPECT_EQ(rowCount(list), 3);
    EXPECT_EQ(form.drawing().image(), whole);
    form.undo(); // the second tracing
    EXPECT_EQ(rowCount(list), 2);
}

TEST_F(TracingListTest, ItTakesTheKeyboardNamesItsControlsAndIsNotModal)
{
    windows::Form4 &form = open();
    windows::TracingList &list = openList(form);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Elenco dei tracciati"));
    EXPECT_TRUE(list.isWindow());
    EXPECT_EQ(QApplication::activeWindow(), &list);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list.rows);
    EXPECT_EQ(list.rows->currentIndex().row(), 0);
    EXPECT_EQ(program().current(), &form); // still the program's window

    const auto name = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(list.rows), QStringLiteral("Tracciati"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(list.rows)->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(name(list.deleteButton), QStringLiteral("Elimina"));
    QTest::keyClick(list.rows, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list.deleteButton);

    // Escape closes it, and the keyboard is back in the plot window.
    QTest::keyClick(list.deleteButton, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(form.drawing().model().groupCount(), 2U);
    openList(form);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(form.tracingList(), &list); // one list, shown again

    // It goes with the plot window.
    form.close();
    processEvents();
    EXPECT_FALSE(list.isVisible());
}

// A tracing keeps its number while it is in the drawing: the list, the
// pictures' lines and the tooltips agree after a delete, the next tracing
// takes the next number, and only a clear starts them again.
TEST_F(TracingListTest, ADeleteLeavesAGapInTheNumbersThatEverythingAgreesOn)
{
    windows::Form4 &form = open();
    click(form.Command5);
    click(form.Command5);
    windows::TracingList &list = openList(form);
    ASSERT_EQ(rowCount(list), 3);
    list.rows->setCurrentIndex(list.rows->model()->index(1, 0));
    click(list.deleteButton);
    click(form.Command5);
    const auto numbers = [&form, &list] {
        QStringList inList;
        QStringList inLines;
        QStringList inRecords;
        for (int r = 0; r < rowCount(list); ++r)
            inList << row(list, r).front();
        for (const toolkit::CaptionLine &line : document::pictureText(form.drawing().model()).lines)
            inLines << line.text.section(u':', 0, 0);
        for (const document::NumberedTracing &tracing : document::tracingsOf(form.drawing().model()))
            inRecords << QString::number(tracing.number);
        EXPECT_EQ(inLines, inList);
        EXPECT_EQ(inRecords, inList);
        return inList;
    };
    EXPECT_EQ(numbers(), texts({"1", "3", "4"}));
    // The tooltip names the last tracing by the same number.
    const std::optional<document::TracingDot> last = document::lastTracing(form.drawing());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, 4);
    form.undo(); // the tracing after the delete
    form.undo(); // the delete
    EXPECT_EQ(numbers(), texts({"1", "2", "3"}));
    click(form.Command2);
    click(form.Command5);
    EXPECT_EQ(numbers(), texts({"1", "2"}));
}

// What a tracing said, in words: the increment box it repaired first.
TEST_F(TracingListTest, TheMessagesColumnSaysWhatTheTracingSaid)
{
    windows::Form4 &form = open();
    form.Text1->setText(QStringLiteral("x"));
    form.Text2->setText(QStringLiteral(""));
    click(form.Command5);
    windows::TracingList &list = openList(form);
    ASSERT_EQ(rowCount(list), 2);
    EXPECT_EQ(row(list, 0).back(), QString());
    EXPECT_EQ(row(list, 1).back(), QStringLiteral("Incremento OA non è un numero; Incremento AB non è un numero"));
}

// The list opens beside the plot window's controls, its columns fit its
// width even as narrow as a 1024 × 768 screen leaves it, and "Chiudi"
// closes it.
TEST_F(TracingListTest, ItOpensBesideTheControlsFitsItsColumnsAndChiudiClosesIt)
{
    windows::Form4 &form = open();
    click(form.Command5);
    windows::TracingList &list = openList(form);
    for (const QWidget *control : {static_cast<QWidget *>(form.Command1), static_cast<QWidget *>(form.Command2),
                                   static_cast<QWidget *>(form.Command3), static_cast<QWidget *>(form.Frame1)})
        EXPECT_FALSE(list.frameGeometry().intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())));
    for (const int width : {list.width(), 1024 - 300}) {
        list.resize(width, list.height());
        processEvents();
        int columns = 0;
        for (int c = 0; c < list.rows->header()->count(); ++c)
            columns += list.rows->header()->sectionSize(c);
        EXPECT_LE(columns, list.rows->viewport()->width()) << "at " << width;
    }
    click(list.closeButton);
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(form.isVisible());
}

} // namespace

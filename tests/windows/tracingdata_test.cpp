// The numbers of the tracings for a spreadsheet: the clipboard's table of the
// default constants against the known curve values and against the dots the
// tracings drew, the empty cells, hidden tracings, and the CSV file under
// Italian and C settings, saved, failed and cancelled.

#include "plot/precision.h"
#include "plot/tracing.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/safefile.h"
#include "toolkit/savedialog.h"
#include "windowtest.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::retype;
using windows::WindowName;

// A table as rows of fields.
std::vector<QStringList> rowsOf(const QString &table, QChar separator)
{
    std::vector<QStringList> rows;
    // Splitting on every newline and skipping empty parts drops the piece after the final newline,
    // so the row counts the tests compare are real lines. The split within a line keeps empty
    // parts, so an empty cell still holds its place and the column indexes stay valid.
    for (const QString &line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows.push_back(line.split(separator));
    return rows;
}

// Parses a whole cell by the rules of the given locale. An empty cell gives nullopt rather than 0,
// so a value that was not computed cannot pass for a point at the origin.
std::optional<double> read(const QString &field, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(field, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Column positions in a row, in the order of the heading. The tests lean on this order: X1 to YE
// are six neighbouring columns, each Y follows its X, and the three marks come last, so
// mid(Drawn1) takes exactly those.
enum Field { Tracing, Angle, X1, Y1, X2, Y2, XE, YE, Drawn1, Drawn2, DrawnE };

// A step of the worked example of the default constants on the field of the
// ratio 0.55, to four decimals.
struct KnownStep {
    // In degrees, and also the index of the step within its tracing, as each tracing starts at
    // ALFA 0 and goes up by one.
    int ALFA;
    double X1, Y1, X2, Y2, XE, YE;
};

class TracingDataTest : public testing_support::PlotWindowTest {
protected:

    // Copies through the keyboard shortcut, as a user would, and reads the clipboard straight
    // after, so the copy has to be complete when the key event returns.
    static std::vector<QStringList> copied(windows::Form4 &form)
    {
        QTest::keyClick(form.Command3, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        return rowsOf(QGuiApplication::clipboard()->text(), QLatin1Char('\t'));
    }

    // The rows of one tracing, by its number.
    static std::vector<QStringList> ofTracing(const std::vector<QStringList> &rows, const QString &number)
    {
        std::vector<QStringList> found;
        // Starts at 1 to pass over the heading. A tracing that is not in the table gives an empty
        // result, which is how the test of the hidden tracing recognises it.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (rows[i][Tracing] == number)
                found.push_back(rows[i]);
        }
        return found;
    }

};

TEST_F(TracingDataTest, TheClipboardHoldsEveryStepOfTheDefaultCurvesAtTheKnownValues)
{
    windows::Form4 &form = open();
    retype(form.Text1, QStringLiteral("1"));
    form.Text2->setText(QStringLiteral("2"));
    click(form.Command5);
    // The keys work from an increment box too: it has no Ctrl+Shift+C of its own.
    form.Text1->setFocus();
    QTest::keyClick(form.Text1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<QStringList> rows = rowsOf(QGuiApplication::clipboard()->text(), QLatin1Char('\t'));

    // One heading and two tracings of 91 steps, ALFA 0 to 90 inclusive: 183 rows.
    ASSERT_EQ(rows.size(), 1U + 2 * 91);
    EXPECT_EQ(rows[0].join(QLatin1Char('|')),
              QStringLiteral("tracciato|ALFA|X1|Y1|X2|Y2|XE|YE|punto 1 disegnato|punto 2 disegnato|punto E disegnato"));
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // With these values each point moves along a straight line in proportion to the sine of ALFA.
    // Point 1 ends at (49.3276, 70.4471), so at ALFA 30 it is halfway, at (24.6638, 35.2235).
    // Point 2 starts where point 1 ends, and at ALFA 90 it meets E.
    const std::vector<KnownStep> atZero = {
        {0, 0, 0, 49.3276, 70.4471, 0, 0},
        {1, 0.8609, 1.2295, 51.0692, 69.5597, 2.6025, 0.3421},
        {30, 24.6638, 35.2235, 99.2239, 45.0236, 74.5602, 9.8001},
        {45, 34.8799, 49.8136, 119.8917, 34.4929, 105.4440, 13.8594},
        {60, 42.7189, 61.0090, 135.7506, 26.4123, 129.1420, 16.9742},
        {90, 49.3276, 70.4471, 149.1203, 19.6001, 149.1203, 19.6001},
    };
    // With the increments 1 and 2 the points E differ; at ALFA 0 it is still the origin.
    std::vector<KnownStep> atOneTwo = {atZero[0], atZero[2]};
    // Index 1 is the copy of the ALFA 30 step. Points 1 and 2 keep their values there, since the
    // increments move only E.
    atOneTwo[1].XE = 89.5424;
    atOneTwo[1].YE = -2.3696;
    const std::pair<const char *, const std::vector<KnownStep> *> tracings[] = {{"1", &atZero}, {"2", &atOneTwo}};
    for (const auto &[number, known] : tracings) {
        const std::vector<QStringList> steps = ofTracing(rows, QString::fromLatin1(number));
        ASSERT_EQ(steps.size(), 91U) << number;
        for (int ALFA = 0; ALFA <= 90; ++ALFA) {
            // Shows that the row at index ALFA really is that angle, which the lookup
            // steps[k.ALFA] below depends on.
            EXPECT_EQ(steps[ALFA][Angle], QString::number(ALFA));
            EXPECT_EQ(steps[ALFA].mid(Drawn1), QStringList({QStringLiteral("sì"), QStringLiteral("sì"), QStringLiteral("sì")}));
        }
        for (const KnownStep &k : *known) {
            SCOPED_TRACE(std::string("tracing ") + number + ", ALFA " + std::to_string(k.ALFA));
            const QStringList &step = steps[k.ALFA];
            // Must list the values in the order of the columns X1 to YE, as the loop pairs them by
            // f - X1.
            const double expected[] = {k.X1, k.Y1, k.X2, k.Y2, k.XE, k.YE};
            for (int f = X1; f <= YE; ++f) {
                const std::optional<double> value = read(step[f], italian);
                ASSERT_TRUE(value) << step[f].toStdString();
                // Half a unit of the fourth decimal, the precision of the known values: 24.6638
                // accepts what lies between 24.66375 and 24.66385.
                EXPECT_NEAR(*value, expected[f - X1], 5e-5);
            }
        }
    }
    EXPECT_EQ(rows[1][X1], QStringLiteral("0")); // ALFA 0: point 1 and E at the origin
    EXPECT_EQ(rows[1][YE], QStringLiteral("0"));
    // Row 0 is the heading and row 1 is ALFA 0, so row 31 is ALFA 30 of the first tracing.
    EXPECT_TRUE(rows[31][X1].contains(QLatin1Char(','))); // the regional decimal separator
    EXPECT_GE(rows[31][X1].size(), 15); // written to fifteen digits
}

TEST_F(TracingDataTest, TheNumbersAreThoseOfTheDotsTheTracingsDrew)
{
    windows::Form4 &form = open();
    // A fractional increment typed with the decimal comma, and below it a negative one, so that
    // the comparison with the dots does not rest on whole numbers alone.
    form.Text1->setText(QStringLiteral("0,5"));
    form.Text2->setText(QStringLiteral("-3"));
    click(form.Command5);
    const std::vector<QStringList> rows = copied(form);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const auto &entries = form.drawing().model().entries();
    int checked = 0;
    // Entry 0 is passed over, and from 1 on the index of an entry is also the number of its
    // tracing in the table.
    for (std::size_t g = 1; g < entries.size(); ++g) {
        const std::vector<QStringList> steps = ofTracing(rows, QString::number(g));
        ASSERT_EQ(steps.size(), 91U);
        // Where each drawn point's dot landed, by its label.
        std::map<std::uint16_t, std::pair<float, float>> dots;
        for (const toolkit::Dot &dot : entries[g].group->dots())
            dots[dot.label] = {dot.x, dot.y};
        for (const QStringList &step : steps) {
            const int ALFA = step[Angle].toInt();
            // Each tuple ties a role to its X column and to its mark; the Y column is found as x +
            // 1.
            for (const auto &[role, x, drawn] : {std::tuple{plot::Role::OnOA, X1, Drawn1},
                                                 std::tuple{plot::Role::OnAB, X2, Drawn2},
                                                 std::tuple{plot::Role::EndE, XE, DrawnE}}) {
                const auto dot = dots.find(plot::dotLabel(ALFA, role));
                // Checks both directions: a point with a dot must be marked as drawn, and a point
                // without one must not be.
                ASSERT_EQ(dot != dots.end(), step[drawn] == QStringLiteral("sì"));
                if (dot == dots.end())
                    continue;
                const double X = *read(step[x], italian);
                const double Y = *read(step[x + 1], italian);
                // The origin of the curves lies at (260, 137.5) on the drawing, and Y grows
                // downwards there. Point 1 at (24.6638, 35.2235) lands at about (284.6638,
                // 102.2765). The comparison is exact, with no tolerance, because the cells carry
                // more digits than the single precision of a dot can hold.
                EXPECT_EQ(plot::toSingle(260.0 + X), dot->second.first) << ALFA;
                EXPECT_EQ(plot::toSingle(137.5 - Y), dot->second.second) << ALFA;
                ++checked;
            }
        }
    }
    // The loop skips points without a dot, so this count makes sure none was skipped: two
    // tracings, three points, 91 steps, 546 in all.
    EXPECT_EQ(checked, 2 * 3 * 91);
}

TEST_F(TracingDataTest, AValueNotComputedIsAnEmptyCellAndHiddenTracingsAreLeftOut)
{
    windows::Form4 &form = open();
    // A at (300, 0): point 2 never in the field, point 1 up to ALFA 60.
    program().shared().VALa = 300.0;
    // Point 1 is then at X = 300 times the sine of ALFA: 259.8 at 60 and 262.4 at 61, with the
    // edge of the field between them at 260.
    program().shared().VALb = 0.0;
    program().shared().VALc = 50.0;
    program().shared().VALd = 90.0;
    click(form.Command5);
    // The increment of OA too large from ALFA 82 on: the tracing stops there.
    testing_support::acceptDefaultConstants(program());
    form.Text1->setText(QStringLiteral("400"));
    click(form.Command5);
    messages().texts.clear();
    // The first tracing hidden: the others keep their numbers.
    form.plotDocument().setVisible(1, false);

    const std::vector<QStringList> rows = copied(form);
    EXPECT_TRUE(ofTracing(rows, QStringLiteral("1")).empty());
    const std::vector<QStringList> outside = ofTracing(rows, QStringLiteral("2"));
    ASSERT_EQ(outside.size(), 91U);
    const QString yes = QStringLiteral("sì");
    const QString no = QStringLiteral("no");
    for (const QStringList &step : outside) {
        const int ALFA = step[Angle].toInt();
        SCOPED_TRACE(ALFA);
        EXPECT_FALSE(step[X1].isEmpty());
        EXPECT_FALSE(step[Y1].isEmpty());
        // A point is computed only while the one before it is in the field. Point 1 has its
        // numbers even where it is not drawn, point 2 loses them once point 1 has left, and E has
        // none because point 2 is never inside.
        EXPECT_EQ(step[X2].isEmpty(), ALFA > 60);
        EXPECT_EQ(step[Y2].isEmpty(), ALFA > 60);
        EXPECT_TRUE(step[XE].isEmpty());
        EXPECT_TRUE(step[YE].isEmpty());
        EXPECT_EQ(step.mid(Drawn1), QStringList({ALFA > 60 ? no : yes, no, no}));
    }
    const std::vector<QStringList> stopped = ofTracing(rows, QStringLiteral("3"));
    // Steps 0 to 82: the step at which the tracing stops still has its row, and the later angles
    // have none.
    ASSERT_EQ(stopped.size(), 83U);
    EXPECT_EQ(stopped[81][X1].isEmpty(), false);
    // The six numbers are empty and the three marks say no. A null QString compares equal to an
    // empty one, so {} matches an empty cell.
    EXPECT_EQ(stopped[82].mid(X1), QStringList({{}, {}, {}, {}, {}, {}, no, no, no}));
}

TEST_F(TracingDataTest, TheCsvFileFollowsTheRegionalSettings)
{
    struct Case {
        const char *tag;
        QLocale locale;
        QChar separator;
        QString X1atThirty;
    };
    const Case cases[] = {
        {.tag = "Italian: semicolons and decimal commas",
         .locale = QLocale(QLocale::Italian, QLocale::Italy),
         .separator = QLatin1Char(';'),
         .X1atThirty = QStringLiteral("24,66")},
        {.tag = "C: commas and decimal points",
         .locale = QLocale::c(),
         .separator = QLatin1Char(','),
         .X1atThirty = QStringLiteral("24.66")},
    };
    windows::Form4 &form = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // Set after the window was opened, so the save has to follow the settings in force when it
        // runs.
        testing_support::useLocale(c.locale);
        // The part of the tag before the colon names the file, so each case writes one of its own,
        // Italian.csv and C.csv.
        const QString name = QString::fromLatin1(c.tag).section(QLatin1Char(':'), 0, 0);
        dialog.answerPath = folder.filePath(name); // the suffix comes from the filter
        QTest::keyClick(form.Command3, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(dialog.last().caption, QStringLiteral("Salva i dati"));
        EXPECT_EQ(dialog.last().filters, QStringLiteral("Tabella CSV (*.csv)"));
        EXPECT_TRUE(dialog.last().directory.endsWith(QStringLiteral("/morvelta.csv")));
        EXPECT_TRUE(messages().texts.isEmpty());

        QFile file(folder.filePath(name + QStringLiteral(".csv")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // UTF-8, and marked so
        const std::vector<QStringList> rows = rowsOf(QString::fromUtf8(bytes.mid(3)), c.separator);
        ASSERT_EQ(rows.size(), 1U + 91);
        EXPECT_EQ(rows[0], windows::text::kDataColumns);
        // Eleven fields in every row also show that no number contains the separator, as a decimal
        // comma would in a file separated by commas.
        for (const QStringList &row : rows)
            EXPECT_EQ(row.size(), 11);
        EXPECT_TRUE(rows[31][X1].startsWith(c.X1atThirty)) << rows[31][X1].toStdString();
        EXPECT_EQ(rows[31][Drawn1], QStringLiteral("sì"));
        EXPECT_NEAR(*read(rows[31][X1], c.locale), 24.6638, 5e-5);
    }
}

TEST_F(TracingDataTest, AFailedSaveSaysSoAndChangesNothing)
{
    windows::Form4 &form = open();
    click(form.Command5);
    // A deep copy, so that the undo and redo that follow cannot alter the picture they are
    // compared with.
    const QImage before = form.drawing().image().copy();
    form.undo(); // something to make again, which a failed save must not drop
    // The folder manca is never created, which is what makes the save fail.
    const QString path = folder.filePath(QStringLiteral("manca/dati.csv"));
    dialog.answerPath = path;
    messages().lastTitle.clear();
    form.saveData();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("Impossibile salvare i dati nel file ") + path
                                            + QStringLiteral(": la cartella non esiste")));
    EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
    EXPECT_FALSE(QFile::exists(path));
    // The folder above must stay empty too, so a failed save may leave no partial or temporary
    // file there.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(form.history().canRedo());
    form.redo();
    EXPECT_EQ(form.drawing().image(), before);
    EXPECT_EQ(program().shared().Miocolor, 2);
}

TEST_F(TracingDataTest, ACancelledSaveWritesNothing)
{
    windows::Form4 &form = open();
    // An empty path is how the dialog of the test answers that the user cancelled.
    dialog.answerPath.clear();
    form.saveData();
    // Proves that the dialog was reached; without it the checks below would also pass if saveData
    // did nothing at all.
    EXPECT_EQ(dialog.asked.size(), 1U);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages().texts.isEmpty());
}

// While the table is made and written, the window shows the busy cursor,
// and only then.
class CursorWatch final : public toolkit::WriteCalls {
public:
    // Looks at the cursor at the moment of writing, then passes the data on to the real write, so
    // the file is still made.
    ssize_t write(int descriptor, const char *data, std::size_t size) override
    {
        busy = QGuiApplication::overrideCursor() != nullptr
               && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return WriteCalls::write(descriptor, data, size);
    }
    // Holds what the latest write saw, and stays false if nothing was written.
    bool busy = false;
};

TEST_F(TracingDataTest, TheBusyCursorShowsWhileTheTableIsMade)
{
    windows::Form4 &form = open();
    bool busyWhileCopied = false;
    // The signal arrives while copyData is still running, so the lambda sees the cursor in the
    // middle of the copy. It refers to a local variable and the clipboard outlives the test, hence
    // the disconnect.
    const QMetaObject::Connection watching =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&busyWhileCopied] {
            busyWhileCopied = QGuiApplication::overrideCursor() != nullptr
                              && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
    form.copyData();
    QObject::disconnect(watching);
    EXPECT_TRUE(busyWhileCopied);
    // Null means that no override is left, so each busy cursor that was set has been taken off
    // again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    CursorWatch watch;
    toolkit::WriteCalls::replace(&watch);
    dialog.answerPath = folder.filePath(QStringLiteral("dati.csv"));
    form.saveData();
    // The watch is a local object, so it has to be withdrawn before the test ends, or later writes
    // would reach an object that is gone.
    toolkit::WriteCalls::replace(nullptr);
    EXPECT_TRUE(watch.busy);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QFile::exists(dialog.answerPath));
}

} // namespace

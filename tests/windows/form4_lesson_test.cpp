// Lessons in the plot window: saved through the file dialog from the menu
// and the keys, opened again in place of whatever the window shows, drawn
// pixel for pixel as they were saved and without a word; a file that cannot
// be used is reported and changes nothing.

#include "lesson/lesson.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/safefile.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windowtest.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "document/records.h"
#include "windows/texts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <utility>
#include <ostream>
#include <vector>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::processEvents;
using testing_support::retype;
using windows::WindowName;

using Kind = testing_support::ScriptedDialogs::Kind;

// The kinds of the dialogs asked, in order.
std::vector<Kind> kindsAsked(const testing_support::ScriptedDialogs &dialog)
{
    std::vector<Kind> kinds;
    for (const auto &asked : dialog.asked)
        kinds.push_back(asked.kind);
    return kinds;
}

// What the program holds that a lesson sets, and the drawing's pixels.
struct Held {
    // A deep copy, taken by held(), so that later drawing cannot reach the pixels of an earlier
    // snapshot.
    QImage image;
    // The addresses of the groups, in drawing order, kept for identity alone. They own nothing and
    // may dangle once a lesson replaces the drawing, so compare them but do not follow them.
    std::vector<const toolkit::Group *> groups;
    // One flag for each entry of the drawing, in the same order as groups. It still gives away a
    // different number of entries when sameButGroups() sets the groups aside.
    std::vector<bool> hidden;
    float userWidth = 0;
    float userHeight = 0;
    float CX = 0;
    float CY = 0;
    // The text of the two increment boxes as it stands, so that "x" and an empty box count as
    // different.
    QString increments[2];
    std::int16_t counter = 0;
    double ratio = 0;
    // The text of the ratio box in Form2, held beside the number because the shared value can
    // change without the box.
    QString ratioShown;
    toolkit::NumberOrText constants[4];
    QString constantBoxes[4];

    // Opening a lesson builds new group objects, so their addresses differ even where the drawing
    // is the same. Both sides are copied and their groups emptied before the comparison; all the
    // other members must still match exactly, pixels included.
    bool sameButGroups(const Held &other) const
    {
        Held a = *this;
        Held b = other;
        a.groups.clear();
        b.groups.clear();
        return a == b;
    }
    // Compares member by member, the floats exactly and the groups by address. Equality here means
    // that the very same group objects are still in the drawing, not merely ones that look alike.
    bool operator==(const Held &) const = default;
};

// Adds to the plot window's fixture a snapshot of the program's state, to be taken before and
// after an action, and paths in the test's folder.
class Form4LessonTest : public testing_support::PlotWindowTest {
protected:
    Held held()
    {
        windows::Form4 &form = program().form4();
        windows::Form3 &constants = program().form3();
        // Lets queued events run first, so that the snapshot does not catch the window halfway
        // through an update.
        processEvents();
        Held now;
        now.image = form.drawing().image().copy();
        for (const toolkit::DrawingModel::Entry &entry : form.drawing().model().entries()) {
            now.groups.push_back(entry.group.get());
            now.hidden.push_back(entry.hidden);
        }
        now.userWidth = form.drawing().userWidth();
        now.userHeight = form.drawing().userHeight();
        now.CX = form.values.CX;
        now.CY = form.values.CY;
        now.increments[0] = form.Text1->text();
        now.increments[1] = form.Text2->text();
        now.counter = program().shared().Miocolor;
        now.ratio = program().shared().Incr;
        now.ratioShown = program().form2().Text1->text();
        const std::array<toolkit::NumberOrText *, 4> values = {&program().shared().VALa, &program().shared().VALb, &program().shared().VALc,
                                                                &program().shared().VALd};
        // In the same order as values above: index i must mean the same constant in both arrays,
        // or a value would be paired with another constant's box.
        const std::array<QLineEdit *, 4> boxes = {constants.Text1, constants.Text2, constants.Text3, constants.Text4};
        for (std::size_t i = 0; i < 4; ++i) {
            now.constants[i] = *values[i];
            now.constantBoxes[i] = boxes[i]->text();
        }
        return now;
    }

    // Only builds the path and creates nothing, so a test can name a file, or a folder on the way
    // to it, that does not exist.
    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

};

TEST_F(Form4LessonTest, TheKeysSaveAndOpenThroughTheFileDialogFromAnyControl)
{
    windows::Form4 &form = open();
    const QString documents = toolkit::startFolder(toolkit::Folder::Lessons);
    // Given without a suffix on purpose: the folder's listing below must show the name with
    // ".morvelta" added.
    dialog.answerPath = file("lezione");
    form.Text2->setFocus(); // an increment box claims neither key
    QTest::keyClick(form.Text2, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(kindsAsked(dialog), std::vector{Kind::Save});
    EXPECT_EQ(dialog.last().caption, QStringLiteral("Salva lezione"));
    EXPECT_EQ(dialog.last().filters, QStringLiteral("Lezione MORVELTA (*.morvelta)"));
    // The first time, in the documents folder where there is one, with a name from the day.
    EXPECT_EQ(dialog.last().directory,
              QDir(documents).filePath(QStringLiteral("lezione-%1.morvelta")
                                           .arg(QDate::currentDate().toString(Qt::ISODate))));
    // The suffix of the filter is added to a name typed without it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList(QStringLiteral("lezione.morvelta")));
    EXPECT_TRUE(messages().texts.isEmpty());

    dialog.openPath = file("lezione.morvelta");
    // Sent to a button this time, where the save went to a text box, so that the two keys are
    // tried from different controls.
    QTest::keyClick(form.Command3, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(kindsAsked(dialog), (std::vector{Kind::Save, Kind::Open}));
    EXPECT_EQ(dialog.last().caption, QStringLiteral("Apri lezione"));
    EXPECT_EQ(dialog.last().filters, QStringLiteral("Lezione MORVELTA (*.morvelta)"));
    // Where the lesson open is.
    EXPECT_EQ(dialog.last().directory, QDir(folder.path()).absolutePath());
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_EQ(program().current(), &form);
}

TEST_F(Form4LessonTest, AnOpenedLessonReplacesEverythingAndDrawsAsItWasSavedWithoutAWord)
{
    windows::Form4 &form = open();
    windows::Form3 &constants = program().form3();
    // A drawing worth keeping: the first tracing, then one with increments,
    // one stopped by too large an increment, axes and a tracing at another
    // ratio with points outside the field, the first tracing hidden.
    retype(form.Text1, QStringLiteral("1,5"));
    form.Text2->setText(QStringLiteral("2"));
    click(form.Command5);
    form.Text1->setText(QStringLiteral("400"));
    click(form.Command5);
    form.Text1->setText(QStringLiteral("0"));
    // New constants accepted in the constants window, a new ratio in the
    // calibration, and the plot window's set-up once more.
    const std::array<QLineEdit *, 4> boxes = {constants.Text1, constants.Text2, constants.Text3, constants.Text4};
    const std::array<double, 4> typed = {200, 180, 470, 0};
    // The boxes and the shared values are separate places, and held() reads both. Filling only one
    // of them would leave the window showing constants other than those the tracing uses.
    for (std::size_t i = 0; i < 4; ++i)
        boxes[i]->setText(QString::number(typed[i]));
    program().shared().VALa = typed[0];
    program().shared().VALb = typed[1];
    program().shared().VALc = typed[2];
    program().shared().VALd = typed[3];
    program().shared().Incr = 0.87;
    program().shared().announce();
    form.Form_Activate();
    // Index 1 is the first tracing, because the axes drawn with it stand at index 0.
    form.drawing().setHidden(1, true);
    // Which the lesson remembers as a box that holds no number.
    form.Text2->setText(QStringLiteral("x"));
    ASSERT_EQ(messages().texts.size(), 1 + 4); // too large; four times "fuori campo XE"
    messages().texts.clear();

    dialog.answerPath = file("lezione.morvelta");
    form.saveLesson();
    const Held saved = held();
    // Traces once more after the save, to learn what the next tracing draws and says from this
    // state. The reopened lesson must lead to the same result at the end of the test.
    click(form.Command5);
    const Held savedThenTraced = held();
    const QStringList savedTracingSaid = messages().texts;
    ASSERT_EQ(savedTracingSaid.size(), 1 + 4); // the box repaired, and the points outside

    // Everything else, then the lesson again.
    click(form.Command2);
    form.Text1->setText(QStringLiteral("7"));
    program().shared().Incr = 0.99;
    program().shared().Miocolor = 9;
    // Text in place of a number, so that opening the lesson has to bring back the kind of the
    // value as well as its amount.
    program().shared().VALb = QString();
    constants.Text1->setText(QStringLiteral("1"));
    messages().texts.clear();
    dialog.openPath = file("lezione.morvelta");
    // The lesson changed since it was saved: its changes go.
    messages().answer = toolkit::MessageBox::Choice::Discard;
    QTest::keyClick(form.Command3, Qt::Key_O, Qt::ControlModifier);
    // The question names the lesson by its file name without the suffix. It is recorded apart from
    // the messages, which is why texts can still be empty on the next line.
    EXPECT_EQ(messages().questions, QStringList(QStringLiteral("Salvare le modifiche alla lezione «lezione»?")));
    EXPECT_TRUE(messages().texts.isEmpty());
    const Held opened = held();
    // The file holds no text for a box without a number, so the "x" cannot come back. That box is
    // the one difference allowed between the state saved and the state opened.
    Held expected = saved;
    expected.increments[1] = QString(); // the box that held no number is empty
    EXPECT_TRUE(opened.sameButGroups(expected));
    EXPECT_EQ(opened.image, expected.image);
    // Six entries: axes and the first tracing, the two tracings made with the button, then axes
    // and a tracing from the second set-up. Only the first tracing was hidden.
    EXPECT_EQ(opened.hidden, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(program().shared().Contr, toolkit::NumberOrText(1.0)); // the defaults are not loaded over them
    EXPECT_EQ(form.drawing().refusedCount(), 0U);

    // The next tracing is the same as the one the saved program made.
    click(form.Command5);
    // The messages agree although the box held "x" then and is empty now: neither is a number, so
    // the tracing repairs the box and says so both times.
    EXPECT_EQ(messages().texts, savedTracingSaid);
    EXPECT_TRUE(held().sameButGroups(savedThenTraced));
}

TEST_F(Form4LessonTest, NumbersShowInTheRegionalFormatAndNoNumberAsAnEmptyBox)
{
    windows::Form4 &form = open();
    lesson::Lesson given;
    given.ratio = 0.87;
    // The second constant has more digits than its box shows: the shared value must keep all of
    // them while the box reads "0,3". The third has no value, and must become empty text rather
    // than zero.
    given.constants = {86.0, 0.30000000000000004, std::nullopt, -27.0};
    given.increments = {1.5, std::nullopt};
    given.counter = 13;
    form.loadLesson(given);

    const Held now = held();
    EXPECT_EQ(now.constants[0], toolkit::NumberOrText(86.0));
    EXPECT_EQ(now.constants[1], toolkit::NumberOrText(0.30000000000000004));
    EXPECT_EQ(now.constants[2], toolkit::NumberOrText(QString())); // as a box that held no number leaves it
    EXPECT_EQ(now.constantBoxes[0], QStringLiteral("86"));
    EXPECT_EQ(now.constantBoxes[1], QStringLiteral("0,3"));
    EXPECT_EQ(now.constantBoxes[2], QString());
    EXPECT_EQ(now.constantBoxes[3], QStringLiteral("-27"));
    EXPECT_EQ(now.increments[0], QStringLiteral("1,5"));
    EXPECT_EQ(now.increments[1], QString());
    EXPECT_EQ(now.counter, 13);
    EXPECT_EQ(now.ratio, 0.87);
    EXPECT_EQ(now.ratioShown, QStringLiteral("0,87"));
    // An empty drawing, at the scale of the lesson's ratio.
    EXPECT_TRUE(now.groups.empty());
    // The height follows the ratio: 500 × 0.87 = 435, and CY is half of that, 217.5. At a ratio of
    // 0.55 the height would be 275.
    EXPECT_EQ(now.userHeight, 435.0F);
    EXPECT_EQ(now.CX, 260.0F);
    EXPECT_EQ(now.CY, 217.5F);

    // The constants window's first activation keeps the lesson's values.
    showAndSettle(WindowName::Form3);
    const Held shown = held();
    EXPECT_EQ(shown.constantBoxes[1], QStringLiteral("0,3"));
    EXPECT_EQ(shown.constantBoxes[2], QString());
    EXPECT_TRUE(messages().texts.isEmpty());
}

TEST_F(Form4LessonTest, ATracingAtAnotherRatioThanItsAxesKeepsTheScaleOfItsOwn)
{
    windows::Form4 &form = open();
    lesson::Lesson given;
    given.ratio = 0.55;
    given.counter = 1;
    // The axes have the lesson's ratio and the tracing another, so one scale for the whole drawing
    // would fail: the heights expected are 500 × 0.55 = 275 and 500 × 0.87 = 435.
    given.drawing = {lesson::Axes{0.55}, lesson::Tracing{0.87, {86, 55, 112, -27}, {0, 0}, 0, false}};
    form.loadLesson(given);
    const auto &entries = form.drawing().model().entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].group->userSize().height, 275.0F);
    EXPECT_EQ(entries[1].group->userSize().height, 435.0F);
    // The cast gives null if the record is of another type, and the assertion after it ends the
    // test before the pointer is used.
    const auto *record = dynamic_cast<const document::TracingGroupRecord *>(entries[1].group->record());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ratio, 0.87);
    EXPECT_EQ(record->tracing.CY, 217.5F);
    // And the next tracing lies on it.
    EXPECT_EQ(form.values.CY, 217.5F);
    // Reading the lesson back from the window must give the entries that went in, each with its
    // own ratio.
    EXPECT_EQ(form.lesson().drawing, given.drawing);
}

TEST_F(Form4LessonTest, ALessonsAxesTakeTheInkOfTheWindowThatOpensIt)
{
    windows::Form4 &form = open();
    QPalette dark = form.surface().palette();
    dark.setColor(QPalette::Window, QColor(20, 20, 40));
    dark.setColor(QPalette::WindowText, QColor(250, 250, 200));
    // The palette has to be in place before the lesson is loaded, since the axes are to be drawn
    // in the colours the window has at that moment.
    form.surface().setPalette(dark);
    lesson::Lesson given;
    given.ratio = 0.55;
    given.drawing = {lesson::Axes{0.55}};
    form.loadLesson(given);
    toolkit::Drawing &drawing = form.drawing();
    // The first point lies on the vertical axis, at x = 260, and must have the text colour; the
    // second, (450, 250), lies off both axes and must show the background. toPixels() turns the
    // drawing's units into pixels of the image.
    EXPECT_EQ(testing_support::pixelAt(drawing.image(), drawing.toPixels(260, 20)), QColor(250, 250, 200));
    EXPECT_EQ(testing_support::pixelAt(drawing.image(), drawing.toPixels(450, 250)), QColor(20, 20, 40));
}

TEST_F(Form4LessonTest, ATracingThatReadOtherIncrementsOnTheWayIsKeptWithItsFirst)
{
    windows::Form4 &form = open();
    // The message of the first step is open when the other box changes.
    form.Text2->setText(QStringLiteral("x"));
    // Runs while a message is open, in the middle of the tracing. The "x" brings up a message at
    // the first step, which has already read 0 from Text1; from the second step on the tracing
    // reads 3.
    messages().whileOpen = [&form](const QString &) { form.Text1->setText(QStringLiteral("3")); };
    click(form.Command5);
    // Taken away again so that later messages leave the box alone.
    messages().whileOpen = nullptr;
    const auto *record = dynamic_cast<const document::TracingGroupRecord *>(
        form.drawing().model().entries().back().group->record());
    ASSERT_NE(record, nullptr);
    // The record holds both pairs of increments, the one the tracing began with and the one in
    // force from step 1.
    ASSERT_EQ(record->tracing.increments.size(), 2U);
    EXPECT_EQ(record->tracing.incrementsAt(1).V1e, 3.0);
    const lesson::Lesson saved = form.lesson();
    // A lesson has room for one pair per tracing, and the first is kept: 0 from Text1, and 0 for
    // the "x" that was repaired. std::get throws if the last entry is not a tracing.
    EXPECT_EQ(std::get<lesson::Tracing>(saved.drawing.back()).increments, (std::array<double, 2>{0, 0}));
}

struct BrokenFile {
    const char *what;
    QByteArray bytes; // nothing: no file at all
    // The reason alone, in UTF-8; the test puts it into the full sentence after the path.
    const char *says;
};

// GoogleTest finds this by its name and the type of its argument, so it must stay in the namespace
// of BrokenFile. Without it a failing row would be printed as raw bytes instead of by its
// description.
void PrintTo(const BrokenFile &row, std::ostream *out)
{
    *out << row.what;
}

// Pastes its arguments in as they are, without quoting or checking them, so a row can put a string
// where a number belongs, or a bare NaN. The rest of the text is a well-formed lesson, which
// leaves the argument as the only cause for a refusal.
QByteArray lessonWith(const char *ratio, const char *counter, const char *drawing = "[]")
{
    return QByteArray(R"({"format": "morvelta-lesson", "version": 1, "ratio": )") + ratio
           + R"(, "constants": [86, 55, 112, -27], "increments": [0, 0], "counter": )" + counter
           + R"(, "drawing": )" + drawing + '}';
}

// A lesson with n axes in its drawing. The comma goes before each entry but the first, so
// manyAxes(0) gives "[]" and manyAxes(2) two entries with one comma.
QByteArray manyAxes(int n)
{
    QByteArray entries = "[";
    for (int i = 0; i < n; ++i)
        entries += i == 0 ? R"({"axes": {"ratio": 0.55}})" : R"(, {"axes": {"ratio": 0.55}})";
    return lessonWith("0.55", "0", entries + ']');
}

class Form4BrokenLessonTest : public Form4LessonTest, public testing::WithParamInterface<BrokenFile> {};

TEST_P(Form4BrokenLessonTest, IsReportedAndChangesNothing)
{
    const BrokenFile &row = GetParam();
    windows::Form4 &form = open();
    // A further tracing and a changed box take the window away from its opening state, so a
    // refused file that reset the window would show up in the comparison.
    click(form.Command5);
    form.Text1->setText(QStringLiteral("1,5"));
    const QString path = file("rotta.morvelta");
    // A null array means that no file is written, which is not the same as an empty one. Otherwise
    // the file is closed, and its bytes flushed, when the QFile goes out of scope, before the
    // lesson is opened.
    if (!row.bytes.isNull()) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        ASSERT_EQ(written.write(row.bytes), row.bytes.size());
    }
    const Held before = held();
    // Held does not include Contr, so it is compared on its own.
    const toolkit::NumberOrText contr = program().shared().Contr;
    messages().texts.clear();
    messages().lastTitle.clear();
    dialog.openPath = path;
    form.openLesson();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("La lezione %1 non si può aprire: %2.").arg(path, QString::fromUtf8(row.says))));
    EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
    // The full comparison, groups by address: a drawing thrown away and built again would fail
    // here even if it looked the same.
    EXPECT_EQ(held(), before);
    EXPECT_EQ(program().shared().Contr, contr);
}

// Most rows break one rule just past its limit: 14 for a counter up to 13, 10,001 entries for
// 10,000, a valid lesson followed by 16 × 1024 × 1024 spaces. Positions in the text count from 0,
// so in {"format": morvelta} the m is at 11. The rows for another format and a newer version leave
// out the remaining keys, and so also require that those two are checked before any key is looked
// for.
INSTANTIATE_TEST_SUITE_P(
    EachKind, Form4BrokenLessonTest,
    testing::Values(
        BrokenFile{"no file", QByteArray(), "non esiste"},
        BrokenFile{"larger than 16 MB", lessonWith("0.55", "0") + QByteArray(16 * 1024 * 1024, ' '),
                   "il file è più grande di 16 MB"},
        BrokenFile{"not JSON", "{\"format\": morvelta}", "il testo non è JSON valido (errore alla posizione 11)"},
        BrokenFile{"not a lesson", R"({"format": "svg", "version": 1})", "il file non è una lezione di MORVELTA"},
        BrokenFile{"a newer version", R"({"format": "morvelta-lesson", "version": 2})",
                   "è della versione 2 del formato, più recente della 1 che il programma sa leggere"},
        BrokenFile{"a key missing", R"({"format": "morvelta-lesson", "version": 1, "ratio": 0.55})", "manca «constants»"},
        BrokenFile{"a key of the wrong type", lessonWith("0.55", "\"3\""), "«counter» deve essere un numero intero"},
        BrokenFile{"a number that is not finite", lessonWith("0.55", "0", R"([{"axes": {"ratio": NaN}}])"),
                   "«drawing[0].axes.ratio» non è un numero finito"},
        BrokenFile{"a ratio outside 0,51 to 1,11", lessonWith("1.2", "0"),
                   "«ratio» vale 1,2, fuori dall'intervallo da 0,51 a 1,11"},
        BrokenFile{"a counter outside 0 to 13", lessonWith("0.55", "14"), "«counter» vale 14, fuori dall'intervallo da 0 a 13"},
        BrokenFile{"more than 10,000 entries", manyAxes(10001),
                   "«drawing» ha 10.001 elementi, più dei 10.000 che una lezione può avere"}));

TEST_F(Form4LessonTest, ACancelledDialogChangesNothing)
{
    windows::Form4 &form = open();
    const Held before = held();
    // No path has been given to the scripted dialogs, and they answer as if cancelled.
    form.openLesson();
    form.saveLesson();
    // Shows that both dialogs were really asked, so that the unchanged state is not the result of
    // nothing having run.
    EXPECT_EQ(kindsAsked(dialog), (std::vector{Kind::Open, Kind::Save}));
    EXPECT_EQ(held(), before);
    EXPECT_TRUE(messages().texts.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(Form4LessonTest, ALessonThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    windows::Form4 &form = open();
    // The folder "manca" is not created, and the save must not create it either: the test's folder
    // has to be empty at the end.
    const QString path = file("manca/lezione.morvelta");
    dialog.answerPath = path;
    form.saveLesson();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("Impossibile salvare la lezione nel file ") + path
                                            + QStringLiteral(": la cartella non esiste")));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// What names a pipe or a folder is refused at once from "Apri lezione…",
// and the drawing stays.
TEST_F(Form4LessonTest, APipeOrAFolderIsRefusedAtOnceAndChangesNothing)
{
    windows::Form4 &form = open();
    const QString pipe = file("tubo.morvelta");
    // Opening a pipe to read normally waits until someone writes to it, and nobody does here. An
    // attempt to read it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("cartella.morvelta")));
    // Taken once, before the loop, so the second refusal is also measured against the state before
    // the first.
    const Held before = held();
    for (const auto &[path, says] : {std::pair{pipe, "è una pipe"},
                                     std::pair{file("cartella.morvelta"), "è una cartella"}}) {
        messages().texts.clear();
        dialog.openPath = path;
        form.openLesson();
        EXPECT_EQ(messages().texts,
                  QStringList(QStringLiteral("La lezione %1 non si può aprire: %2.").arg(path, QString::fromUtf8(says))));
        EXPECT_EQ(held(), before);
    }
}

// The largest lesson the reader takes, traced once more, would be refused
// when opened again: the save says so before it asks for a name.
TEST_F(Form4LessonTest, ALessonBeyondWhatTheReaderTakesIsNotSaved)
{
    windows::Form4 &form = open();
    QFile largest(file("grande.morvelta"));
    ASSERT_TRUE(largest.open(QIODevice::WriteOnly));
    largest.write(manyAxes(static_cast<int>(lesson::kMaxEntries)));
    // Closed before the lesson is opened, so that all the bytes are in the file when it is read.
    largest.close();
    dialog.openPath = file("grande.morvelta");
    form.openLesson();
    // Exactly the largest number of entries must still open without a message; the click that
    // follows adds one, which makes 10,001.
    ASSERT_TRUE(messages().texts.isEmpty()) << messages().texts.join(QLatin1Char('\n')).toStdString();
    click(form.Command5);
    // Forgets the dialog that opened the file, so the list can show whether the save asked for a
    // name.
    dialog.asked.clear();
    dialog.answerPath = file("di-nuovo.morvelta");
    form.saveLesson();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("Impossibile salvare la lezione: «drawing» ha 10.001 elementi, "
                                                           "più dei 10.000 che una lezione può avere")))
        << messages().texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialog.asked.empty());
    EXPECT_FALSE(QFile::exists(file("di-nuovo.morvelta")));
}

// A disk that is full: the lesson, the picture and the numbers saved over
// files the user had leave them byte for byte, and the message says why.
class FullDisk final : public toolkit::WriteCalls {
public:
    // Fails the way the system call does on a full disk, with -1 and ENOSPC in errno, and writes
    // nothing. The message's reason, "spazio esaurito sul disco", comes from that error.
    ssize_t write(int, const char *, std::size_t) override
    {
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(Form4LessonTest, OnAFullDiskEverySaveSaysSoAndLosesNothing)
{
    windows::Form4 &form = open();
    // Must outlive its use in the loop, since replace() is given its address.
    FullDisk full;
    // The three kinds of save, each with the start of its own message; the reason after it is the
    // same for all.
    const struct {
        const char *name;
        std::function<void()> save;
        const char *says;
    } saves[] = {
        {"lezione.morvelta", [&form] { form.saveLesson(); }, "Impossibile salvare la lezione nel file %1"},
        {"disegno.png", [&form] { form.savePicture(); }, "Impossibile salvare l'immagine nel file %1"},
        {"dati.csv", [&form] { form.saveData(); }, "Impossibile salvare i dati nel file %1"},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.name);
        const QString path = file(save.name);
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("what the user had");
        earlier.close();
        messages().texts.clear();
        dialog.answerPath = path;
        toolkit::WriteCalls::replace(&full);
        save.save();
        // Put back before the checks, so that the failing calls are in force for the save alone.
        toolkit::WriteCalls::replace(nullptr);
        EXPECT_EQ(messages().texts,
                  QStringList(QString::fromUtf8(save.says).arg(path) + QStringLiteral(": spazio esaurito sul disco")));
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "what the user had");
        // Hidden files are counted too, so that a half-written file left beside the user's would
        // be noticed, even under a name with a leading dot.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Clears the folder for the next row, whose count must again be 1.
        QFile::remove(path);
    }
}

} // namespace

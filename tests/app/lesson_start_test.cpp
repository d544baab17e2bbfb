// A lesson saved in one run of the program and given to the next at its
// start, as a double click in the file manager does: the plot window opens
// on the same drawing and values, with no tracing of its own, and the other
// windows are reached from there as usual. A lesson that cannot be used is
// reported, and the program starts as it always does.

#include "app/registry.h"
#include "app/start.h"
#include "lesson/lesson.h"
#include "programtest.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <sys/stat.h>

namespace {

using testing_support::click;
using testing_support::messages;
using testing_support::processEvents;
using testing_support::retype;
using windows::WindowName;

// What the user sees of a run: the drawing's pixels and every value a lesson holds.
struct Seen {
    QImage drawing;
    std::size_t groups = 0;
    toolkit::NumberOrText constants[4];
    QString constantBoxes[4];
    QString increments[2];
    std::int16_t counter = 0;
    double ratio = 0;
    bool operator==(const Seen &) const = default;
};

class LessonStartTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        toolkit::SaveDialog::replace(&dialog);
    }

    void TearDown() override
    {
        toolkit::SaveDialog::replace(nullptr);
        ProgramTest::TearDown();
    }

    Seen seen()
    {
        processEvents();
        app::Registry &program = registry();
        windows::Form3 &constants = program.form3();
        windows::Form4 &plot = program.form4();
        Seen now;
        now.drawing = plot.drawing().image().copy();
        now.groups = plot.drawing().model().groupCount();
        const toolkit::NumberOrText *values[] = {&registry().shared().VALa, &registry().shared().VALb, &registry().shared().VALc, &registry().shared().VALd};
        const QLineEdit *boxes[] = {constants.Text1, constants.Text2, constants.Text3, constants.Text4};
        for (std::size_t i = 0; i < 4; ++i) {
            now.constants[i] = *values[i];
            now.constantBoxes[i] = boxes[i]->text();
        }
        now.increments[0] = plot.Text1->text();
        now.increments[1] = plot.Text2->text();
        now.counter = registry().shared().Miocolor;
        now.ratio = program.shared().Incr;
        return now;
    }

    // The program's own road to the plot window: the calibration at 0,57,
    // constants typed and accepted.
    windows::Form4 &roadToThePlot()
    {
        app::Registry &program = registry();
        app::start(program, QString());
        processEvents();
        click(program.form1().Command1);
        QTest::keyClick(program.form2().HScroll1, Qt::Key_Right);
        QTest::keyClick(program.form2().HScroll1, Qt::Key_Right);
        click(program.form2().Command1);
        retype(program.form3().Text2, QStringLiteral("40,5"));
        click(program.form3().Command2);
        EXPECT_EQ(program.current(), &program.form4());
        return program.form4();
    }

    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    testing_support::ScriptedDialogs dialog;
};

TEST_F(LessonStartTest, ALessonSavedOpensInTheNextRunAsItWasSaved)
{
    windows::Form4 &plot = roadToThePlot();
    retype(plot.Text1, QStringLiteral("2"));
    click(plot.Command5);
    retype(plot.Text2, QStringLiteral("-1,5"));
    click(plot.Command5);
    dialog.answerPath = file("lezione.morvelta");
    plot.saveLesson();
    const Seen saved = seen();
    ASSERT_EQ(saved.groups, 4U);
    ASSERT_EQ(saved.counter, 3);
    click(plot.Command5);
    const Seen savedThenTraced = seen();
    ASSERT_TRUE(messages().texts.isEmpty());

    restart();
    app::start(registry(), file("lezione.morvelta"));
    processEvents();
    app::Registry &program = registry();
    windows::Form4 &opened = program.form4();
    EXPECT_EQ(program.current(), &opened);
    EXPECT_TRUE(opened.isVisible());
    EXPECT_TRUE(opened.isMaximized());
    EXPECT_FALSE(program.form1().isVisible());
    EXPECT_EQ(seen(), saved); // no tracing of its own, the same pixels and values
    EXPECT_TRUE(messages().texts.isEmpty());

    // The window system activating the plot window is no new set-up either.
    QWindowSystemInterface::handleWindowActivated(nullptr);
    processEvents();
    QWindowSystemInterface::handleWindowActivated(opened.windowHandle());
    processEvents();
    EXPECT_EQ(seen(), saved);

    click(opened.Command5);
    EXPECT_EQ(seen(), savedThenTraced);
    EXPECT_TRUE(messages().texts.isEmpty());
}

TEST_F(LessonStartTest, FromALessonTheOtherWindowsAreReachedAsUsual)
{
    lesson::Lesson given;
    given.ratio = 0.87;
    given.constants = {100.0, 30.0, 50.0, 10.0};
    given.increments = {0.0, 0.0};
    given.counter = 5;
    given.drawing = {lesson::Axes{0.55}};
    ASSERT_TRUE(toolkit::saveFile(file("lezione.morvelta"), lesson::write(given)).ok());
    app::start(registry(), file("lezione.morvelta"));
    processEvents();
    app::Registry &program = registry();
    ASSERT_EQ(program.current(), &program.form4());
    EXPECT_EQ(program.form4().drawing().itemCount(), 2U);

    // Back to the constants: the lesson's, not the defaults, in white boxes.
    click(program.form4().Command1);
    ASSERT_EQ(program.current(), &program.form3());
    EXPECT_EQ(program.form3().Text1->text(), QStringLiteral("100"));
    EXPECT_EQ(program.form3().Text4->text(), QStringLiteral("10"));
    EXPECT_EQ(program.form3().Text1->palette().color(QPalette::Base), QColor(255, 255, 255));
    // On again: the plot window's set-up at the lesson's ratio, with its constants and colours.
    click(program.form3().Command2);
    ASSERT_EQ(program.current(), &program.form4());
    windows::Form4 &plot = program.form4();
    EXPECT_EQ(plot.drawing().userHeight(), 435.0F);
    EXPECT_EQ(plot.values.CY, 217.5F);
    EXPECT_EQ(plot.drawing().itemCount(), 2U + 2U + 3 * 91);
    EXPECT_EQ(program.shared().Miocolor, 6);
    EXPECT_TRUE(messages().texts.isEmpty());
}

TEST_F(LessonStartTest, ALessonThatCannotBeUsedIsReportedAndTheTitleWindowOpens)
{
    const QString path = file("manca.morvelta");
    app::start(registry(), path);
    processEvents();
    app::Registry &program = registry();
    EXPECT_EQ(messages().texts,
              QStringList(windows::text::lessonRefused(path, lesson::Error{lesson::Problem::NotFound, {}, {}, -1, 0})));
    EXPECT_EQ(messages().texts.constFirst(), QStringLiteral("La lezione %1 non si può aprire: non esiste.").arg(path));
    EXPECT_EQ(program.current(), &program.form1());
    EXPECT_TRUE(program.form1().isVisible());
    EXPECT_FALSE(program.hasForm2());
    EXPECT_FALSE(program.hasForm3());
    EXPECT_FALSE(program.hasForm4());
}

// A lesson that is a named pipe is refused at once at the start, saying
// what it is: opening it would wait for a writer that never comes.
TEST_F(LessonStartTest, APipeIsRefusedAtOnceAndTheTitleWindowOpens)
{
    const QString path = file("tubo.morvelta");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    app::start(registry(), path);
    processEvents();
    EXPECT_EQ(messages().texts, QStringList(QStringLiteral("La lezione %1 non si può aprire: è una pipe.").arg(path)));
    EXPECT_EQ(registry().current(), &registry().form1());
}

// Started from a lesson, the plot window shows the program's icon, and the
// drawing belongs to the lesson's file: Ctrl+S rewrites it, and a change asks
// before ESCI.
TEST_F(LessonStartTest, StartedFromALessonTheWindowHasTheIconAndTheLessonIsItsDocument)
{
    dialog.answerPath = file("lezione1.morvelta");
    roadToThePlot().saveLessonAs();
    ASSERT_TRUE(QFileInfo::exists(dialog.answerPath));

    restart();
    QApplication::setWindowIcon(QIcon());
    app::start(registry(), dialog.answerPath);
    windows::Form4 &plot = registry().form4();
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    EXPECT_EQ(plot.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(plot.lessonPath(), QFileInfo(dialog.answerPath).absoluteFilePath());
    EXPECT_FALSE(plot.hasUnsavedChanges());
    click(plot.Command5);
    messages().answer = toolkit::MessageBox::Choice::Cancel;
    click(plot.Command3);
    EXPECT_EQ(messages().questions, QStringList(QStringLiteral("Salvare le modifiche alla lezione «lezione1»?")));
    EXPECT_FALSE(registry().endRequested());
}

} // namespace

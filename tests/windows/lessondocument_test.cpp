// The lesson as a document in the plot window: Ctrl+S rewrites the file the
// drawing belongs to, a changed lesson asks before it is lost, the recent
// lessons are kept from one run to the next, and the file dialogs start
// where the user works.

#include "lesson/lesson.h"
#include "toolkit/button.h"
#include "toolkit/recentfiles.h"
#include "toolkit/savedialog.h"
#include "toolkit/settings.h"
#include "windowtest.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <vector>

namespace {

using testing_support::click;
using testing_support::messages;
using Choice = toolkit::MessageBox::Choice;

using Kind = testing_support::ScriptedDialogs::Kind;

// The kinds of the dialogs asked, in order.
std::vector<Kind> kindsAsked(const testing_support::ScriptedDialogs &dialog)
{
    std::vector<Kind> kinds;
    for (const auto &asked : dialog.asked)
        kinds.push_back(asked.kind);
    return kinds;
}

class LessonDocumentTest : public testing_support::PlotWindowTest {
protected:
    QString file(const QString &name) const { return QDir(folder.path()).absoluteFilePath(name); }

    static QByteArray contents(const QString &path)
    {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

    // A lesson saved with Ctrl+S, and the drawing changed after it.
    windows::Form4 &changedLesson()
    {
        windows::Form4 &form = open();
        dialog.answerPath = file(QStringLiteral("lezione1.morvelta"));
        QTest::keyClick(form.Command3, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(form.hasUnsavedChanges());
        click(form.Command5);
        EXPECT_TRUE(form.hasUnsavedChanges());
        dialog.asked.clear();
        return form;
    }

    // The entries of the recent lessons' menu as the drawing's menu shows them.
    static QList<QAction *> recentEntries(windows::Form4 &form)
    {
        QList<QAction *> entries;
        testing_support::rightClickDrawing(form, [&entries](QMenu &menu) {
            for (QAction *action : menu.actions()) {
                if (action->text() == windows::text::kRecentLessons && action->menu() != nullptr)
                    entries = action->menu()->actions();
            }
        });
        return entries;
    }
};

TEST_F(LessonDocumentTest, CtrlSFirstAsksWhereThenRewritesTheSameFileInPlace)
{
    windows::Form4 &form = open();
    dialog.answerPath = file(QStringLiteral("lezione1"));
    QTest::keyClick(form.Command3, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(kindsAsked(dialog), std::vector{Kind::Save});
    EXPECT_TRUE(dialog.last().directory.endsWith(
        QStringLiteral("/lezione-%1.morvelta").arg(QDate::currentDate().toString(Qt::ISODate))));
    const QString saved = file(QStringLiteral("lezione1.morvelta"));
    EXPECT_EQ(form.lessonPath(), saved);
    const QByteArray first = contents(saved);

    click(form.Command5);
    QTest::keyClick(form.Text1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialog.asked.size(), 1U); // no question the second time
    EXPECT_EQ(filesWritten(), QStringList(QStringLiteral("lezione1.morvelta")));
    EXPECT_NE(contents(saved), first);
    EXPECT_EQ(contents(saved), lesson::write(form.lesson()));
    EXPECT_FALSE(form.hasUnsavedChanges());
    EXPECT_TRUE(messages().texts.isEmpty());

    // "con nome" asks again, proposing the lesson's own name where it is.
    dialog.answerPath = file(QStringLiteral("lezione2.morvelta"));
    QTest::keyClick(form.Command3, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.asked.size(), 2U);
    EXPECT_EQ(dialog.last().directory, saved);
    EXPECT_EQ(form.lessonPath(), file(QStringLiteral("lezione2.morvelta")));
}

struct Answer {
    const char *what;
    Choice answer;
    bool goesOn;     // the program ends, or the dialog opens
    bool saved;      // the lesson's file holds the changes
};

const Answer kAnswers[] = {
    {"Salva saves the lesson in place first", Choice::Save, true, true},
    {"Non salvare lets the changes go", Choice::Discard, true, false},
    {"Annulla (Escape) keeps the lesson and the program", Choice::Cancel, false, false},
};

TEST_F(LessonDocumentTest, AChangedLessonAsksBeforeESCI)
{
    for (const Answer &answer : kAnswers) {
        SCOPED_TRACE(answer.what);
        // A run of its own.
        TearDown();
        SetUp();
        windows::Form4 &form = changedLesson();
        const QString path = form.lessonPath();
        const QByteArray before = contents(path);
        messages().answer = answer.answer;
        click(form.Command3);
        EXPECT_EQ(messages().questions, QStringList(QStringLiteral("Salvare le modifiche alla lezione «lezione1»?")));
        EXPECT_EQ(messages().lastTitle, QStringLiteral("MORVELTA"));
        EXPECT_EQ(program().endRequested(), answer.goesOn);
        EXPECT_EQ(contents(path) != before, answer.saved);
        EXPECT_TRUE(dialog.asked.empty());
    }
}

TEST_F(LessonDocumentTest, AChangedLessonAsksBeforeAnotherIsOpened)
{
    for (const Answer &answer : kAnswers) {
        SCOPED_TRACE(answer.what);
        TearDown();
        SetUp();
        windows::Form4 &form = changedLesson();
        const QString path = form.lessonPath();
        const QByteArray before = contents(path);
        const std::size_t items = form.drawing().itemCount();
        messages().answer = answer.answer;
        dialog.openPath = path;
        QTest::keyClick(form.Command3, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(messages().questions.size(), 1);
        EXPECT_EQ(kindsAsked(dialog), answer.goesOn ? std::vector{Kind::Open} : std::vector<Kind>());
        EXPECT_EQ(contents(path) != before, answer.saved);
        if (answer.goesOn)
            EXPECT_FALSE(form.hasUnsavedChanges());
        else
            EXPECT_EQ(form.drawing().itemCount(), items);
    }
}

// ESCI ends at once for a drawing that belongs to no lesson file, and for a
// lesson unchanged since it was saved or opened.
TEST_F(LessonDocumentTest, NoQuestionWithoutChangesToALessonFile)
{
    windows::Form4 &form = open();
    click(form.Command5);
    click(form.Command3);
    EXPECT_TRUE(program().endRequested());
    EXPECT_TRUE(messages().questions.isEmpty());

    TearDown();
    SetUp();
    windows::Form4 &again = changedLesson();
    QTest::keyClick(again.Command3, Qt::Key_Z, Qt::ControlModifier); // back to the state saved
    EXPECT_FALSE(again.hasUnsavedChanges());
    click(again.Command3);
    EXPECT_TRUE(program().endRequested());
    EXPECT_TRUE(messages().questions.isEmpty());
}

TEST_F(LessonDocumentTest, TheRecentLessonsAreKeptNewestFirstTheMissingGreyed)
{
    toolkit::Settings()->clear();
    {
        windows::Form4 &form = open();
        EXPECT_TRUE(recentEntries(form).isEmpty());
        form.activateWindow(); // after the menu
        testing_support::processEvents();
        for (int i = 1; i <= 10; ++i) {
            dialog.answerPath = file(QStringLiteral("l%1.morvelta").arg(i));
            QTest::keyClick(form.Command3, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        }
        // l3 again, from the dialog: it comes first.
        dialog.openPath = file(QStringLiteral("l3.morvelta"));
        QTest::keyClick(form.Command3, Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(QFile::remove(file(QStringLiteral("l9.morvelta")))) << filesWritten().join(u' ').toStdString() << messages().texts.join(u'|').toStdString();
    }
    // The next run finds them in the settings.
    TearDown();
    SetUp();
    windows::Form4 &form = open();
    const QList<QAction *> entries = recentEntries(form);
    QStringList names;
    QStringList greyed;
    for (const QAction *entry : entries) {
        names << entry->text();
        if (!entry->isEnabled())
            greyed << entry->text();
    }
    QStringList expected;
    for (const int i : {3, 10, 9, 8, 7, 6, 5, 4})
        expected << QStringLiteral("l%1.morvelta").arg(i);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(greyed, QStringList(QStringLiteral("l9.morvelta")));

    // An entry opens its lesson, after the question a changed lesson asks.
    click(form.Command5);
    entries.at(1)->trigger();
    EXPECT_EQ(form.lessonPath(), file(QStringLiteral("l10.morvelta")));
    EXPECT_TRUE(messages().questions.isEmpty()); // the drawing belonged to no file
    click(form.Command5);
    messages().answer = Choice::Cancel;
    recentEntries(form).at(1)->trigger(); // l3, now second
    EXPECT_EQ(messages().questions.size(), 1);
    EXPECT_EQ(form.lessonPath(), file(QStringLiteral("l10.morvelta")));
}

// The open lesson's folder and name, else the last folder chosen for the kind,
// else the documents folder, else home; never the working folder.
TEST_F(LessonDocumentTest, TheDialogsStartWhereTheUserWorks)
{
    toolkit::Settings()->clear();
    const QString working = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    windows::Form4 &form = open();
    const QString first = toolkit::startFolder(toolkit::Folder::Pictures);
    EXPECT_NE(first, QDir::currentPath());
    EXPECT_TRUE(QFileInfo(first).isDir());

    // A picture exported in a folder: the next export starts there, in
    // this run and the next.
    QDir(folder.path()).mkdir(QStringLiteral("immagini"));
    dialog.answerPath = file(QStringLiteral("immagini/a.png"));
    QTest::keyClick(form.Command3, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(form.Command3, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(dialog.last().directory, file(QStringLiteral("immagini/morvelta.png")));
    EXPECT_EQ(toolkit::startFolder(toolkit::Folder::Pictures), file(QStringLiteral("immagini")));
    // Another kind keeps its own.
    EXPECT_EQ(toolkit::startFolder(toolkit::Folder::Data), toolkit::startFolder(toolkit::Folder::Lessons));

    // With a lesson open: its folder and its name, for every kind.
    dialog.answerPath = file(QStringLiteral("lezione1.morvelta"));
    QTest::keyClick(form.Command3, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form.Command3, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(dialog.last().directory, file(QStringLiteral("lezione1.png")));
    QTest::keyClick(form.Command3, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog.last().directory, file(QStringLiteral("lezione1.csv")));
    QTest::keyClick(form.Command3, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialog.last().directory, QDir(folder.path()).absolutePath());

    // A remembered folder that has gone is not offered.
    toolkit::Settings()->setValue(QStringLiteral("folders/data"), file(QStringLiteral("sparita")));
    EXPECT_NE(toolkit::startFolder(toolkit::Folder::Data), file(QStringLiteral("sparita")));
    QDir::setCurrent(working);
}

} // namespace

// Qt's own dialogs in Italian, like the program's words, whatever the regional
// settings: CTest runs these tests under LANG=C and under Italian settings.

#include "support.h"
#include "toolkit/numbers.h"
#include "toolkit/savedialog.h"
#include "toolkit/translation.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The translation is installed before each test body, so every dialog and menu built there takes
// its texts after it. A failed assertion in SetUp makes GoogleTest skip the body, so a translation
// that will not load is reported once, here.
class ItalianTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(toolkit::speakItalian()); }
};

// The search goes through all descendants, so buttons inside a button box are found too. The texts
// keep the "&" that marks the shortcut letter, which is why the tests look for "&Salva" and not
// "Salva".
QStringList buttonTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

TEST_F(ItalianTest, FileDialogReadsItalian)
{
    QFileDialog dialog;
    // A native dialog has none of Qt's child widgets, so the labels looked up below by object name
    // would not be there.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    const auto *fileName = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Cerca in:"));
    EXPECT_EQ(fileName->text(), QStringLiteral("&Nome del file:"));
    EXPECT_TRUE(buttonTexts(dialog).contains(QStringLiteral("&Salva"))) << buttonTexts(dialog).join(u',').toStdString();
    EXPECT_TRUE(buttonTexts(dialog).contains(QStringLiteral("Annulla")));
}

TEST_F(ItalianTest, OverwriteQuestionReadsItalian)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("lezione1.morvelta"));
    // The file has to exist before the dialog accepts its name, or no question about overwriting
    // it would be asked.
    ASSERT_TRUE(toolkit::saveFile(existing, "{}"));
    QFileDialog dialog(nullptr, QString(), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(existing);
    QString asked;
    QStringList answers;
    // The question is a modal box of its own, opened inside accept().
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // With no question on screen the lambda leaves asked and answers empty, and the checks
        // after accept() fail instead of the test crashing here.
        if (box == nullptr)
            return;
        asked = box->text();
        for (QAbstractButton *button : box->buttons())
            answers << button->text();
        // The answer ends the box's own event loop. Without it accept() would not return and the
        // test would hang.
        box->button(QMessageBox::No)->click();
    });
    // As the user's "Salva" does.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    // Only the beginning is compared, as Qt's question goes on after the statement that the file
    // exists.
    EXPECT_TRUE(asked.startsWith(QStringLiteral("lezione1.morvelta esiste già."))) << asked.toStdString();
    EXPECT_TRUE(answers.contains(QStringLiteral("&No"))) << answers.join(u',').toStdString();
}

// The print dialog that the preview opens has Qt's own title: "Stampa", as
// the one the program opens.
TEST_F(ItalianTest, PrintDialogReadsItalian)
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stampa"));
    EXPECT_TRUE(buttonTexts(dialog).contains(QStringLiteral("&Opzioni >>")))
        << buttonTexts(dialog).join(u',').toStdString();
}

TEST_F(ItalianTest, TextBoxMenuReadsItalian)
{
    QLineEdit box;
    // Qt leaves the deletion of this menu to the caller. As it is declared after box, it is
    // destroyed before it.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList entries;
    // An action's text may carry its shortcut after a tab: "&Copia\tCtrl+C" is cut to "&Copia".
    for (const QAction *action : menu->actions())
        entries << action->text().section(u'\t', 0, 0);
    for (const char *entry : {"Ann&ulla", "&Taglia", "&Copia", "&Incolla", "Seleziona tutto"})
        EXPECT_TRUE(entries.contains(QLatin1String(entry))) << entry << " in " << entries.join(u',').toStdString();
}

// The translation changes Qt's words only: numbers keep the regional settings.
TEST_F(ItalianTest, NumbersKeepTheRegionalSettings)
{
    // SetUp has already installed the Italian texts, so a decimal point here shows that they leave
    // the number format alone. The second half shows the comma coming from the locale.
    testing_support::useLocale(QLocale::c());
    EXPECT_EQ(toolkit::doubleToText(1.5), QStringLiteral("1.5"));
    testing_support::useLocale(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(toolkit::doubleToText(1.5), QStringLiteral("1,5"));
}

// The program's own boxes: as wide as their title at least, and the question
// before work is lost with its three answers, Escape meaning "Annulla".
TEST_F(ItalianTest, TheRealBoxesFitTheirTitleAndTheQuestionAnswersEscapeWithAnnulla)
{
    // With nullptr the real boxes open on the screen. The last line of the test hands the
    // recording messages back, for the tests that follow.
    toolkit::MessageBox::replace(nullptr);
    const QString title = QStringLiteral("MORVELTA");
    int width = 0;
    int titleWidth = 0;
    QStringList answers;
    // Call this before the call that opens a box: that call blocks, and the timer fires within the
    // box's event loop. pressEscape is captured by value because look() has returned by then; the
    // locals captured by reference live until the end of the test.
    const auto look = [&](bool pressEscape) {
        QTimer::singleShot(0, [&, pressEscape] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Measured while the box is open, as it is no longer within reach once message() or
            // askToSave() has returned.
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            answers.clear();
            for (QAbstractButton *button : box->buttons())
                answers << button->text();
            if (pressEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->buttons().constFirst()->click();
        });
    };
    look(false);
    toolkit::message(title, QStringLiteral("Ok"));
    EXPECT_GE(width, titleWidth);
    // Rules out an empty pass: had the lambda found no box, both widths would still be 0 and the
    // check above would hold.
    EXPECT_GT(titleWidth, 0);

    look(true);
    const auto choice = toolkit::askToSave(title, QStringLiteral("Salvare le modifiche alla lezione «lezione1»?"));
    EXPECT_EQ(choice, toolkit::MessageBox::Choice::Cancel);
    // The order of the buttons in a box depends on the platform's style, so only the set of texts
    // is compared.
    answers.sort();
    EXPECT_EQ(answers, QStringList({QStringLiteral("Annulla"), QStringLiteral("Non salvare"), QStringLiteral("Salva")}));
    EXPECT_GE(width, titleWidth);
    toolkit::MessageBox::replace(&testing_support::messages());
}

} // namespace

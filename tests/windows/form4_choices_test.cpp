// How the plot window's pictures and pages are made, as the user chooses in
// the export dialog and in the print preview: shown with what was chosen
// last, remembered once a file is chosen or the preview closes, and reaching
// the page that is written or printed.

#include "document/picturechoices.h"
#include "toolkit/button.h"
#include "toolkit/drawing.h"
#include "toolkit/savedialog.h"
#include "toolkit/settings.h"
#include "toolkit/translation.h"
#include "windowtest.h"
#include "windows/form4.h"
#include "windows/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using document::PictureChoices;
using testing_support::processEvents;
using toolkit::Framing;
using toolkit::PageBackground;

void press(QWidget *target, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    QTest::keyClick(target, key, modifiers);
    processEvents();
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// The options a dialog showed, each as the caption chosen or, for a check
// box, its caption after "[x] " or "[ ] ", and "(greyed)" for one fixed for
// the type of file given.
QStringList shown(const toolkit::DialogOptions &options, std::size_t type = 0)
{
    QStringList seen;
    for (const toolkit::DialogOption &option : options) {
        const QString greyed = option.isFixedFor(type) ? QStringLiteral(" (greyed)") : QString();
        if (option.isCheckBox())
            seen << (option.valueFor(type) != 0 ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                        + withoutMnemonic(option.captions.front()) + greyed;
        else
            seen << withoutMnemonic(option.captions.value(option.valueFor(type))) + greyed;
    }
    return seen;
}

// The drawing's own background on a page, just inside its top left corner
// (the page is found by its black axes), where nothing else is drawn.
QColor drawingBackground(const QString &pdf)
{
    const QImage page = testing_support::pdfPage(pdf, 1, 72);
    const QRect drawn = testing_support::axesBox(page);
    if (drawn.isEmpty())
        return {};
    return page.pixelColor(drawn.topLeft() + QPoint(4, 4));
}

// A choice in words, for the failures to read.
std::string named(const toolkit::PictureChoice &choice)
{
    return std::string(choice.background == PageBackground::White ? "white" : "screen")
           + (choice.framing == Framing::Curves ? ", on the curves" : ", the whole field")
           + (choice.legend ? ", legend" : "");
}

std::vector<std::string> named(const std::vector<toolkit::PictureChoice> &choices)
{
    std::vector<std::string> names;
    for (const toolkit::PictureChoice &choice : choices)
        names.push_back(named(choice));
    return names;
}

class PictureChoicesTest : public testing_support::PlotWindowTest {
protected:
    void SetUp() override
    {
        PlotWindowTest::SetUp();
        // Each test as a user who never chose.
        toolkit::Settings()->remove(QStringLiteral("pictures"));
        toolkit::watchPictures([this](const toolkit::PictureText &text) { made.push_back(text.choice); });
    }

    void TearDown() override
    {
        toolkit::watchPictures(nullptr);
        PlotWindowTest::TearDown();
    }

    QColor screen() { return QColor::fromRgb(program().form4().drawing().background()); }

    // How each picture and page was asked for, in order.
    std::vector<toolkit::PictureChoice> made;
};

const QStringList kDefaultExportOptions = {QStringLiteral("Sfondo bianco"), QStringLiteral("Inquadratura sulle curve"),
                                           QStringLiteral("[x] Legenda nell'immagine"),
                                           QStringLiteral("[ ] Legenda anche in «Copia immagine»")};

struct ExportCase {
    const char *what;
    QMap<QString, bool> set; // in the dialog
    QString filter;
    QString file; // empty: the user cancels
    PictureChoices remembered;
    std::vector<toolkit::PictureChoice> made; // how the file was asked for
};

const ExportCase kExports[] = {
    {"untouched, as PDF: the defaults", {}, windows::text::kPdfFilter, QStringLiteral("a.pdf"), {}, {{}}},
    {"the screen's background, as PDF",
     {{QStringLiteral("Sfondo dello schermo"), true}},
     windows::text::kPdfFilter,
     QStringLiteral("b.pdf"),
     {PageBackground::Screen, Framing::Curves, true, false},
     {{PageBackground::Screen, Framing::Curves, false}}},
    {"the whole field and no legend, as PNG",
     {{QStringLiteral("Tutto il campo"), true}, {QStringLiteral("Legenda nell'immagine"), false}},
     windows::text::kPngFilter,
     QStringLiteral("c.png"),
     {PageBackground::White, Framing::Field, false, false},
     {{PageBackground::White, Framing::Field, false}}},
    {"the clipboard's legend, as SVG",
     {{QStringLiteral("Legenda anche in «Copia immagine»"), true}},
     windows::text::kSvgFilter,
     QStringLiteral("d.svg"),
     {PageBackground::White, Framing::Curves, true, true},
     {{PageBackground::White, Framing::Curves, true}}},
    {"every option changed, then cancelled",
     {{QStringLiteral("Sfondo dello schermo"), true},
      {QStringLiteral("Tutto il campo"), true},
      {QStringLiteral("Legenda nell'immagine"), false},
      {QStringLiteral("Legenda anche in «Copia immagine»"), true}},
     windows::text::kPngFilter,
     {},
     {},
     {}},
};

TEST_F(PictureChoicesTest, TheExportShowsTheRememberedOptionsAndKeepsTheAnswerOnlyWithAFile)
{
    windows::Form4 &form = open();
    for (const ExportCase &row : kExports) {
        SCOPED_TRACE(row.what);
        const QStringList before = filesWritten();
        made.clear();
        toolkit::Settings()->remove(QStringLiteral("pictures"));
        dialog.asked.clear();
        dialog.setOptions = row.set;
        dialog.answerFilter = row.filter;
        dialog.answerPath = row.file.isEmpty() ? QString() : folder.filePath(row.file);
        press(form.Command3, Qt::ControlModifier, Qt::Key_E);
        ASSERT_EQ(dialog.asked.size(), 1U);
        const toolkit::DialogOptions &offered = dialog.last().options;
        EXPECT_EQ(shown(offered), kDefaultExportOptions);
        // The page of a PDF always carries its legend.
        EXPECT_EQ(shown(offered, 2).at(2), QStringLiteral("[x] Legenda nell'immagine (greyed)"));
        EXPECT_EQ(shown(offered, 1).at(2), QStringLiteral("[x] Legenda nell'immagine"));

        // Read anew from the settings, and shown so by the next dialog.
        EXPECT_TRUE(PictureChoices::remembered() == row.remembered);
        EXPECT_EQ(named(made), named(row.made));
        dialog.setOptions.clear();
        dialog.answerPath.clear();
        press(form.Command3, Qt::ControlModifier, Qt::Key_E);
        EXPECT_EQ(shown(dialog.last().options), shown(row.remembered.exportOptions({})));
        if (row.file.isEmpty()) {
            EXPECT_EQ(filesWritten(), before);
            continue;
        }
        const QString path = folder.filePath(row.file);
        ASSERT_TRUE(QFile::exists(path));
        if (row.filter == windows::text::kPdfFilter) {
            const bool white = row.made.front().background == PageBackground::White;
            EXPECT_EQ(drawingBackground(path), white ? QColor(Qt::white) : screen());
        }
    }
    EXPECT_TRUE(testing_support::messages().texts.isEmpty());
}

struct PageCase {
    const char *what;
    PictureChoices before;
    QMap<QString, bool> set; // in the preview
    PictureChoices after;
};

const PictureChoices kScreenField = {PageBackground::Screen, Framing::Field, false, true};

const PageCase kPages[] = {
    {"untouched: white", {}, {}, {}},
    {"the screen's background chosen", {}, {{QStringLiteral("Sfondo dello schermo"), true}},
     {PageBackground::Screen, Framing::Curves, true, false}},
    {"white and the curves chosen over remembered others",
     kScreenField,
     {{QStringLiteral("Sfondo bianco"), true}, {QStringLiteral("Inquadratura sulle curve"), true}},
     {PageBackground::White, Framing::Curves, false, true}},
    {"the whole field chosen", {}, {{QStringLiteral("Tutto il campo"), true}},
     {PageBackground::White, Framing::Field, true, false}},
};

TEST_F(PictureChoicesTest, ThePreviewShowsThePagesOptionsAndPrintItAndStampaUseThem)
{
    windows::Form4 &form = open();
    for (const PageCase &row : kPages) {
        SCOPED_TRACE(row.what);
        row.before.remember();
        dialog.asked.clear();
        made.clear();
        dialog.setOptions = row.set;
        const QString previewed = folder.filePath(QString::fromLatin1(row.what) + QStringLiteral(" preview.pdf"));
        dialog.printPath = previewed;
        press(form.Command3, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P);
        ASSERT_EQ(dialog.asked.size(), 1U);
        EXPECT_EQ(shown(dialog.last().options), shown(row.before.pageOptions()));
        EXPECT_EQ(dialog.last().options.size(), 2U); // no legend: a page always has one
        const QColor expected = row.after.background == PageBackground::Screen ? screen() : QColor(Qt::white);
        EXPECT_EQ(drawingBackground(previewed), expected);
        EXPECT_TRUE(PictureChoices::remembered() == row.after);
        // Painted as the preview's options were left, and so printed next.
        const toolkit::PictureChoice page = row.after.forUse(document::PictureUse::Page);
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(named(made.back()), named(page));
        made.clear();

        // "Stampa…" asks nothing more, and prints as the preview was left.
        dialog.setOptions.clear();
        const QString printed = folder.filePath(QString::fromLatin1(row.what) + QStringLiteral(" print.pdf"));
        dialog.printPath = printed;
        press(form.Command3, Qt::ControlModifier, Qt::Key_P);
        EXPECT_TRUE(dialog.last().options.empty());
        EXPECT_EQ(drawingBackground(printed), expected);
        EXPECT_EQ(named(made), named(std::vector<toolkit::PictureChoice>{page}));
    }
    EXPECT_TRUE(testing_support::messages().texts.isEmpty());
}

struct CopyCase {
    const char *what;
    PictureChoices remembered;
    toolkit::PictureChoice made;
};

const CopyCase kCopies[] = {
    {"never chosen: white, on the curves, no legend", {}, {PageBackground::White, Framing::Curves, false}},
    {"the files' legend is not the clipboard's", {PageBackground::Screen, Framing::Field, true, false},
     {PageBackground::Screen, Framing::Field, false}},
    {"the clipboard's own legend", {PageBackground::White, Framing::Curves, false, true},
     {PageBackground::White, Framing::Curves, true}},
};

TEST_F(PictureChoicesTest, TheCopyTakesTheSharedChoicesAndItsOwnLegend)
{
    windows::Form4 &form = open();
    for (const CopyCase &row : kCopies) {
        SCOPED_TRACE(row.what);
        row.remembered.remember();
        made.clear();
        press(form.Command3, Qt::ControlModifier, Qt::Key_C);
        EXPECT_EQ(named(made), named(std::vector<toolkit::PictureChoice>{row.made}));
        EXPECT_TRUE(dialog.asked.empty()); // Ctrl+C asks nothing
    }
}

TEST_F(PictureChoicesTest, TheLessonAndDataDialogsShowNoOptions)
{
    windows::Form4 &form = open();
    // "Salva lezione con nome…" and "Salva i dati…".
    for (const Qt::Key key : {Qt::Key_S, Qt::Key_D}) {
        dialog.asked.clear();
        press(form.Command3, Qt::ControlModifier | Qt::ShiftModifier, key);
        ASSERT_EQ(dialog.asked.size(), 1U);
        EXPECT_TRUE(dialog.last().options.empty()) << dialog.last().caption.toStdString();
    }
}

// Whether a dialog just opened is the active window within a second: the
// keys go there. (The window system has it active a little before the
// application does.)
bool becomesActive(QWidget *dialog)
{
    for (int waited = 0; waited < 1000 && QApplication::activeWindow() != dialog; waited += 10)
        QTest::qWait(10);
    return QApplication::activeWindow() == dialog;
}

// Every control of the dialog that a mnemonic reaches, by its letter.
QStringList mnemonicsOf(const QWidget &dialog)
{
    QStringList letters;
    const auto add = [&letters](const QString &text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            letters << key.toString();
    };
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&dialog))
            add(button->text());
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisibleTo(&dialog) && label->buddy() != nullptr)
            add(label->text());
    return letters;
}

// The real file dialog, as the user meets it under Italian settings: the
// options stand under its list, each reached by Tab and by its mnemonic, the
// legend greyed for PDF; what the user leaves them at is what is remembered.
TEST_F(PictureChoicesTest, TheRealExportDialogHasTheOptionsUnderItsListReachedByTabAndByMnemonic)
{
    ASSERT_TRUE(toolkit::speakItalian());
    windows::Form4 &form = open();
    toolkit::SaveDialog::replace(nullptr);
    const QString path = folder.filePath(QStringLiteral("lucido.png"));
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        looked = true;
        const auto close = qScopeGuard([files] {
            if (files->isVisible())
                files->reject();
        });
        ASSERT_TRUE(becomesActive(files));
        const auto control = [files](const QString &caption) -> QAbstractButton * {
            for (QAbstractButton *button : files->findChildren<QAbstractButton *>())
                if (withoutMnemonic(button->text()) == caption)
                    return button;
            return nullptr;
        };
        const QStringList captions = {QStringLiteral("Sfondo bianco"),
                                      QStringLiteral("Sfondo dello schermo"),
                                      QStringLiteral("Inquadratura sulle curve"),
                                      QStringLiteral("Tutto il campo"),
                                      QStringLiteral("Legenda nell'immagine"),
                                      QStringLiteral("Legenda anche in «Copia immagine»")};
        std::vector<QAbstractButton *> controls;
        for (const QString &caption : captions) {
            controls.push_back(control(caption));
            ASSERT_NE(controls.back(), nullptr) << caption.toStdString();
            EXPECT_TRUE(controls.back()->isVisible()) << caption.toStdString();
        }
        // Under the list and the file's name and type.
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *types = files->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(types, nullptr);
        for (QAbstractButton *button : controls)
            EXPECT_GT(button->mapTo(files, QPoint()).y(), types->mapTo(files, QPoint()).y());
        // No two of the dialog's controls share a mnemonic.
        const QStringList letters = mnemonicsOf(*files);
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << letters.join(u' ').toStdString();

        // Tab goes round the dialog through each option: a radio button's
        // pair by its chosen one.
        name->setFocus();
        QSet<QWidget *> reached;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        for (const std::size_t chosen : {0U, 2U, 4U, 5U})
            EXPECT_TRUE(reached.contains(controls[chosen])) << captions[static_cast<qsizetype>(chosen)].toStdString();

        // Each option by its mnemonic.
        for (const std::size_t option : {1U, 3U, 4U, 5U}) {
            QTest::keyClick(files, QKeySequence::mnemonic(controls[option]->text())[0].key(), Qt::AltModifier);
            QTest::qWait(200); // the button's animated click
            EXPECT_EQ(QApplication::focusWidget(), controls[option]) << captions[static_cast<qsizetype>(option)].toStdString();
        }
        EXPECT_TRUE(controls[1]->isChecked());
        EXPECT_TRUE(controls[3]->isChecked());
        EXPECT_FALSE(controls[4]->isChecked());
        EXPECT_TRUE(controls[5]->isChecked());

        // A PDF's page has its legend: greyed and ticked, and the user's own
        // choice back with a picture.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), 2);
        EXPECT_FALSE(controls[4]->isEnabled());
        EXPECT_TRUE(controls[4]->isChecked());
        QTest::keyClick(types, Qt::Key_Up);
        QTest::keyClick(types, Qt::Key_Up);
        ASSERT_EQ(types->currentIndex(), 0);
        EXPECT_TRUE(controls[4]->isEnabled());
        EXPECT_FALSE(controls[4]->isChecked());

        name->setText(path);
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    });
    form.savePicture();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(PictureChoices::remembered() == PictureChoices({PageBackground::Screen, Framing::Field, false, true}));
}

// The real preview: the page's options in its tool bar, and the page shown
// anew at once when one changes.
TEST_F(PictureChoicesTest, TheRealPreviewPaintsThePageAnewWhenAnOptionChanges)
{
    windows::Form4 &form = open();
    toolkit::SaveDialog::replace(nullptr);
    const QColor grey = screen();
    ASSERT_NE(grey, QColor(Qt::white));
    int before = 0;
    int after = 0;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        looked = true;
        const auto close = qScopeGuard([preview] { preview->reject(); });
        ASSERT_TRUE(becomesActive(preview));
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(pages, nullptr);
        QRadioButton *screenButton = nullptr;
        QRadioButton *whiteButton = nullptr;
        for (QRadioButton *button : preview->findChildren<QRadioButton *>()) {
            if (withoutMnemonic(button->text()) == QStringLiteral("Sfondo dello schermo"))
                screenButton = button;
            if (withoutMnemonic(button->text()) == QStringLiteral("Sfondo bianco"))
                whiteButton = button;
        }
        ASSERT_NE(screenButton, nullptr);
        ASSERT_NE(whiteButton, nullptr);
        EXPECT_TRUE(whiteButton->isChecked());
        EXPECT_NE(screenButton->focusPolicy() & Qt::TabFocus, 0);
        const auto greyPixels = [pages, grey] {
            processEvents();
            const QImage shot = pages->grab().toImage();
            int count = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    count += shot.pixelColor(x, y) == grey ? 1 : 0;
            return count;
        };
        before = greyPixels();
        QTest::keyClick(preview, QKeySequence::mnemonic(screenButton->text())[0].key(), Qt::AltModifier);
        QTest::qWait(200); // the button's animated click
        EXPECT_TRUE(screenButton->isChecked());
        after = greyPixels();
    });
    form.printPreview();
    EXPECT_TRUE(looked);
    // The drawing fills most of the page shown.
    EXPECT_GT(after, before + 10000) << before << " " << after;
    EXPECT_TRUE(PictureChoices::remembered()
                == PictureChoices({PageBackground::Screen, Framing::Curves, true, false}));
}

} // namespace

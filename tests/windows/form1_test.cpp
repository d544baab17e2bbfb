// The title window: its frame, the title page as the user sees it, and the
// keyboard focus on "AVANTI".

#include "windows/form1.h"

#include "toolkit/button.h"
#include "windowtest.h"
#include "windows/form2.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testing_support::processEvents;
using windows::Form1;
using windows::WindowName;

// The box around the ink (pixels much darker than the page) between two
// rows of an image, if there is any.
std::optional<QRect> inkBetween(const QImage &image, int top, int bottom)
{
    QRect box;
    for (int y = top; y < bottom && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box.isNull() ? std::nullopt : std::optional<QRect>(box);
}

class Form1Window : public testing_support::WindowTest {
protected:
    // The title window as the program opens it at the start.
    Form1 &openForm1()
    {
        showAndSettle(WindowName::Form1);
        return program().form1();
    }
};

TEST_F(Form1Window, OpensAsANormalWindowOfTheDesignedSizeWithTheFocusOnAvanti)
{
    Form1 &form = openForm1();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.size(), QSize(toolkit::twipsToPixels(11670), toolkit::twipsToPixels(7305)));
    EXPECT_EQ(form.OLE1->geometry(), toolkit::twipsToPixels({1410, 330, 7815, 5055}));
    EXPECT_EQ(form.Command1->geometry(), toolkit::twipsToPixels({3600, 5640, 2895, 855}));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("AVANTI"));
    EXPECT_FALSE(form.Command1->isDefault());
    EXPECT_EQ(program().current(), &form);

    // The page takes no focus: Tab stays on the button, and the space bar
    // opens the calibration window at once.
    ASSERT_EQ(QApplication::focusWidget(), form.Command1);
    QTest::keyClick(form.Command1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.Command1);
    QTest::mouseClick(form.OLE1->viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.Command1);
    EXPECT_FALSE(program().hasForm2());
    EXPECT_EQ(program().showRequests, std::vector<WindowName>{WindowName::Form1});
    QTest::keyClick(form.Command1, Qt::Key_Space);
    processEvents();
    ASSERT_TRUE(program().hasForm2());
    EXPECT_EQ(program().current(), &program().form2());
    EXPECT_EQ(program().showRequests, (std::vector<WindowName>{WindowName::Form1, WindowName::Form2}));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form1Window, TitlePageHoldsTheTwoLinesInAMonospacedTwelvePointFace)
{
    const Form1 &form = openForm1();
    const QTextDocument *page = form.OLE1->document();
    EXPECT_TRUE(form.OLE1->isReadOnly());
    QStringList lines;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        lines.append(block.text());
        const QTextBlockFormat paragraph = block.blockFormat();
        EXPECT_EQ(paragraph.leftMargin(), toolkit::twipsToPixels(601));
        EXPECT_EQ(paragraph.lineHeightType(), QTextBlockFormat::FixedHeight);
        EXPECT_EQ(paragraph.lineHeight(), toolkit::twipsToPixels(272));
        const QTextCharFormat characters = block.charFormat();
        EXPECT_EQ(characters.foreground().color(), QColor(Qt::black));
        EXPECT_EQ(characters.font().pointSizeF(), 12.0);
        EXPECT_TRUE(QFontInfo(characters.font()).fixedPitch()) << QFontInfo(characters.font()).family().toStdString();
        EXPECT_EQ(characters.font().weight(), QFont::Normal);
    }
    EXPECT_EQ(lines, QStringList({QStringLiteral("PROGRAMMA: MORVELTA"), QString(), QString(), QString(),
                                  QStringLiteral("DALLA PAGINA \u201CDUE SEGMENTI\u201D"), QString()}));
}

TEST_F(Form1Window, TitlePageShowsLineOneAtTheTopAndLineFiveFourLinesBelow)
{
    Form1 &form = openForm1();
    const QImage page = form.OLE1->grab().toImage();
    const int line = toolkit::twipsToPixels(272);
    const int indent = toolkit::twipsToPixels(601);

    const std::optional<QRect> first = inkBetween(page, 0, line);
    const std::optional<QRect> fifth = inkBetween(page, 4 * line, 5 * line);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(fifth.has_value());
    EXPECT_FALSE(inkBetween(page, line, 4 * line).has_value()); // the three empty lines
    EXPECT_FALSE(inkBetween(page, 5 * line, page.height()).has_value());

    // The first line stands at the very top, and the fifth four lines below
    // it (neither has a descender, so the ink ends on the base line).
    EXPECT_LE(first->top(), 4);
    EXPECT_NEAR(fifth->bottom() - first->bottom(), 4 * line, 1);
    // Both lines start at the indent; capitals of a 12-point face (16 pixels
    // to the em at 96 dpi) stand about 10 pixels tall.
    EXPECT_NEAR(first->left(), indent, 3);
    EXPECT_NEAR(fifth->left(), indent, 3);
    EXPECT_GE(first->height(), 8);
    EXPECT_LE(first->height(), 14);
    // Monospaced: 27 characters against 19, each about 0.6 em wide.
    const double perCharacter = (fifth->right() - first->right()) / 8.0;
    EXPECT_NEAR(perCharacter, 9.6, 1.0);
    EXPECT_LT(fifth->right(), page.width());
}

TEST_F(Form1Window, TitlePageLooksAsWithTheDesignedFontAndItsFallbacks)
{
    // The page may ask for its face without the faces to fall back on; it
    // asks for the same families, and draws the very pixels of the page in the
    // designed font.
    Form1 &form = openForm1();
    const QFont designed = toolkit::designedFont(QStringLiteral("Courier New"), 12, QFont::Normal, QFont::Monospace);
    QTextDocument *page = form.OLE1->document();
    EXPECT_EQ(page->defaultFont().families(), designed.families());
    EXPECT_EQ(page->begin().charFormat().font().families(), designed.families());
    const QImage shown = form.OLE1->grab().toImage();

    QFont merging = designed;
    merging.setStyleStrategy(QFont::PreferDefault);
    QTextDocument *plain = page->clone(form.OLE1);
    plain->setDefaultFont(merging);
    QTextCursor all(plain);
    all.select(QTextCursor::Document);
    QTextCharFormat font;
    font.setFont(merging);
    all.mergeCharFormat(font);
    all.mergeBlockCharFormat(font);
    const QTextFragment first = plain->begin().begin().fragment();
    ASSERT_EQ(first.text(), QStringLiteral("PROGRAMMA: MORVELTA"));
    ASSERT_EQ(first.charFormat().font().styleStrategy(), QFont::PreferDefault);
    form.OLE1->setDocument(plain);
    processEvents();
    EXPECT_EQ(form.OLE1->grab().toImage(), shown);
}

} // namespace

// A drawing painted straight into a table's indices: the same pixels, the
// same table and so the same PNG as the drawing's 32-bit image, whatever it
// holds and wherever it lies on the canvas.

#include "toolkit/paletteimage.h"

#include "support.h"
#include "toolkit/drawing.h"
#include "toolkit/palette.h"
#include "toolkit/picturefit.h"
#include "toolkit/pngfile.h"

#include <QBuffer>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {

// Every picture gets the same title, so two PNGs made here can differ only through their images. A
// failed write fails the test but does not stop it.
QByteArray pngOf(QImage image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(toolkit::writePng(std::move(image), {{QStringLiteral("Title"), QStringLiteral("prova")}}, buffer));
    return buffer.data();
}

// The drawing fills the box, whose size is its target, and the canvas around it is background. The
// view is in fractions of the field, and what is printed on failure also yields the test's name.
struct Case {
    const char *what;
    QSize canvas;
    QRect box;
    QRgb background;
    QRectF view;
    toolkit::Ink ink;
    std::function<void(toolkit::Drawing &)> draw;
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const Case &c, std::ostream *out) { *out << c.what; }

// Dots of every pen and colour, some partly off the edges.
void dotsOfEveryKind(toolkit::Drawing &drawing)
{
    for (int pen = 1; pen <= 6; ++pen) {
        drawing.setPenWidth(pen);
        // The loop runs one past the last palette index, so a colour outside the table is drawn
        // too.
        for (int colour = 0; colour <= toolkit::kPaletteSize; ++colour)
            drawing.point(static_cast<float>(-1 + 11.3 * colour), static_cast<float>(-1.4 + 23.7 * pen), colour);
    }
    // At a pixel a unit, a 4-wide square centred here starts at floor(199.6 - 1.5) = 198 and
    // floor(149.7 - 1.5) = 148, so of its sixteen pixels the four in the bottom right corner of a
    // 200 × 150 image remain.
    drawing.setPenWidth(4);
    drawing.point(199.6F, 149.7F, 3);
}

// Lines along the axes and slanted, 1 to 4 pixels wide, in colours of their
// own, over and under dots, partly outside.
void linesOfEveryKind(toolkit::Drawing &drawing)
{
    const QRgb inks[] = {qRgb(10, 20, 30), qRgb(200, 0, 90), qRgb(255, 255, 255)};
    int i = 0;
    for (int pen = 1; pen <= 4; ++pen) {
        // The background is handed back as it was, so only the ink changes. With three inks for
        // four pens, the last pen takes the first ink again.
        drawing.setColours(drawing.background(), inks[i++ % 3]);
        drawing.setPenWidth(pen);
        const auto at = static_cast<float>(17.37 * pen);
        drawing.line(at, -20, at, 170);
        drawing.line(-20, at + 0.5F, 230, at + 0.5F);
        drawing.line(3, 5, 190 - at, 140);
        drawing.line(-30, 160, 250, at);
        // The dot covers the place where the upright and the level line cross, at 17.37, 34.74 and
        // so on; the next pass sets the line width anew.
        drawing.setPenWidth(3);
        drawing.point(at, at, pen);
    }
}

void both(toolkit::Drawing &drawing)
{
    linesOfEveryKind(drawing);
    dotsOfEveryKind(drawing);
}

class PaletteImageOf : public ::testing::TestWithParam<Case> {};

// One drawing gives both pictures: its model is painted straight into indices, and its 32-bit
// image is laid on the same canvas.
TEST_P(PaletteImageOf, IsTheDrawingsImageWithItsTable)
{
    const Case &c = GetParam();
    toolkit::Drawing drawing;
    // The background has to be set before the case draws, as the line cases read it back when they
    // change ink.
    drawing.setColours(c.background, qRgb(0, 0, 0));
    drawing.setTarget(c.box.size(), 1);
    drawing.setLook(c.view, c.ink);
    drawing.setUserWidth(200);
    drawing.setUserHeight(150);
    c.draw(drawing);

    const QImage indexed = toolkit::paletteImage(drawing.model(), c.canvas, c.box, drawing.background(), drawing.view(),
                                                 drawing.ink());
    ASSERT_FALSE(indexed.isNull());
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    const QImage expected = toolkit::onCanvas(drawing.image(), c.canvas, c.box, drawing.background());
    // Images of different formats compare unequal in Qt, so both are brought to one format first.
    ASSERT_EQ(indexed.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    // Equal pixels do not show a table in another order or with entries to spare; equal bytes do.
    EXPECT_EQ(pngOf(indexed), pngOf(expected));
}

const QRect kWhole(0, 0, 200, 150);

// The view on paper starts at user (30, 15) and spans 100 × 90 units. The box on the larger canvas
// ends at 237 of 331 across and 179 of 207 down, leaving a margin on all four sides.
INSTANTIATE_TEST_SUITE_P(
    Drawings, PaletteImageOf,
    ::testing::Values(Case{"dots", QSize(200, 150), kWhole, qRgb(0xef, 0xef, 0xef), toolkit::kWholeField,
                           toolkit::Ink::AsIs, dotsOfEveryKind},
                      Case{"lines", QSize(200, 150), kWhole, qRgb(0xef, 0xef, 0xef), toolkit::kWholeField,
                           toolkit::Ink::AsIs, linesOfEveryKind},
                      Case{"on paper, a part of the field", QSize(200, 150), kWhole, toolkit::kPaper,
                           QRectF(0.15, 0.1, 0.5, 0.6), toolkit::Ink::OnPaper, both},
                      Case{"in a box on a larger canvas", QSize(331, 207), QRect(37, 29, 200, 150),
                           qRgb(0xef, 0xef, 0xef), toolkit::kWholeField, toolkit::Ink::AsIs, both},
                      // Dots of the background's colour take its entry.
                      Case{"on a background of a dot's colour", QSize(200, 150), kWhole, toolkit::kPaletteRgb[3] | 0xFF000000U,
                           toolkit::kWholeField, toolkit::Ink::AsIs, both},
                      Case{"nothing drawn", QSize(200, 150), kWhole, qRgb(1, 2, 3), toolkit::kWholeField,
                           toolkit::Ink::AsIs, [](toolkit::Drawing &) {}}),
    [](const auto &row) {
        // GoogleTest accepts no spaces or commas in a test's name, so just letters and digits are
        // kept; descriptions must still differ once stripped.
        std::string name;
        for (const char *c = row.param.what; *c != '\0'; ++c) {
            // The cast matters where char is signed, as isalnum is undefined for negative values
            // other than EOF.
            if (std::isalnum(static_cast<unsigned char>(*c)) != 0)
                name += *c;
        }
        return name;
    });

TEST(PaletteImage, IsNotMadeOfATransparentBackgroundOrABoxOffTheCanvas)
{
    toolkit::Drawing drawing;
    drawing.setTarget(QSize(20, 10), 1);
    drawing.setUserWidth(20);
    drawing.setUserHeight(10);
    drawing.point(5, 5, 1);
    const auto made = [&](QSize canvas, QRect box, QRgb background) {
        return !toolkit::paletteImage(drawing.model(), canvas, box, background, toolkit::kWholeField,
                                      toolkit::Ink::AsIs)
                    .isNull();
    };
    EXPECT_TRUE(made(QSize(20, 10), QRect(0, 0, 20, 10), qRgb(9, 9, 9)));
    // An alpha of 254, one short of opaque, is already enough to be refused.
    EXPECT_FALSE(made(QSize(20, 10), QRect(0, 0, 20, 10), qRgba(9, 9, 9, 254)));
    // Starting at column 1, a box 20 wide ends on column 20, one past the canvas's last.
    EXPECT_FALSE(made(QSize(20, 10), QRect(1, 0, 20, 10), qRgb(9, 9, 9)));
    EXPECT_FALSE(made(QSize(20, 10), QRect(), qRgb(9, 9, 9)));
}

} // namespace

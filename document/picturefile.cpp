/*
 * Makes each picture by setting up a second drawing from the shown one and handing it to the
 * toolkit's file, clipboard or page function. drawPicture() does the setting up for all of them:
 * colours, view, entries, user size and lastly the target size in which the frame must fit. The
 * shown drawing is only read. A page of the whole field is the exception, and is made from the
 * shown drawing itself.
 */
#include "document/picturefile.h"

#include "toolkit/drawing.h"
#include "toolkit/picturefit.h"

#include <algorithm>

namespace document {

namespace {

toolkit::Ink inkOf(const toolkit::PictureText &text)
{
    return text.choice.background == toolkit::PageBackground::White ? toolkit::Ink::OnPaper : toolkit::Ink::AsIs;
}

// The drawing anew in made, at the picture's size: the drawing's own box in
// the picture, a band left under it for a PNG or an SVG that carries one.
void drawPicture(toolkit::Drawing &made, const toolkit::Drawing &shown, const toolkit::PictureText &text,
                 std::optional<QSize> size, bool withBand)
{
    const QRectF view = text.view();
    // The view is in fractions of the field, so it is scaled to user units to get the true
    // proportions. On a field of 640 by 480, a view half as wide and a quarter as high gives 320
    // by 120.
    const QSizeF shape(static_cast<double>(shown.userWidth()) * view.width(),
                       static_cast<double>(shown.userHeight()) * view.height());
    const toolkit::Ink ink = inkOf(text);
    made.setColours(ink == toolkit::Ink::OnPaper ? toolkit::kPaper : shown.background(), shown.foreground());
    made.setLook(view, ink);
    made.replaceAll(shown.model().entries());
    made.setPenWidth(shown.penWidth());
    made.setUserWidth(shown.userWidth());
    made.setUserHeight(shown.userHeight());
    QSize box = toolkit::fitInside(shape, toolkit::pictureSize(shape.height() / shape.width())).size();
    if (size) {
        // The band takes at most half the height, so a long legend still leaves room for the
        // drawing. In 400 by 300, a band of 200 is cut to 150, and a shape of 320 by 120 then
        // fills the 400 by 150 left.
        const int band = withBand ? std::min(toolkit::legendBandHeight(text, size->width(), ink), size->height() / 2)
                                  : 0;
        box = toolkit::fitInside(shape, QSize(size->width(), size->height() - band)).size();
    }
    made.setTarget(box, 1.0);
}

} // namespace

QByteArray pictureFile(const toolkit::Drawing &shown, toolkit::ImageFormat format, const toolkit::PictureText &text,
                       std::optional<QSize> size)
{
    toolkit::Drawing made;
    drawPicture(made, shown, text, size, format != toolkit::ImageFormat::Pdf);
    // An invalid QSize tells drawingFile() that no size was asked for.
    return toolkit::drawingFile(made, format, text, 1, size.value_or(QSize()));
}

toolkit::WriteResult savePicture(const toolkit::Drawing &shown, const QString &path, toolkit::ImageFormat format,
                                 const toolkit::PictureText &text)
{
    return toolkit::writeMade(path, pictureFile(shown, format, text));
}

void copyPicture(const toolkit::Drawing &shown, const toolkit::PictureText &text)
{
    toolkit::Drawing made;
    // Without a size the box comes from the frame's proportions alone, and the band flag has no
    // effect.
    drawPicture(made, shown, text, std::nullopt, true);
    toolkit::copyDrawing(made, text);
}

toolkit::DrawingPage picturePage(const toolkit::Drawing &shown, const toolkit::PictureText &text, double pixelAspect)
{
    if (text.view() == toolkit::kWholeField)
        return toolkit::drawingPage(shown, text, pixelAspect);
    // The page holds the entries it shows, so the drawing made for it may go.
    toolkit::Drawing made;
    drawPicture(made, shown, text, std::nullopt, false);
    // The new drawing already has one user unit as long across as down, so the aspect is 1 and not
    // the screen's.
    return toolkit::drawingPage(made, text, 1);
}

} // namespace document

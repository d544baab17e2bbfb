#pragma once

#include "toolkit/drawingexport.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

namespace toolkit {
class Drawing;
}

// The pictures of the plot window's drawing, made one way for the window's
// export, copy and print and for the command line's export, so that the same
// drawing and choice give the same file. A picture is drawn anew from the
// drawing's groups (shared, not copied) into a drawing of its own, at the
// picture's size: the part of the field the text's choice shows (PictureText::
// view()), one user unit as long across as down, in the choice's background
// and ink. Only the part shown is rendered, at that size: a small frame costs
// no more than the whole field.

namespace document {

// The bytes of a PNG, SVG or PDF file of the drawing, empty when they cannot
// be made. With no size asked for, the drawing kPictureWidth wide and the
// frame's proportions down (toolkit/picturefit.h), and a PNG or an SVG grows
// by the legend's band when it has one; with a size, the drawing fitted in
// it, centred, the background around it, the band inside it. A PDF is the
// printed page of that drawing.
QByteArray pictureFile(const toolkit::Drawing &shown, toolkit::ImageFormat format, const toolkit::PictureText &text,
                       std::optional<QSize> size = std::nullopt);

// The file written through the safe writer (toolkit/safefile.h), as
// toolkit::saveDrawing writes one.
toolkit::WriteResult savePicture(const toolkit::Drawing &shown, const QString &path, toolkit::ImageFormat format,
                                 const toolkit::PictureText &text);

// The PNG's picture on the clipboard, carrying its text.
void copyPicture(const toolkit::Drawing &shown, const toolkit::PictureText &text);

// The page printed and previewed. Framed on the curves, it holds the frame in
// the proportions of its user units, as the saved PDF does; the whole field
// keeps the page of the window as it shows it, the screen's pixel aspect with
// it.
toolkit::DrawingPage picturePage(const toolkit::Drawing &shown, const toolkit::PictureText &text, double pixelAspect);

} // namespace document

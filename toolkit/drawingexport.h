#pragma once

#include "toolkit/dialogoptions.h"
#include "toolkit/drawingpage.h"
#include "toolkit/rasterizer.h"
#include "toolkit/safefile.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace toolkit {

class Drawing;

enum class ImageFormat { Png, Svg, Pdf };

// What a saved or printed picture says of itself: its title, one line for
// each part of the drawing worth naming (the picture's description, and the
// lines printed under it), and the program that made it.
struct PictureText {
    QString title;
    std::vector<CaptionLine> lines;
    QString software;
    // The line at the top of a page (print, preview, PDF), none when empty,
    // and its number when there are several, from a text with %1 for the
    // number and %2 for how many.
    QString heading = {};
    QString pageNumber = {};
    // How the page or picture is made.
    PictureChoice choice = {};
    // The part of the field that holds what a picture framed on the curves
    // shows, as fractions of the field's width and height (0 to 1 across
    // and down, as toolkit/usermapping.h takes a view); empty when there is
    // nothing to frame, and the whole field is shown.
    QRectF curvesFrame = {};
    // One line more for the description: how the picture is made (its
    // framing and background), none when empty.
    QString choiceLine = {};
    // The lines' texts, one a line, then the choice's line.
    QString description() const;
    // The part of the field the choice shows.
    QRectF view() const;
};

// The height in pixels of the band of legend lines that a picture of this
// width carries under its drawing when the text's choice asks for it (the
// lines in the ink given); 0 when it does not or has no lines.
int legendBandHeight(const PictureText &text, int width, Ink ink);

// A drawing as an SVG document at its present size in logical pixels: its
// title and description, the background, then every visible item in the
// order drawn, a dot as a square as wide as its pen centred on its point, a
// line at its pen width, each where its user coordinates place it in the
// drawing's view, in the drawing's ink. Vector only: the document holds no
// bitmap. On a canvas of another size the drawing lies in the box that
// fitInside (toolkit/picturefit.h) gives it, with the background around it.
// With the legend chosen, its band (toolkit/legendband.h) as text and
// squares under the drawing: the document grows by it, or, on a canvas,
// takes it from the canvas's height.
QByteArray drawingAsSvg(const Drawing &drawing, const PictureText &text, QSize canvas = {});

// The printed page as a PDF document, vector, with the text's title, the
// program as its creator and the description as its subject; empty when it
// cannot be made.
QByteArray drawingAsPdf(const DrawingPage &page, const PictureText &text);

// The backing image, in device pixels, carrying the text as a PNG does: Title,
// Description and Software; with the legend chosen, the band under it.
QImage drawingImage(Drawing &drawing, const PictureText &text);

// Writes the drawing to a file: PNG from the backing image, SVG, or the
// printed page as PDF (its pixels shown at the given aspect, see
// DrawingPage). The picture is made whole in memory first, so that no
// library ever sees a failed write, and then written through the safe writer
// (toolkit/safefile.h): the file is replaced only once all of it is on the
// disk; otherwise it is as it was, and the result says why. A PNG or an SVG
// on a canvas of another size than the drawing's has the drawing centred in
// it, its proportions kept, with the background around it; a page fits the
// drawing's own proportions.
WriteResult saveDrawing(Drawing &drawing, const QString &path, ImageFormat format, const PictureText &text,
                        double pixelAspect = 1, QSize canvas = {});

// The bytes of the file saveDrawing writes; empty when they cannot be made.
QByteArray drawingFile(Drawing &drawing, ImageFormat format, const PictureText &text, double pixelAspect = 1,
                       QSize canvas = {});

// Puts the drawing on the clipboard as an image, in device pixels, with its text.
void copyDrawing(Drawing &drawing, const PictureText &text);

enum class Printed { Done, Cancelled, Failed };

// Asks the current dialog (toolkit/savedialog.h) for a printer, landscape
// already chosen for a drawing wider than tall, and prints the page there.
Printed printDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption);
// The same for a page made already (drawingPage).
Printed printPage(const DrawingPage &page, const PictureText &text, const QString &caption);

// Sees the text of every picture and page made of a drawing (a file's bytes,
// the clipboard's copy, a printed or previewed page) as it is made; none by
// default. Tests watch here how the windows asked for their pictures.
void watchPictures(std::function<void(const PictureText &)> watching);

// The page that printing, the preview and a PDF make of a drawing: the
// drawing on the text's background, its lines under it, its heading.
DrawingPage drawingPage(const Drawing &drawing, const PictureText &text, double pixelAspect);

// The options a preview shows over its page (toolkit/dialogoptions.h), and
// the page they make.
struct PageOptions {
    DialogOptions shown;
    std::function<DrawingPage(const DialogOptions &)> page;
};

// Shows the page in the current dialog's preview, from which the user may
// print it; false when printing from it failed. With options, the page is
// theirs, made anew whenever the user changes one, and they are left as the
// user leaves them.
bool previewDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption,
                    PageOptions *options = nullptr);

} // namespace toolkit

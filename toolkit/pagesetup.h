#pragma once

class QPagedPaintDevice;

namespace toolkit {

class Drawing;
struct DrawingPage;
struct PictureText;

// The page a drawing is printed on and saved to as PDF alike
// (toolkit/drawingexport.cpp), and how a paged device is set up for it: the
// printer's side (toolkit/drawingprint.cpp) is built with the widgets, the
// PDF's without.
DrawingPage pageOf(const Drawing &drawing, const PictureText &text, double pixelAspect);
void setUpPage(QPagedPaintDevice &device, const DrawingPage &page);
// Tells the tests' watcher (watchPictures) what a picture or page was made with.
void madeWith(const PictureText &text);

} // namespace toolkit

#include "toolkit/drawingexport.h"

#include "toolkit/pagesetup.h"
#include "toolkit/savedialog.h"

#include <QPrinter>

namespace toolkit {

namespace {

// What the print dialog starts from; a PDF printed to a file takes the title
// and the creator too.
void setUpPrinter(QPrinter &printer, const DrawingPage &page, const PictureText &text)
{
    printer.setDocName(text.title);
    printer.setCreator(text.software);
    setUpPage(printer, page);
}

} // namespace

Printed printDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption)
{
    const DrawingPage page = pageOf(drawing, text, pixelAspect);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, page, text);
    if (!askPrinter(printer, caption))
        return Printed::Cancelled;
    if (!paintPages(printer, page) || printer.printerState() == QPrinter::Error)
        return Printed::Failed;
    return Printed::Done;
}

bool previewDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption)
{
    const DrawingPage page = pageOf(drawing, text, pixelAspect);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, page, text);
    // The preview paints the page for itself, and again on the printer when
    // the user prints from it.
    bool painted = true;
    showPreview(printer, caption, [&page, &painted](QPrinter &pages) {
        if (!paintPages(pages, page) || pages.printerState() == QPrinter::Error)
            painted = false;
    });
    return painted;
}

} // namespace toolkit

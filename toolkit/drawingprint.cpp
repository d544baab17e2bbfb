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
    return printPage(drawingPage(drawing, text, pixelAspect), text, caption);
}

Printed printPage(const DrawingPage &page, const PictureText &text, const QString &caption)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, page, text);
    if (!askPrinter(printer, caption))
        return Printed::Cancelled;
    if (!paintPages(printer, page) || printer.printerState() == QPrinter::Error)
        return Printed::Failed;
    return Printed::Done;
}

bool previewDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption,
                    PageOptions *options)
{
    DrawingPage page = options != nullptr ? options->page(options->shown) : pageOf(drawing, text, pixelAspect);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, page, text);
    // The preview paints the page for itself, made anew when an option has
    // changed, and on the printer when the user prints from it.
    DialogOptions made = options != nullptr ? options->shown : DialogOptions();
    bool painted = true;
    const auto paint = [&](QPrinter &pages) {
        if (options == nullptr) {
            madeWith(text);
        } else if (options->shown != made) {
            page = options->page(options->shown);
            made = options->shown;
        }
        if (!paintPages(pages, page) || pages.printerState() == QPrinter::Error)
            painted = false;
    };
    showPreview(printer, caption, paint, options != nullptr ? &options->shown : nullptr);
    return painted;
}

} // namespace toolkit

/*
 * Takes a drawing, or a page already made from one, to a printer that withPrinter lends to a
 * callback, either once askPrinter agrees or from within a preview. Both ways fetch the printing
 * module first and give up when it is null. The page is set up on the printer before the dialog or
 * preview appears, and paintPages then does the painting. The callbacks report through a local
 * variable that is returned afterwards.
 */
#include "toolkit/drawingexport.h"

#include "toolkit/pagesetup.h"
#include "toolkit/printing.h"
#include "toolkit/savedialog.h"

namespace toolkit {

Printed printDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption)
{
    return printPage(drawingPage(drawing, text, pixelAspect), text, caption);
}

Printed printPage(const DrawingPage &page, const PictureText &text, const QString &caption)
{
    const PrintingModule *module = printing();
    if (module == nullptr)
        return Printed::Failed;
    // Stands when the callback does not run or the painting fails; cancelling and success
    // overwrite it.
    Printed printed = Printed::Failed;
    module->withPrinter(text.title, text.software, [&](QPrinter &printer) {
        setUpPage(module->pagesOf(printer), page);
        if (!askPrinter(printer, caption))
            printed = Printed::Cancelled;
        else if (paintPages(module->pagesOf(printer), page) && !module->failed(printer))
            printed = Printed::Done;
    });
    return printed;
}

bool previewDrawing(const Drawing &drawing, const PictureText &text, double pixelAspect, const QString &caption,
                    PageOptions *options)
{
    const PrintingModule *module = printing();
    if (module == nullptr)
        return false;
    DrawingPage page = options != nullptr ? options->page(options->shown) : pageOf(drawing, text, pixelAspect);
    // The preview paints the page for itself, made anew when an option has
    // changed, and on the printer when the user prints from it.
    DialogOptions made = options != nullptr ? options->shown : DialogOptions();
    // One failed pass leaves this false, even if a later pass succeeds.
    bool painted = true;
    const auto paint = [&](QPrinter &pages) {
        if (options == nullptr) {
            madeWith(text);
        } else if (options->shown != made) {
            // Replaces the page captured by reference, so later passes with the same options reuse
            // it.
            page = options->page(options->shown);
            made = options->shown;
        }
        if (!paintPages(module->pagesOf(pages), page) || module->failed(pages))
            painted = false;
    };
    module->withPrinter(text.title, text.software, [&](QPrinter &printer) {
        setUpPage(module->pagesOf(printer), page);
        showPreview(printer, caption, paint, options != nullptr ? &options->shown : nullptr);
    });
    return painted;
}

} // namespace toolkit

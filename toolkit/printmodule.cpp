// The printing module (toolkit/printing.h): Qt's printer, print dialog and
// print preview, and nothing of the program's own.

#include "toolkit/printing.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QToolBar>

namespace {

void withPrinter(const QString &name, const QString &creator, const std::function<void(QPrinter &)> &use)
{
    QPrinter printer(QPrinter::HighResolution);
    // A PDF printed to a file takes the title and the creator too.
    printer.setDocName(name);
    printer.setCreator(creator);
    use(printer);
}

QPagedPaintDevice &pagesOf(QPrinter &printer)
{
    return printer;
}

bool failed(const QPrinter &printer)
{
    return printer.printerState() == QPrinter::Error;
}

bool choose(QPrinter &printer, QWidget *owner, const QString &caption)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(caption);
    // Every page is printed: the drawing and its lines are one piece.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

void preview(QPrinter &printer, QWidget *owner, const QString &caption, QRect (*geometry)(const QRect &),
             const std::function<void(QPrinter &)> &paint,
             const std::function<QWidget *(QWidget *bar, std::function<void()> changed)> &options)
{
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowTitle(caption);
    if (const QScreen *screen = dialog.screen())
        dialog.setGeometry(geometry(screen->availableGeometry()));
    auto *pages = dialog.findChild<QPrintPreviewWidget *>();
    if (pages != nullptr)
        pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *printed) { paint(*printed); });
    auto *bar = dialog.findChild<QToolBar *>();
    if (options && bar != nullptr && pages != nullptr) {
        // At the end of the tool bar, and the page shown anew at once.
        bar->addSeparator();
        bar->addWidget(options(bar, [pages] { pages->updatePreview(); }));
    }
    dialog.exec();
}

constexpr toolkit::PrintingModule kModule{withPrinter, pagesOf, failed, choose, preview};

} // namespace

extern "C" Q_DECL_EXPORT const toolkit::PrintingModule *morvelta_printing()
{
    return &kModule;
}

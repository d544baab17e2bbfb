#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace toolkit {

// Qt's printer and its dialogs live in a module of their own,
// lib/morvelta/morvelta-print.so (toolkit/printmodule.cpp), loaded the first
// time something is printed or previewed: linked, the printing library would
// be loaded at every start of the program. Plain values cross into it, and
// the program's own parts as callbacks; it holds none of the program's state.
struct PrintingModule {
    // A printer at high resolution with the document's name and creator,
    // lent to use while it lives.
    void (*withPrinter)(const QString &name, const QString &creator, const std::function<void(QPrinter &)> &use);
    // The printer as the device that pages are painted on.
    QPagedPaintDevice &(*pagesOf)(QPrinter &printer);
    // Whether the printer is in error.
    bool (*failed)(const QPrinter &printer);
    // Qt's print dialog over owner, with its caption: true when the user
    // chooses to print.
    bool (*choose)(QPrinter &printer, QWidget *owner, const QString &caption);
    // Qt's print preview over owner, where geometry places it in its
    // screen's free area, showing what paint draws. When options is given,
    // it makes the row of options added to the preview's tool bar, which
    // calls the function it is given after each change.
    void (*preview)(QPrinter &printer, QWidget *owner, const QString &caption, QRect (*geometry)(const QRect &),
                    const std::function<void(QPrinter &)> &paint,
                    const std::function<QWidget *(QWidget *bar, std::function<void()> changed)> &options);
};

// The name the module exports its table under.
inline constexpr char kPrintingEntry[] = "morvelta_printing";

// The module, loaded once from its place beside the program (toolkit/
// modulepath.h); null when it cannot be, and nothing can be printed.
const PrintingModule *printing();

} // namespace toolkit

// Builds the four windows, opens the plot window with the default constants
// at the ratio 0.55 and writes to the folder it is given what the scaling test
// compares between scale factors: layout.txt, the place and size of every
// control in logical pixels, and plot.png, the plot window's drawing in device
// pixels. The platform and the scale factor come from the environment.

#include "app/registry.h"
#include "toolkit/messagebox.h"
#include "toolkit/surface.h"
#include "toolkit/window.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include <cstdio>

namespace {

// A message box here means the drawing is not the one expected.
class RefusingMessageBox final : public toolkit::MessageBox {
public:
    void show(const QString &title, const QString &text) override
    {
        std::fprintf(stderr, "message box %s: %s\n", qPrintable(title), qPrintable(text));
        shown = true;
    }
    bool shown = false;
};

void describe(QTextStream &out, const QString &name, QWidget &window)
{
    out << name << " client " << window.width() << 'x' << window.height() << '\n';
    for (const QWidget *control : window.findChildren<QWidget *>()) {
        const QPoint place = control->mapTo(&window, QPoint(0, 0));
        out << name << ' ' << control->metaObject()->className() << ' ' << place.x() << ',' << place.y() << ' '
            << control->width() << 'x' << control->height() << '\n';
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    RefusingMessageBox box;
    toolkit::MessageBox::replace(&box);

    app::Registry registry;
    registry.shared().Incr = 0.55;
    registry.shared().VALa = 86.0;
    registry.shared().VALb = 55.0;
    registry.shared().VALc = 112.0;
    registry.shared().VALd = -27.0;

    // The layout at the designed (restored) sizes, before anything is shown.
    QFile layout(folder.filePath(QStringLiteral("layout.txt")));
    if (!layout.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&layout);
    out << "twips 1440 " << toolkit::twipsToPixels(1440) << '\n';
    describe(out, QStringLiteral("Form1"), registry.form1());
    describe(out, QStringLiteral("Form2"), registry.form2());
    describe(out, QStringLiteral("Form3"), registry.form3());
    describe(out, QStringLiteral("Form4"), registry.form4());

    windows::Form4 &plot = registry.form4();
    registry.show(windows::WindowName::Form4);
    toolkit::Surface &surface = plot.surface();
    const bool shown = QTest::qWaitFor([&] {
        return registry.current() == &plot && plot.isMaximized() && surface.size() == plot.size()
               && plot.drawing().image().size()
                      == (QSizeF(surface.size()) * surface.devicePixelRatioF()).toSize();
    });
    out << "plot " << surface.width() << 'x' << surface.height() << '\n';
    out.flush();
    const bool saved = plot.drawing().image().save(folder.filePath(QStringLiteral("plot.png")), "PNG");
    return shown && saved && !box.shown ? 0 : 1;
}

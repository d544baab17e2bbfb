#include "windows/form4.h"

#include "app/registry.h"
#include "plot/precision.h"
#include "toolkit/accessible.h"
#include "toolkit/button.h"
#include "toolkit/drawingexport.h"
#include "toolkit/messagebox.h"
#include "toolkit/numbers.h"
#include "toolkit/savedialog.h"
#include "toolkit/surface.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace windows {

namespace {

QString messageText(plot::Message message)
{
    switch (message) {
    case plot::Message::OutsideFieldXE:
        return QStringLiteral("fuori campo XE");
    case plot::Message::OutsideFieldYE:
        return QStringLiteral("fuori campo YE");
    case plot::Message::IncrementOATooLarge:
        return QStringLiteral("Incremento OA troppo grande");
    case plot::Message::MissingVALa:
        return QStringLiteral("VALa non è un numero");
    case plot::Message::MissingVALb:
        return QStringLiteral("VALb non è un numero");
    case plot::Message::MissingVALc:
        return QStringLiteral("VALc non è un numero");
    case plot::Message::MissingVALd:
        return QStringLiteral("VALd non è un numero");
    }
    return {};
}

// An increment box: a text that is not a number is reported and replaced by "0".
double readIncrement(QLineEdit &box, const QString &complaint)
{
    if (!toolkit::isNumeric(box.text())) {
        toolkit::message(complaint);
        box.setText(toolkit::intToText(0));
    }
    return toolkit::toDouble(box.text());
}

} // namespace

Form4::Form4() : Window(QStringLiteral("Form4"), QSize(10605, 6780), Opening::Maximized)
{
    surface(); // under every control
    Command3 = addButton(QStringLiteral("ESCI"), {960, 1800, 1695, 615});
    Command2 = addButton(QStringLiteral("         Cancella             gli ultimi dati  "), {3000, 720, 1695, 615});
    Command1 = addButton(QStringLiteral("RIPRENDI i dati"), {960, 720, 1695, 615});
    Frame1 = addFrame(QStringLiteral("Per  0  incremento nullo"), {360, 2880, 3855, 2055});
    Frame1->setAutoFillBackground(true);
    Label1 = addLabel(QStringLiteral("Incremento angolo  OA"), {240, 480, 1695, 375}, Frame1);
    Text1 = addTextBox(QStringLiteral("0"), {2160, 480, 495, 375}, Frame1);
    Command5 = addButton(QStringLiteral("TRACCIA"), {2760, 720, 975, 375}, Frame1);
    Label2 = addLabel(QStringLiteral("Incremento angolo  AB"), {240, 1200, 1695, 375}, Frame1);
    Text2 = addTextBox(QStringLiteral("0"), {2160, 1200, 495, 375}, Frame1);
    toolkit::nameAfter(*Text1, *Label1);
    toolkit::nameAfter(*Text2, *Label2);

    // Copying and saving the drawing add nothing to the designed layout: they
    // live in the drawing's context menu and on the keys. The keys work
    // wherever the focus is in the window, except that a text box keeps its own
    // Ctrl+C (it claims the standard copy key before any window shortcut).
    auto *copy = new QAction(QStringLiteral("Copia immagine"), this);
    copy->setShortcut(QKeySequence::Copy);
    auto *save = new QAction(QStringLiteral("Salva immagine…"), this);
    save->setShortcut(QKeySequence::Save);
    surface().addAction(copy);
    surface().addAction(save);
    surface().setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &Form4::CopiaImmagine);
    connect(save, &QAction::triggered, this, &Form4::SalvaImmagine);

    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command5);
    setTabOrder(Command5, Command3);
    Command3->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
}

void Form4::Form_Activate()
{
    toolkit::Surface &s = surface();
    values.P1 = plot::kP1;
    s.setPenWidth(plot::kPenWidthAxes);
    s.setUserWidth(plot::kPlotWidth);
    s.setUserHeight(plot::userHeight(app::registry().form2().Incr, s.userWidth()));
    values.CX = plot::plotCentreX(s.userWidth());
    values.CY = plot::plotCentreY(s.userHeight());
    s.line(values.CX, 0, values.CX, s.userHeight());
    s.line(0, values.CY, s.userWidth(), values.CY);
    CALCOLA();
}

void Form4::CALCOLA()
{
    Form3 &constants = app::registry().form3();
    const plot::Constants given{toolkit::numberIn(constants.VALa), toolkit::numberIn(constants.VALb),
                                toolkit::numberIn(constants.VALc), toolkit::numberIn(constants.VALd)};
    plot::CALCOLA(values, given, constants.Miocolor, *this);
}

void Form4::Command1_Click()
{
    app::registry().show(app::registry().form3());
}

void Form4::Command2_Click()
{
    surface().clear();
    Form_Activate();
}

void Form4::Command3_Click()
{
    app::registry().end();
}

void Form4::Command5_Click()
{
    CALCOLA();
}

void Form4::CopiaImmagine()
{
    toolkit::copyDrawing(surface());
}

void Form4::SalvaImmagine()
{
    const auto target = toolkit::askImageTarget(QStringLiteral("Salva immagine"));
    if (!target)
        return;
    if (!toolkit::saveDrawing(surface(), target->path, target->format))
        toolkit::message(QStringLiteral("Impossibile salvare l'immagine nel file %1")
                             .arg(QDir::toNativeSeparators(target->path)));
}

double Form4::LeggiText1()
{
    return readIncrement(*Text1, QStringLiteral("Incremento OA non è un numero"));
}

double Form4::LeggiText2()
{
    return readIncrement(*Text2, QStringLiteral("Incremento AB non è un numero"));
}

void Form4::message(plot::Message message)
{
    toolkit::message(messageText(message));
}

void Form4::setPenWidth(int pixels)
{
    surface().setPenWidth(pixels);
}

void Form4::point(float x, float y, int paletteIndex)
{
    surface().point(x, y, paletteIndex);
}

} // namespace windows

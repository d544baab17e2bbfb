#include "windows/form2.h"

#include "plot/precision.h"
#include "toolkit/button.h"
#include "toolkit/numbers.h"
#include "toolkit/screenratio.h"
#include "document/axes.h"
#include "document/records.h"
#include "windows/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace windows {

Form2::Form2(Navigator &navigator, document::SharedValues &shared)
    : Window(QStringLiteral("Form2"), QSize(9855, 6840), Opening::Maximized), m_navigator(navigator),
      m_shared(shared)
{
    surface(); // under every control
    Label1 = addLabel(QStringLiteral("Per calibrare l' impostazione corretta della risoluzione dello SCHERMO"),
                      {360, 240, 9135, 495});
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(red);
    Label1->setFont(toolkit::designedFont(QStringLiteral("MS Sans Serif"), 13.5, QFont::Normal, QFont::SansSerif));
    HScroll1 = addHScroll(1, 30, 1, {480, 1080, 5895, 255});
    // The two buttons keep the system's button face: the standard style does
    // not show the light orange and highlight colours they were designed with.
    Command2 = addButton(
        QStringLiteral("KLICCARE  sulla barra di scorrimento fino a che la figura  risulti una CIRCONFERENZA"),
        {360, 1560, 6255, 735});
    Text1 = addTextBox(QStringLiteral("Text1"), {360, 2880, 735, 375});
    // No caption stands beside the box: assistive technologies announce it by
    // the ratio it shows.
    Text1->setAccessibleName(QStringLiteral("Incr"));
    Text1->setAccessibleDescription(QStringLiteral("rapporto tra la scala verticale e quella orizzontale"));
    Command1 = addButton(QStringLiteral("OK - continua"), {3120, 2880, 1575, 615});
    Command3 = addButton(QStringLiteral("ESCI"), {360, 4080, 1695, 615});

    setTabOrder(HScroll1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, HScroll1);
    // The arrow keys move the bar as soon as the window opens.
    HScroll1->setFocus();

    // With tracking off, a dragged thumb changes the value once, at its release.
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form2::HScroll1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(&m_shared, &document::SharedValues::setFromOutside, this, &Form2::showRatio);
}

void Form2::Form_Activate()
{
    // The surface is not cleared and the bar stays where it is: 0.51 is a
    // ratio that no position gives, so the window refuses to go on until the
    // bar moves again.
    values.P1 = plot::kP1;
    m_shared.Incr = plot::kActivationRatio;
    Text1->setText(toolkit::doubleToText(m_shared.Incr));
    COORDINATE();
}

void Form2::HScroll1_Change()
{
    const int v = HScroll1->value();
    const double r = plot::ratioForPosition(v);
    // Only a fall of the ratio clears the surface; otherwise the new figure is
    // drawn over the old one.
    if (m_shared.Incr > r)
        drawing().clear();
    m_shared.Incr = r;
    Text1->setText(toolkit::doubleToText(m_shared.Incr));
    COORDINATE();
}

void Form2::showRatio()
{
    Text1->setText(toolkit::doubleToText(m_shared.Incr));
}

void Form2::Command1_Click()
{
    if (plot::ratioAccepted(m_shared.Incr)) {
        // Kept for this screen: a lesson opened on it later is drawn at it.
        toolkit::rememberRatio(screen(), m_shared.Incr);
        m_navigator.show(WindowName::Form3);
    }
    else
        tell(text::kRatioRefused);
}

void Form2::Command3_Click()
{
    m_navigator.end();
}

void Form2::COORDINATE()
{
    // A pass, its axes and its circle, is one group of the drawing.
    toolkit::Drawing &d = drawing();
    d.beginGroup();
    const document::Crossing crossing = document::drawAxes(d, plot::kCalibrationAxes, m_shared.Incr);
    values.CX = crossing.CX;
    values.CY = crossing.CY;
    TRACCIA();
    d.endGroup(std::make_shared<document::CalibrationRecord>(m_shared.Incr));
    // A pass at a ratio drawn before covers that pass pixel for pixel: the
    // earlier one goes, so that activations at one ratio do not pile up.
    d.dropCovered();
}

void Form2::TRACCIA()
{
    plot::traceCircle(values, m_dots);
}

} // namespace windows

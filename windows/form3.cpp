#include "windows/form3.h"

#include "toolkit/accessible.h"
#include "toolkit/button.h"
#include "toolkit/numbers.h"
#include "windows/texts.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace windows {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

QFont headingFont()
{
    return toolkit::designedFont(QStringLiteral("MS Sans Serif"), 13.5, QFont::Bold, QFont::SansSerif);
}

QFont captionFont()
{
    return toolkit::designedFont(QStringLiteral("MS Sans Serif"), 12, QFont::Normal, QFont::SansSerif);
}

// One box into one value. A text that is not a number is reported first; only
// once the user has closed the message is the box emptied and turned red. A
// box that was red and now holds a number keeps its colour until the next
// activation.
void readBox(QLineEdit &box, toolkit::NumberOrText &value, const QString &complaint)
{
    if (toolkit::isNumeric(box.text())) {
        value = toolkit::toDouble(box.text());
        return;
    }
    tell(complaint);
    box.setText(QString());
    toolkit::setBackColor(box, kRed);
    value = QString();
}

} // namespace

Form3::Form3(Navigator &navigator, document::SharedValues &shared)
    : Window(QStringLiteral(" "), QSize(10605, 7245), Opening::Maximized), m_navigator(navigator), m_shared(shared)
{
    Label1 = addLabel(QStringLiteral("IMPOSTARE I VALORI DELLE COSTANTI"), {1800, 360, 6135, 375});
    Label1->setFont(headingFont());
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, kRed);
    Label1->setPalette(red);

    Label2 = addLabel(QStringLiteral("Valore  di OA"), {720, 2040, 2175, 375});
    Label2->setFont(captionFont());
    Text1 = addTextBox(QStringLiteral("86"), {3720, 2040, 735, 495});
    Label3 = addLabel(QStringLiteral("Angolo di OA con l'asse X"), {600, 2880, 2775, 375});
    Label3->setFont(captionFont());
    Text2 = addTextBox(QStringLiteral("55"), {3720, 2880, 735, 495});
    Label4 = addLabel(QStringLiteral("Valore di AB"), {5160, 1920, 2415, 495});
    Label4->setFont(captionFont());
    Text3 = addTextBox(QStringLiteral("112"), {8160, 1920, 735, 495});
    Label5 = addLabel(QStringLiteral("Angolo di AB con l'asse X"), {5160, 3000, 2775, 375});
    Label5->setFont(captionFont());
    Text4 = addTextBox(QStringLiteral("-27"), {8160, 2880, 735, 495});
    // Assistive technologies announce each box by the caption beside it.
    toolkit::nameAfter(*Text1, *Label2);
    toolkit::nameAfter(*Text2, *Label3);
    toolkit::nameAfter(*Text3, *Label4);
    toolkit::nameAfter(*Text4, *Label5);
    Command2 = addButton(QStringLiteral("AVANTI"), {5160, 5640, 1935, 735});
    Command1 = addButton(QStringLiteral("ESCI"), {1080, 5640, 1935, 735});

    // The angle of AB comes last, after both buttons.
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Text4);
    setTabOrder(Text4, Text1);
    Text1->setFocus();

    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(&m_shared, &document::SharedValues::setFromOutside, this, &Form3::showConstants);
}

void Form3::Form_Activate()
{
    for (QLineEdit *box : {Text1, Text2, Text3, Text4})
        toolkit::setBackColor(*box, kWhite);

    // The defaults only on the first activation; later ones keep what the user
    // left in the boxes, empty boxes and rejected texts included.
    if (toolkit::numberIn(m_shared.Contr) != 1.0) {
        m_shared.Contr = 1.0;
        Text1->setText(toolkit::intToText(86));
        Text2->setText(toolkit::intToText(55));
        Text3->setText(toolkit::intToText(112));
        Text4->setText(toolkit::intToText(-27));
    }
}

void Form3::Command2_Click()
{
    LeggiText1();
    if (toolkit::holdsEmptyText(m_shared.VALa))
        return;
    LeggiText2();
    if (toolkit::holdsEmptyText(m_shared.VALb))
        return;
    LeggiText3();
    if (toolkit::holdsEmptyText(m_shared.VALc))
        return;
    LeggiText4();
    if (toolkit::holdsEmptyText(m_shared.VALd))
        return;
    m_navigator.show(WindowName::Form4);
}

void Form3::Command1_Click()
{
    m_navigator.end();
}

void Form3::showConstants()
{
    const toolkit::NumberOrText *const values[] = {&m_shared.VALa, &m_shared.VALb, &m_shared.VALc, &m_shared.VALd};
    QLineEdit *const boxes[] = {Text1, Text2, Text3, Text4};
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        boxes[i]->setText(toolkit::doubleToText(toolkit::numberIn(*values[i])));
}

void Form3::LeggiText1()
{
    readBox(*Text1, m_shared.VALa, text::kVALaNotANumber);
}

void Form3::LeggiText2()
{
    readBox(*Text2, m_shared.VALb, text::kVALbNotANumber);
}

void Form3::LeggiText3()
{
    readBox(*Text3, m_shared.VALc, text::kVALcNotANumber);
}

void Form3::LeggiText4()
{
    readBox(*Text4, m_shared.VALd, text::kVALdNotANumber);
}

} // namespace windows

/*
 * Checks the names and labels that a screen reader gets for the controls of the program's windows
 * and of the player. They are asked through Qt's accessibility interfaces, so names that Qt
 * derives from captions count as well. Beside the expected names, the tests go through the
 * controls found in the windows, so that one added without a name fails.
 */
#include "toolkit/button.h"
#include "windowtest.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/player.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QFrame>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <set>
#include <utility>
#include <vector>

namespace {

// Asks the interface and not the widget's accessibleName property, which is empty where the name
// comes from a label or from the button's text. A widget without an interface gives a text that
// matches no expected name, instead of a null pointer being followed.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    return interface != nullptr ? interface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

class AccessibilityTest : public testing_support::WindowTest {
protected:
    // The windows that the sweeps below search for boxes and buttons; a new window has to be added
    // here to be covered.
    std::vector<QWidget *> allWindows()
    {
        return {&program().form1(), &program().form2(), &program().form3(), &program().form4()};
    }
};

TEST_F(AccessibilityTest, EveryTextBoxIsAnnouncedByTheCaptionBesideIt)
{
    windows::Form3 &constants = program().form3();
    windows::Form4 &plot = program().form4();
    // The names are the captions letter for letter, with their double spaces, as in "Valore  di
    // OA".
    const std::pair<QLineEdit *, QString> boxes[] = {
        {program().form2().Text1, QStringLiteral("Incr")},
        {constants.Text1, QStringLiteral("Valore  di OA")},
        {constants.Text2, QStringLiteral("Angolo di OA con l'asse X")},
        {constants.Text3, QStringLiteral("Valore di AB")},
        {constants.Text4, QStringLiteral("Angolo di AB con l'asse X")},
        {plot.Text1, QStringLiteral("Incremento angolo  OA")},
        {plot.Text2, QStringLiteral("Incremento angolo  AB")},
    };
    // Collects the boxes checked by name; the sweep after the loop fails for a box that is in a
    // window but not in this list.
    std::set<QLineEdit *> named;
    for (const auto &[box, name] : boxes) {
        EXPECT_EQ(accessibleName(box), name);
        named.insert(box);
    }
    // No box is left out, in any window.
    for (QWidget *window : allWindows()) {
        for (QLineEdit *box : window->findChildren<QLineEdit *>())
            EXPECT_TRUE(named.count(box)) << window->windowTitle().toStdString() << " has an unnamed box";
    }

    // A box reports the caption beside it as its label (a box in a frame also
    // reports the frame).
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(plot.Text1);
    QObjectList labels;
    // Each relation is a pair of an interface and a kind; the objects behind the interfaces are
    // gathered to be compared with the labels themselves.
    for (const auto &[label, relation] : box->relations(QAccessible::Label))
        labels.append(label->object());
    EXPECT_TRUE(labels.contains(plot.Label1));
    // The caption of the other box must not be reported, which would happen if labels were tied to
    // the wrong boxes.
    EXPECT_FALSE(labels.contains(plot.Label2));
}

TEST_F(AccessibilityTest, EveryButtonIsAnnouncedByItsCaption)
{
    int buttons = 0;
    for (QWidget *window : allWindows()) {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            EXPECT_FALSE(button->text().trimmed().isEmpty());
            EXPECT_EQ(accessibleName(button), button->text());
            ++buttons;
        }
    }
    // One term for each window in the order of allWindows(), ten in all. Without the count, a
    // search that found no button would pass unnoticed.
    EXPECT_EQ(buttons, 1 + 3 + 2 + 4);
    EXPECT_EQ(accessibleName(program().form4().Command2),
              QStringLiteral("         Cancella             gli ultimi dati  "));
}

TEST_F(AccessibilityTest, TheTitlePageAndThePlayersControlsHaveNames)
{
    EXPECT_EQ(accessibleName(program().form1().OLE1), QStringLiteral("Frontespizio"));

    // The constants are accepted and the plot window shown first, so that F5 can open the player.
    testing_support::acceptDefaultConstants(program());
    showAndSettle(windows::WindowName::Form4);
    windows::Form4 &plot = program().form4();
    QTest::keyClick(plot.Command3, Qt::Key_F5);
    windows::Player &player = *plot.player;
    ASSERT_TRUE(player.isOpen());
    player.togglePlay(); // paused: the button offers to play
    // The name of the play button depends on the player's state, so this list holds only while it
    // is paused. The speed box has an inner line edit that is a widget of its own and needs the
    // name too.
    const std::pair<QWidget *, QString> controls[] = {
        {player.bar, QStringLiteral("Costruzione")},
        {player.playButton, QStringLiteral("Riproduci")},
        {player.backButton, QStringLiteral("Passo indietro")},
        {player.forwardButton, QStringLiteral("Passo avanti")},
        {player.stepSlider, QStringLiteral("ALFA")},
        {player.speedBox, QStringLiteral("Velocità")},
        {player.speedBox->findChild<QLineEdit *>(), QStringLiteral("Velocità")},
        {player.closeButton, QStringLiteral("Chiudi")},
    };
    for (const auto &[control, name] : controls)
        EXPECT_EQ(accessibleName(control), name) << control->metaObject()->className();
    // No control of the bar is left out.
    for (QWidget *control : player.bar->findChildren<QWidget *>()) {
        // Controls that cannot take the focus, such as plain captions, are left out of the rule.
        if (control->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(accessibleName(control).isEmpty()) << control->metaObject()->className();
        }
    }
    // The slider tells the step it shows.
    EXPECT_TRUE(player.stepSlider->accessibleDescription().startsWith(QStringLiteral("ALFA = 0°")));
}

} // namespace

// The start-up baseline: one Qt Widgets window with one push button, about
// the size of the program's title window, and nothing else.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.resize(778, 487);
    QPushButton button(QStringLiteral("AVANTI"), &window);
    button.setGeometry(240, 376, 193, 57);
    window.show();
    return QApplication::exec();
}

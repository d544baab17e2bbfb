#include "toolkit/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace toolkit {

namespace {

class RealMessageBox final : public MessageBox {
public:
    void show(const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
};

MessageBox *replacement = nullptr;
int openBoxes = 0;
void (*onClosed)() = nullptr;

} // namespace

MessageBox &MessageBox::current()
{
    static RealMessageBox real;
    if (replacement != nullptr)
        return *replacement;
    return real;
}

void MessageBox::replace(MessageBox *box)
{
    replacement = box;
}

bool MessageBox::isOpen()
{
    return openBoxes > 0;
}

void MessageBox::setOnClosed(void (*callback)())
{
    onClosed = callback;
}

ModalScope::ModalScope()
{
    ++openBoxes;
}

ModalScope::~ModalScope()
{
    --openBoxes;
    if (openBoxes == 0 && onClosed != nullptr)
        onClosed();
}

void message(const QString &title, const QString &text)
{
    const ModalScope open;
    MessageBox::current().show(title, text);
}

} // namespace toolkit

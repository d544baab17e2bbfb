#include "toolkit/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace toolkit {

namespace {

// The window of the box that closed last, until the event loop has its
// control again: the handler that opened the box may open another at once,
// before any window is active again.
QPointer<QWidget> lastOwner;
unsigned lastBox = 0;
QWidget *(*ownerOfLastResort)() = nullptr;

void remember(QWidget *owner)
{
    lastOwner = owner;
    const unsigned box = ++lastBox;
    QMetaObject::invokeMethod(
        qApp,
        [box] {
            if (box == lastBox)
                lastOwner = nullptr;
        },
        Qt::QueuedConnection);
}

class RealMessageBox final : public MessageBox {
public:
    void show(const QString &title, const QString &text) override
    {
        QWidget *const owner = dialogOwner();
        // Transient for its window and centred over it.
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        remember(owner);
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

QWidget *dialogOwner()
{
    QWidget *const active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible() && qobject_cast<QMessageBox *>(active) == nullptr)
        return active;
    if (lastOwner != nullptr && lastOwner->isVisible())
        return lastOwner.data();
    QWidget *const current = ownerOfLastResort != nullptr ? ownerOfLastResort() : nullptr;
    return current != nullptr && current->isVisible() ? current : nullptr;
}

void setOwnerOfLastResort(QWidget *(*owner)())
{
    ownerOfLastResort = owner;
}

void message(const QString &title, const QString &text)
{
    const ModalScope open;
    MessageBox::current().show(title, text);
}

} // namespace toolkit

#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// The program's message box: modal for the whole program, a title, the text,
// one OK button and no icon. It returns when the user has closed it. Tests
// put a recorder in its place.
class MessageBox {
public:
    // The answers to the question before unsaved work is lost.
    enum class Choice { Save, Discard, Cancel };

    virtual ~MessageBox() = default;
    virtual void show(const QString &title, const QString &text) = 0;
    // The question with "Salva", "Non salvare" and "Annulla" (Escape), as
    // modal as the message; a box that cannot ask answers Cancel, which
    // loses nothing.
    virtual Choice askToSave(const QString &title, const QString &question);

    // The box in use; the real one unless a test has replaced it.
    static MessageBox &current();
    // Puts another box in place (nullptr brings the real one back).
    static void replace(MessageBox *box);
    // Whether a box is open: until it closes, no window of the program takes
    // input, and none runs its activation set-up.
    static bool isOpen();
    // Called when the last open box has closed, before the code that showed
    // it goes on.
    static void setOnClosed(void (*callback)());

protected:
    MessageBox() = default;
    MessageBox(const MessageBox &) = default;
    MessageBox &operator=(const MessageBox &) = default;
};

// Marks a modal dialog of the program as open for as long as it lives: the
// message box and any other dialog that suspends the handler that opened it.
// When the last one closes, the callback given to MessageBox::setOnClosed runs.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};

// The window a dialog opened now belongs to: the window whose handler opens
// it. That is the active window; when a box of the same handler has just
// closed and the window system has not yet given its window the focus back,
// the window of that box; otherwise the window that setOwnerOfLastResort gives
// (the program's current window). Null when there is none.
QWidget *dialogOwner();
void setOwnerOfLastResort(QWidget *(*owner)());

// Shows a text in the current box.
void message(const QString &title, const QString &text);
// Asks the current box whether to save first.
MessageBox::Choice askToSave(const QString &title, const QString &question);

} // namespace toolkit

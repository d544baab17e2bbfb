#include "toolkit/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace toolkit {

namespace {

class RealMessageBox final : public MessageBox {
public:
    void show(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
};

MessageBox *replacement = nullptr;

} // namespace

MessageBox &MessageBox::current()
{
    static RealMessageBox real;
    return replacement != nullptr ? *replacement : real;
}

void MessageBox::replace(MessageBox *box)
{
    replacement = box;
}

} // namespace toolkit

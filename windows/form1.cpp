#include "windows/form1.h"

#include "app/registry.h"
#include "toolkit/button.h"
#include "windows/form2.h"

namespace windows {

Form1::Form1() : Window(QStringLiteral("Form1"), QSize(11670, 7305), Opening::Normal)
{
    Command1 = addButton(QStringLiteral("AVANTI"), {3600, 5640, 2895, 855});
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
}

void Form1::Command1_Click()
{
    app::registry().show(app::registry().form2());
}

} // namespace windows

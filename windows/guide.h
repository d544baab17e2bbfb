#pragma once

#include <QWidget>

class QTextBrowser;

namespace windows {

// The program's guide: a window of its own beside the plot window, not one of
// the four (opening and closing it runs no set-up and changes nothing), sized
// to read well on a small screen; Escape closes it.
class Guide final : public QWidget {
    Q_OBJECT
public:
    explicit Guide(QWidget *plotWindow);

    QTextBrowser *Text = nullptr;

    void showRequest();
};

} // namespace windows

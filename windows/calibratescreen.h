#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace toolkit {
class ScrollBar;
class Surface;
} // namespace toolkit

namespace windows {

// "Calibra lo schermo": the calibration window's figure at the plot window's
// size, over it, with a bar that steps the ratio by 0,02 from 0,51 to 1,11 as
// the calibration window's does, the ratio in the regional format, "OK"
// (Return) and "Annulla" (Esc). Not one of the program's four windows and not
// modal: opening and closing it sets none of them up. It changes nothing
// itself; OK hands the ratio chosen to whoever opened it.
class CalibrateScreen : public QDialog {
    Q_OBJECT
public:
    explicit CalibrateScreen(QWidget *plotWindow);

    toolkit::Surface *Figure = nullptr;
    toolkit::ScrollBar *Bar = nullptr;
    QLabel *Ratio = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Cancel = nullptr;

    // Shows the window over the plot window, at the size of its drawing,
    // starting from the ratio in force.
    void showAt(double ratio);
    double ratio() const { return m_ratio; }

signals:
    void chosen(double ratio);

private:
    void showRatio(double ratio);

    double m_ratio = 0;
};

} // namespace windows

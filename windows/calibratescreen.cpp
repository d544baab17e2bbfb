#include "windows/calibratescreen.h"

#include "document/calibrationfigure.h"
#include "plot/calibration.h"
#include "toolkit/numbers.h"
#include "toolkit/scrollbar.h"
#include "toolkit/surface.h"
#include "windows/texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace windows {

namespace {

// The bar's positions: 0 is 0,51, 30 is 1,11.
constexpr int kLastPosition = 30;

int positionOf(double ratio)
{
    const double steps = std::round((ratio - plot::kActivationRatio) / 0.02);
    return std::isfinite(steps) ? std::clamp(static_cast<int>(steps), 0, kLastPosition) : 0;
}

} // namespace

CalibrateScreen::CalibrateScreen(QWidget *plotWindow) : QDialog(plotWindow)
{
    setWindowTitle(text::kCalibrateScreenTitle);
    setModal(false);
    // Not a window the program lives in: it neither keeps the program running
    // nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The figure fills the window, the controls lie over it as over the
    // calibration window's.
    Figure = new toolkit::Surface(this);
    auto *controls = new QWidget(this);
    controls->setAutoFillBackground(true);
    Bar = new toolkit::ScrollBar(controls);
    Bar->setRange(0, kLastPosition);
    Bar->setSingleStep(1);
    Bar->setPageStep(1);
    Bar->setTracking(false);
    Bar->setFocusPolicy(Qt::StrongFocus);
    Bar->setInvertedControls(false);
    Bar->setMinimumWidth(300);
    Bar->setAccessibleName(text::kCalibrateScreenTitle);
    Bar->setAccessibleDescription(text::kCalibrationBar);
    Ratio = new QLabel(controls);
    Ratio->setMinimumWidth(Ratio->fontMetrics().horizontalAdvance(QStringLiteral("0,000")));
    Ok = new QPushButton(text::kCalibrationOk, controls);
    Ok->setDefault(true);
    Cancel = new QPushButton(text::kCalibrationCancel, controls);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(Figure);
    auto *row = new QHBoxLayout(controls);
    row->addWidget(Bar);
    row->addWidget(Ratio);
    row->addWidget(Ok);
    row->addWidget(Cancel);
    controls->move(12, 12);
    controls->adjustSize();
    controls->raise();
    setTabOrder(Bar, Ok);
    setTabOrder(Ok, Cancel);
    setTabOrder(Cancel, Bar);

    connect(Bar, &QScrollBar::valueChanged, this, [this](int position) { showRatio(plot::ratioForPosition(position)); });
    connect(Ok, &QPushButton::clicked, this, [this] {
        close();
        emit chosen(m_ratio);
    });
    // Esc rejects, as in any dialog.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CalibrateScreen::showAt(double ratio)
{
    // The figure is round when the window has the plot window's shape: it
    // keeps its size while open.
    const QWidget *plot = parentWidget();
    setFixedSize(plot->size());
    move(plot->geometry().topLeft());
    {
        const QSignalBlocker quiet(Bar);
        Bar->setValue(positionOf(ratio));
    }
    showRatio(ratio);
    show();
    raise();
    activateWindow();
    Bar->setFocus();
}

void CalibrateScreen::showRatio(double ratio)
{
    m_ratio = ratio;
    Ratio->setText(toolkit::doubleToText(ratio));
    document::showCalibrationFigure(Figure->drawing(), ratio);
}

} // namespace windows

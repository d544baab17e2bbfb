#pragma once

#include "toolkit/value.h"

#include <QObject>

#include <cstdint>

namespace document {

// The values the windows share, in one place: the calibration window sets
// the ratio, the constants window the constants and its own mark of the
// defaults loaded, and the plot window reads them all and moves the colour
// counter. Whoever keeps the windows owns it and hands it to each window that
// reads or writes it; no window reads another window's fields.
class SharedValues final : public QObject {
    Q_OBJECT
public:
    // The vertical-to-horizontal ratio of the user coordinates, 0 until the
    // calibration window first sets it.
    double Incr = 0;
    // What the constants window's boxes held at its last "AVANTI": a number,
    // or the empty text where a box was not a number.
    toolkit::NumberOrText VALa;
    toolkit::NumberOrText VALb;
    toolkit::NumberOrText VALc;
    toolkit::NumberOrText VALd;
    // The colour counter of the tracings; only the plot window changes it.
    std::int16_t Miocolor = 0;
    // Holds 1 once the constants window has loaded its default texts, so that
    // they are loaded once per run.
    toolkit::NumberOrText Contr;

    // After the values were set from outside the windows' own controls (a
    // lesson opened): the windows that show them show them anew.
    void announce() { emit setFromOutside(); }

signals:
    void setFromOutside();
};

} // namespace document

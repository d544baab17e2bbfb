#pragma once

#include <QString>

// The program's guide, in Italian: each window, what the plot window offers
// beyond its buttons, every key, lessons, and fitting a lesson to another
// screen. As rich text for the guide's window.

namespace document::text {

inline const QString kGuide = QStringLiteral("Guida");
inline const QString kGuideTitle = QStringLiteral("Guida di MORVELTA");
QString guide();

} // namespace document::text

#pragma once

#include <QLineF>
#include <QRectF>

#include <optional>

namespace toolkit {

// The part of the line from p to q that lies inside a rectangle, or nothing
// when none does. Lines along an axis are clamped, not cut, so that a very
// long one loses no pixel to rounding.
std::optional<QLineF> clipLine(QPointF p, QPointF q, const QRectF &box);

} // namespace toolkit

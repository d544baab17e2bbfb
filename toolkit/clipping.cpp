/*
 * Clips a segment in one of two ways: axis-parallel lines have both ends clamped, others have a
 * parameter range from 0 to 1 narrowed edge by edge. Touching the border counts as inside, and the
 * direction from p to q is kept.
 */
#include "toolkit/clipping.h"

#include <algorithm>

namespace toolkit {

std::optional<QLineF> clipLine(QPointF p, QPointF q, const QRectF &box)
{
    if (p.y() == q.y() || p.x() == q.x()) {
        const QRectF span = QRectF(p, q).normalized();
        // Clamping would pull a line that misses the box onto its border, so misses leave first.
        if (span.left() > box.right() || span.right() < box.left() || span.top() > box.bottom()
            || span.bottom() < box.top())
            return std::nullopt;
        const auto clamp = [&box](QPointF a) {
            return QPointF(std::clamp(a.x(), box.left(), box.right()), std::clamp(a.y(), box.top(), box.bottom()));
        };
        return QLineF(clamp(p), clamp(q));
    }
    // Liang–Barsky: the line's parameter range inside each of the four edges.
    double t0 = 0;
    double t1 = 1;
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double edges[4][2] = {
        {-dx, p.x() - box.left()},
        {dx, box.right() - p.x()},
        {-dy, p.y() - box.top()},
        {dy, box.bottom() - p.y()},
    };
    for (const auto &[denominator, distance] : edges) {
        if (denominator == 0) {
            if (distance < 0)
                return std::nullopt;
            continue;
        }
        // A negative denominator means entering across that edge, a positive one leaving. From (0,
        // 0) to (10, 20) in a box from 0 to 5 both ways, right gives 0.5 and bottom 0.25, so the
        // line ends at (2.5, 5).
        const double t = distance / denominator;
        if (denominator < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(p.x() + t0 * dx, p.y() + t0 * dy, p.x() + t1 * dx, p.y() + t1 * dy);
}

} // namespace toolkit

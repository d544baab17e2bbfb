#pragma once

#include "plot/tracing.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/gifwriter.h"
#include "toolkit/overlay.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QSize>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace toolkit {
class Drawing;
}

namespace document {

struct TracingGroupRecord;

// How the construction is drawn: as it always was, or large, for a room
// that watches it on a projector.
enum class PlayerLook { Normal, Large };

// The construction of one tracing of the drawing, step by step, as the plot
// window's player shows it and as its moving picture records it: at each
// step the tracing's dots up to that step, and over them the segments OA and
// AB, the chain of two links that makes point E, the step's points on OA and
// AB ringed, and a label with ALFA and E. Every step is the step function's,
// with the increments the tracing read; nothing is read from a window.
class ConstructionShow {
public:
    // The group must be one of a tracing, with its record.
    explicit ConstructionShow(std::shared_ptr<const toolkit::Group> group);

    const toolkit::Group &group() const { return *m_group; }
    const TracingGroupRecord &record() const { return *m_record; }
    int lastStep() const { return m_last; }
    // How many of the group's dots belong to the steps up to ALFA.
    std::size_t dotsUpTo(int ALFA) const;
    // The step as the tracing computed it.
    plot::Step stepAt(int ALFA) const;
    // What is painted over the drawing at a step, on a background.
    toolkit::Overlay overlayAt(int ALFA, PlayerLook look, QRgb background) const;

private:
    std::shared_ptr<const toolkit::Group> m_group;
    const TracingGroupRecord *m_record = nullptr;
    int m_last = 0;
    std::vector<std::size_t> m_dotsUpTo;
};

// The picture at a step, exactly as the surface shows it: the drawing with
// the tracing's later dots hidden, the overlay painted over its image. The
// drawing's entry at index is the show's group; its dots are left as the
// step shows them.
QImage constructionPicture(toolkit::Drawing &drawing, std::size_t index, const ConstructionShow &show, int ALFA,
                           PlayerLook look, const QFont &font);

// The construction's frames, one a step from ALFA 0 to the last, at a pace in
// steps a second, from a drawing of its own at a size in logical pixels, of
// the model's entries and in its colours; the tracing is the model's entry at
// index. The drawing lives as long as the animation.
toolkit::Animation constructionAnimation(const toolkit::DrawingModel &model, std::size_t index, QSize size,
                                         QRgb background, QRgb foreground, int stepsPerSecond, PlayerLook look,
                                         const QFont &font);

} // namespace document

#pragma once

#include "toolkit/drawingmodel.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace toolkit {

// What a surface paints over its drawing, never into it: dots, lines, ring
// marks and one text label, in user coordinates of a user size of their own (that
// of the group they go with), in double precision so that a point far off
// the surface keeps its direction. Nothing of it reaches the drawing's model or
// image, so taking it away leaves the drawing exactly as it was. Lines are
// cut to the surface before they are painted, and whatever cannot be placed
// (a coordinate or the user size not a finite number, or the size 0) is
// left out.
class Overlay {
public:
    struct Line {
        double x1;
        double y1;
        double x2;
        double y2;
        QRgb colour;
        int pen; // logical pixels
        // A dark edge a pixel wide on each side, for a colour that would not
        // stand out on its own; none when fully transparent.
        QRgb outline = 0;
        bool operator==(const Line &) const = default;
    };
    // A ring around a point.
    struct Mark {
        double x;
        double y;
        QRgb colour;
        int radius; // logical pixels
        QRgb outline = 0; // as a line's
        bool operator==(const Mark &) const = default;
    };
    // A square dot as a drawing draws it: the same device pixels, the same
    // colour, so that a dot shown over the drawing is the dot the drawing
    // would hold. Painted first, under the other shapes.
    struct Dot {
        float x;
        float y;
        std::uint8_t colour; // palette index
        int pen;             // logical pixels
        bool operator==(const Dot &) const = default;
    };
    // One line of text beside a point, above and to its right, moved
    // inside the surface where it would leave it.
    struct Label {
        QString text;
        double x = 0;
        double y = 0;
        int fontScale = 1; // the text at this many times the surface's font size
        bool operator==(const Label &) const = default;
    };

    Overlay() = default;
    explicit Overlay(UserSize size) : m_size(size) {}

    UserSize userSize() const { return m_size; }
    void add(const Dot &dot) { m_dots.push_back(dot); }
    void add(const Line &line) { m_lines.push_back(line); }
    void add(const Mark &mark) { m_marks.push_back(mark); }
    void setLabel(Label label)
    {
        m_label = std::move(label);
        m_measured.valid = false;
    }
    const std::vector<Dot> &dots() const { return m_dots; }
    const std::vector<Line> &lines() const { return m_lines; }
    const std::vector<Mark> &marks() const { return m_marks; }
    const Label &label() const { return m_label; }
    bool isEmpty() const { return m_dots.empty() && m_lines.empty() && m_marks.empty() && m_label.text.isEmpty(); }

    // The logical pixels it paints on a surface of this size, its label in this font.
    QRegion region(QSize logical, const QFont &font) const;
    // Where this and the next one differ: what either paints that the other
    // does not paint alike.
    QRegion changesTo(const Overlay &next, QSize logical, const QFont &font) const;
    // Paints it in logical pixels; the caller clips.
    void paint(QPainter &painter, QSize logical, const QFont &font) const;
    // A drawing's image, in device pixels at a ratio, with this painted over
    // it as a surface of that logical size and font shows the two.
    QImage paintedOver(const QImage &image, qreal ratio, QSize logical, const QFont &font) const;
    // The font its label is written in on a surface of that font.
    QFont labelFont(const QFont &font) const;

    // The label's size and the height of its text above the baseline, in a font.
    struct Measured {
        QFont font;
        QSize size;
        int ascent = 0;
        bool valid = false;
    };
    const Measured &measured(const QFont &font) const;

private:
    void paintDots(QPainter &painter, QSize logical) const;

    UserSize m_size;
    std::vector<Dot> m_dots;
    std::vector<Line> m_lines;
    std::vector<Mark> m_marks;
    Label m_label;
    // Measuring a text costs more than painting a whole step: it is done
    // once for each label and font.
    mutable Measured m_measured;
};

} // namespace toolkit

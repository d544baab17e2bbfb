#pragma once

#include "toolkit/usermapping.h"

#include <QImage>
#include <QLineF>
#include <QRect>
#include <QWidget>

#include <vector>

namespace toolkit {

// A window's drawing surface. It fills the client area, under the window's
// controls, and draws in user coordinates: set a width, then a height; the
// client area then spans 0..width across and 0..height down.
//
// What was drawn is kept twice: as items in user coordinates, each with the
// user size in force when it was drawn, and as a backing image in device
// pixels. Drawing adds to both; a change of the client size or of the pixel
// ratio renders the image again from the items, so a window that is maximized
// after its activation drew, or restored later, shows its whole drawing at the
// new size. Painting only shows the exposed part of the image.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QWidget *parent = nullptr);

    void setUserWidth(float width);
    void setUserHeight(float height);
    float userWidth() const { return m_userWidth; }
    float userHeight() const { return m_userHeight; }

    void setPenWidth(int pixels);
    int penWidth() const { return m_penWidth; }

    // A square dot as wide as the pen, centred on (x, y).
    void point(float x, float y, int paletteIndex);
    // A line at the pen width in the foreground colour.
    void line(float x1, float y1, float x2, float y2);
    // Everything back to the background colour, the kept items too.
    void clear();

    // One thing drawn, as it was asked for: a dot centred on (x1, y1), or a
    // line from (x1, y1) to (x2, y2), in the user coordinates of the user size
    // in force then; the pen width in logical pixels.
    struct Item {
        enum class Kind : unsigned char { Dot, Line };
        Kind kind;
        unsigned char pen;
        QRgb colour;
        float userWidth;
        float userHeight;
        float x1;
        float y1;
        float x2;
        float y2;
    };

    // The backing image, in device pixels, at the surface's present size.
    const QImage &image();
    // What is drawn, oldest first; a vector drawing is made from these.
    const std::vector<Item> &items() const { return m_items; }
    std::size_t itemCount() const { return m_items.size(); }
    // How many points and lines were asked for that could not be placed: a
    // coordinate or the user size not a finite number, or the size 0. The
    // windows never ask for one; the tests check that they do not.
    std::size_t refusedCount() const { return m_refused; }
    // The device pixels of a user point under the current user size.
    QPointF toPixels(float x, float y) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static bool drawable(const Item &item);
    void add(const Item &item);
    // Draws one item into the image and returns the device rectangle it touched.
    QRect render(const Item &item);
    void renderAll();
    bool imageMatchesWidget() const;
    bool imageMatchesSize() const;
    const UserMapping &mappingFor(float userWidth, float userHeight);
    // Draws a line one device pixel wide along an axis straight into the
    // image; false, with nothing drawn, for a line it does not take.
    bool fillAxisLine(const QLineF &line, QRgb colour);
    // Fills the image with the background colour and notes whether it is opaque.
    void fillBackground();
    void scheduleUpdate(Item::Kind kind, const QRect &pixels);
    void markTiles(const QRect &pixels);
    void forgetDirty();
    void flushUpdate();

    float m_userWidth = 0;
    float m_userHeight = 0;
    int m_penWidth = 1;
    std::vector<Item> m_items;
    std::size_t m_refused = 0;
    QImage m_image;
    // The widget size, the pixel ratio and the pixel size of the image, noted
    // when the image is made: asking the widget for its ratio means finding
    // its screen, far dearer than drawing a dot.
    QSize m_renderedFor;
    qreal m_pixelRatio = 1;
    QSize m_pixels;
    // Whether every pixel of the image is opaque, so that painting may copy it.
    bool m_opaque = true;
    // The image's pixels for writing dots, taken once (which detaches the
    // image) and forgotten whenever the image may have been shared, painted
    // on or replaced.
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    // The mapping of the last user size drawn in; successive items nearly
    // always share it.
    UserMapping m_mapping;
    float m_mappedWidth = 0;
    float m_mappedHeight = 0;
    QSize m_mappedPixels;
    // What was drawn since the last update. Dots mark square tiles of the
    // surface, so that a circle repaints a band along its outline rather than
    // its whole bounding box; each line keeps its own rectangle (axes span
    // the whole surface but are thin).
    std::vector<unsigned char> m_dirtyTiles;
    int m_tileColumns = 0;
    int m_tileRows = 0;
    bool m_tilesMarked = false;
    std::vector<QRect> m_dirtyLines;
    bool m_updatePending = false;
};

} // namespace toolkit

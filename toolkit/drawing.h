#pragma once

#include "toolkit/dirtyregion.h"
#include "toolkit/drawingmodel.h"
#include "toolkit/rasterizer.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace toolkit {

// What a window draws on, in user coordinates: set a width, then a height; the
// image then spans 0..width across and 0..height down. Pen width, dots in a
// palette colour, lines in the foreground colour, clearing.
//
// Everything drawn is kept in the model, each thing with the user size in
// force when it was drawn, and rasterised into the backing image at once.
// When the image's size or pixel ratio changes, the whole model is rendered
// again, so that a window maximized after its activation drew, or restored
// later, shows its whole drawing at the new size. It is not a widget: the
// surface shows it, and the exporters and the command line use it alone.
class Drawing {
public:
    Drawing();

    // The image's size in logical pixels and its pixel ratio.
    void setTarget(QSize logical, qreal ratio);
    bool hasTarget(QSize logical, qreal ratio) const { return logical == m_logical && ratio == m_ratio; }
    QSize logicalSize() const { return m_logical; }
    void setColours(QRgb background, QRgb foreground);
    QRgb background() const { return m_background; }
    QRgb foreground() const { return m_foreground; }
    // The part of the field the image shows, and the colours it draws in
    // (toolkit/rasterizer.h): a picture's, never the window's, which shows
    // the whole field as it is. Renders the whole again when they change.
    void setLook(const QRectF &view, Ink ink);
    const QRectF &view() const { return m_raster.view(); }
    Ink ink() const { return m_raster.ink(); }

    void setUserWidth(float width)
    {
        m_size.width = width;
        m_sizePlaceable = placeableSize(m_size);
    }
    void setUserHeight(float height)
    {
        m_size.height = height;
        m_sizePlaceable = placeableSize(m_size);
    }
    float userWidth() const { return m_size.width; }
    float userHeight() const { return m_size.height; }

    static constexpr int kMaxPen = 255;
    // A new drawing's pen.
    static constexpr int kFirstPen = 1;
    // Inline: the curves set it before each of their dots.
    void setPenWidth(int pixels) { m_pen = std::clamp(pixels, 1, kMaxPen); }
    int penWidth() const { return m_pen; }

    // A square dot as wide as the pen, centred on (x, y). The label is kept
    // with it for whoever draws to tell its dots apart.
    void point(float x, float y, int paletteIndex, std::uint16_t label = 0);
    // A line at the pen width in the foreground colour.
    void line(float x1, float y1, float x2, float y2);
    // Everything back to the background colour, the kept drawing too.
    void clear();

    // What is drawn from here to endGroup() is one group, described by the
    // record given at its end. A group is drawn at one user size: drawing at
    // another inside it starts a new group. Outside a group, what is drawn
    // goes into groups that no record describes.
    void beginGroup();
    void endGroup(std::shared_ptr<const GroupRecord> record = {});

    const DrawingModel &model() const { return m_model; }
    // Changes of the kept drawing other than drawing more: the image follows
    // at once. Groups that come over every visible one are only drawn over
    // the image; any other change that shows draws the whole again.
    void setHidden(std::size_t index, bool hidden);
    // Shows only the first count dots of a group (kAllDots: all of them).
    // Only the squares of the dots that appear or go are drawn again.
    void setShownDots(std::size_t index, std::size_t count);
    DrawingModel::Entry take(std::size_t index);
    void insert(std::size_t index, DrawingModel::Entry entry);
    // Everything kept replaced at once by these entries, the image rendered
    // once; gives back the entries it held.
    std::vector<DrawingModel::Entry> replaceAll(std::vector<DrawingModel::Entry> entries);
    // Puts the entries in place of count entries from first on, and returns
    // those taken out.
    std::vector<DrawingModel::Entry> replace(std::size_t first, std::size_t count,
                                             std::vector<DrawingModel::Entry> entries);
    // Takes out every earlier group that the last one, finished and shown
    // whole, draws exactly the same as (Group::drawsTheSameAs). Drawn last,
    // it gives each pixel such a group gave the colour it would have had
    // anyway, so no pixel changes, now or when the drawing is drawn again.
    // For a window whose groups are passes over one figure, not for one
    // whose groups are listed or taken back. Gives how many went.
    std::size_t dropCovered();

    // The backing image, in device pixels. The caller may keep a copy.
    const QImage &image()
    {
        ensureImage();
        return m_raster.image();
    }
    bool isOpaque() const
    {
        ensureImage();
        return m_raster.isOpaque();
    }
    qreal pixelRatio() const { return m_ratio; }
    // The device pixels of a user point under the present user size.
    QPointF toPixels(float x, float y) const
    {
        ensureImage();
        return m_raster.toPixels(m_size, x, y);
    }

    // The topmost dot shown whose square covers a logical pixel: its
    // group's place in the model and its place in the group.
    struct DotPlace {
        std::size_t index;
        std::size_t dot;
    };
    std::optional<DotPlace> dotAt(QPoint logical) const;

    std::size_t itemCount() const { return m_model.dotCount() + m_model.lineCount(); }
    // How many points and lines were asked for that could not be placed: a
    // coordinate or the user size not a finite number, or the size 0. The
    // windows never ask for one; the tests check that they do not.
    std::size_t refusedCount() const { return m_refused; }

    // What changed in the image since this was last asked, in logical pixels.
    QRegion takeChanges();
    // Called when something changes after the changes were last taken, and
    // at once if something has.
    void setOnChange(std::function<void()> callback);

private:
    static bool placeableSize(UserSize size)
    {
        return std::isfinite(size.width) && std::isfinite(size.height) && size.width != 0 && size.height != 0;
    }
    bool placeable(float x1, float y1, float x2, float y2) const
    {
        return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) && m_sizePlaceable;
    }
    // Whether what is drawn now goes on in the open group, as nearly always.
    bool goesOnInOpenGroup() const
    {
        const Group *open = m_model.openGroup();
        return open != nullptr && open->userSize().sameBitsAs(m_size);
    }
    void prepareGroup();
    void drawOnTop(const DrawingModel::Entry &entry);
    void uncover(std::size_t index, const std::vector<QRect> &areas);
    // Everything drawn again: the changed region is the whole at once, the
    // pixels are made when next needed (ensureImage), so that a drawing only
    // written as vectors or numbers (the command line's SVG, PDF, CSV) never
    // fills an image. Whatever reads or draws on the image makes it first.
    void renderAll();
    void ensureImage() const
    {
        if (m_imageStale)
            renderImage();
    }
    void renderImage() const;
    void changed();

    DrawingModel m_model;
    // The image is a cache of the model's pixels: made on demand, also from
    // the const members that read it.
    mutable Rasterizer m_raster;
    mutable bool m_imageStale = false;
    DirtyRegion m_dirty;
    UserSize m_size;
    bool m_sizePlaceable = false;
    int m_pen = kFirstPen;
    QRgb m_background = 0xFFFFFFFF;
    QRgb m_foreground = 0xFF000000;
    QSize m_logical;
    qreal m_ratio = 1;
    bool m_grouping = false;
    bool m_wholeChanged = false;
    bool m_changePending = false;
    std::size_t m_refused = 0;
    std::function<void()> m_onChange;
    // While the dots of a group with nothing visible after it are hidden
    // again, one after another: the visible groups before it drawn alone,
    // and what each of them was, so that what the dots covered is copied
    // back rather than drawn anew from every group. Let go when the group is
    // whole again or everything is drawn again.
    struct Under {
        struct Was {
            GroupId id;
            bool hidden;
            std::size_t shownDots;
            bool operator==(const Was &) const = default;
        };
        std::vector<Was> groups;
        Rasterizer raster;
    };
    std::unique_ptr<Under> m_under;
};

} // namespace toolkit

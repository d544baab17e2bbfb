/*
 * Encodes an animation as a GIF in memory and hands the finished bytes to the file writer. The
 * first frame is written whole and its colours become the global table; a later frame is cut down
 * to its changed rectangle and brings a table of its own only when the global one lacks a colour.
 * Frames pass through one at a time, with the previous one kept for the comparison. Blocks must go
 * out in order: screen, loop, then a delay before each image. The bytes are complete only after
 * the file has been closed successfully.
 */
#include "toolkit/gifwriter.h"

#include "toolkit/safefile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace toolkit {

namespace {

// A pixel is stored as a one-byte index, so a table can hold no more than this.
constexpr int kMostColours = 256;

// giflib hands the bytes it writes to this, a piece at a time.
int appendTo(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    // giflib takes any count other than the one it asked for as a failed write.
    return length;
}

// giflib keeps its own copy of a frame's colour table, which it frees
// neither when the next frame has none nor when the file is closed.
void dropFrameTable(GifFileType *gif)
{
    GifFreeMapObject(gif->Image.ColorMap);
    // Cleared so that a second call frees nothing twice; freeing a null map does nothing.
    gif->Image.ColorMap = nullptr;
}

// Cleans up when encodeGif returns early, so the result of closing is ignored here; the successful
// path releases the pointer and closes the file itself to see that result.
struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        dropFrameTable(gif);
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

struct MapFreer {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapFreer>;

// Sets the top byte, so that two pixels with equal red, green and blue compare and hash as one
// colour.
QRgb opaque(QRgb colour) { return colour | 0xFF000000U; }

// The colours of a frame's rectangle and the index of each in its table.
class Colours {
public:
    // The colours in the rectangle of the image, most used first when there
    // are too many.
    static Colours of(const QImage &image, const QRect &area)
    {
        std::unordered_map<QRgb, std::size_t> counts;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            QRgb last = opaque(row[area.left()]);
            std::size_t run = 0;
            // Counted a run at a time: most of a row is the background.
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb here = opaque(row[x]);
                if (here != last) {
                    counts[last] += run;
                    last = here;
                    run = 0;
                }
                ++run;
            }
            // The last run of a row has no colour change after it to record it, so it is added
            // here.
            counts[last] += run;
        }
        std::vector<std::pair<QRgb, std::size_t>> used(counts.begin(), counts.end());
        // Ties are settled by colour value because the map's order is unspecified; the same
        // picture thus gives the same table.
        std::sort(used.begin(), used.end(), [](const auto &a, const auto &b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        Colours colours;
        colours.m_exact = used.size() <= kMostColours;
        if (colours.m_exact) {
            for (const auto &[colour, count] : used)
                colours.add(colour);
            return colours;
        }
        // Too many: the most used exactly, the rest to the nearest of an
        // even cube of 6 × 6 × 6, none more than 26 off in a channel.
        constexpr int kCube = 6;
        // 256 - 216 leaves 40 places for exact colours.
        const std::size_t exact = kMostColours - kCube * kCube * kCube;
        for (std::size_t i = 0; i < exact; ++i)
            colours.add(used[i].first);
        // Six steps of 51 run from 0 to 255 in each channel. A cube colour already among the 40 is
        // skipped by add, so the table may end up with fewer than 256 entries.
        for (int r = 0; r < kCube; ++r)
            for (int g = 0; g < kCube; ++g)
                for (int b = 0; b < kCube; ++b)
                    colours.add(qRgb(r * 51, g * 51, b * 51));
        return colours;
    }

    // An inexact set is refused outright: its list has left out colours that the frame really
    // uses, so finding the listed ones here would prove nothing.
    bool holdsAll(const Colours &other) const
    {
        return other.m_exact
               && std::all_of(other.m_list.begin(), other.m_list.end(),
                              [this](QRgb colour) { return m_index.contains(colour); });
    }

    // giflib accepts only table sizes that are powers of two, so the list is padded with black: 5
    // colours give a table of 8, and a single colour one of 2. The padding is not indexed by any
    // pixel. The result is null when giflib cannot allocate it.
    ColourMap map() const
    {
        int size = 2;
        while (size < static_cast<int>(m_list.size()))
            size *= 2;
        std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < m_list.size(); ++i)
            entries[i] = {static_cast<GifByteType>(qRed(m_list[i])), static_cast<GifByteType>(qGreen(m_list[i])),
                          static_cast<GifByteType>(qBlue(m_list[i]))};
        return ColourMap(GifMakeMapObject(size, entries.data()));
    }

    GifByteType indexOf(QRgb colour) const
    {
        const auto found = m_index.find(colour);
        return found != m_index.end() ? found->second : nearest(colour);
    }

private:
    void add(QRgb colour)
    {
        // The index is the list's length before the push, which keeps index and position equal. It
        // fits a byte because of() adds at most 256 colours, making 255 the highest index. A
        // duplicate changes nothing.
        if (m_index.emplace(colour, static_cast<GifByteType>(m_list.size())).second)
            m_list.push_back(colour);
    }

    // Searches the whole list by squared distance in red, green and blue; on a tie the earlier
    // entry wins. The list must not be empty.
    GifByteType nearest(QRgb colour) const
    {
        const auto distance = [colour](QRgb other) {
            const int r = qRed(colour) - qRed(other);
            const int g = qGreen(colour) - qGreen(other);
            const int b = qBlue(colour) - qBlue(other);
            return r * r + g * g + b * b;
        };
        const auto best = std::min_element(m_list.begin(), m_list.end(),
                                           [&](QRgb a, QRgb b) { return distance(a) < distance(b); });
        return static_cast<GifByteType>(best - m_list.begin());
    }

    std::vector<QRgb> m_list;
    std::unordered_map<QRgb, GifByteType> m_index;
    bool m_exact = true;
};

// The rectangle in which two images of one size differ; a pixel's worth
// in the corner where they do not, since every frame holds an image.
QRect changedBetween(const QImage &before, const QImage &after)
{
    const int width = after.width();
    const auto rowDiffers = [&](int y) {
        return std::memcmp(before.constScanLine(y), after.constScanLine(y),
                           static_cast<std::size_t>(width) * sizeof(QRgb))
               != 0;
    };
    int top = 0;
    while (top < after.height() && !rowDiffers(top))
        ++top;
    if (top == after.height())
        return {0, 0, 1, 1};
    // Needs no lower bound, since the row at top is known to differ and stops the search.
    int bottom = after.height() - 1;
    while (!rowDiffers(bottom))
        --bottom;
    // Starts as an empty span that each row can only widen, so a row is scanned only outside the
    // span found so far. At width 10, a row differing in columns 3 to 5 gives 3 and 5; a next row
    // differing in 1 to 4 moves left to 1 and keeps right at 5.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < left; ++x) {
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        }
    }
    // Both corners belong to the rectangle, so its width is right - left + 1.
    return {QPoint(left, top), QPoint(right, bottom)};
}

bool putLoop(GifFileType *gif)
{
    static const char application[] = "NETSCAPE2.0";
    // Sub-block 1, then the number of plays: 0 for ever.
    static const GifByteType playsAlways[] = {1, 0, 0};
    // The name is 11 bytes long, without the terminating zero that sizeof would count.
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
           && EGifPutExtensionBlock(gif, 11, application) == GIF_OK
           && EGifPutExtensionBlock(gif, sizeof playsAlways, playsAlways) == GIF_OK
           && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putDelay(GifFileType *gif, int centiseconds)
{
    GraphicsControlBlock control{};
    // Each frame stays for the next to be drawn over it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = centiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) == GIF_OK;
}

// A null ownMap makes the frame use the global table, so colours must be the set from which the
// table in force was made; otherwise the indices would point at the wrong colours.
bool putFrame(GifFileType *gif, const QImage &image, const QRect &area, const Colours &colours,
              const ColorMapObject *ownMap)
{
    // giflib forgets, and does not free, the frame before's own table when
    // this one has none.
    dropFrameTable(gif);
    if (EGifPutImageDesc(gif, area.left(), area.top(), area.width(), area.height(), false, ownMap) != GIF_OK)
        return false;
    std::vector<GifByteType> line(static_cast<std::size_t>(area.width()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb last = opaque(row[area.left()]);
        // The index is looked up again only when the colour changes, which spares a run of equal
        // pixels repeated hashing or a search for the nearest colour.
        GifByteType index = colours.indexOf(last);
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb here = opaque(row[x]);
            if (here != last) {
                last = here;
                index = colours.indexOf(here);
            }
            line[static_cast<std::size_t>(x - area.left())] = index;
        }
        if (EGifPutLine(gif, line.data(), area.width()) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

int centisecondsAt(int stepsPerSecond)
{
    // No usable pace: each frame stays for a full second, which also avoids dividing by zero.
    if (stepsPerSecond <= 0)
        return 100;
    // 30 steps a second give 3.33, rounded to 3; 100 steps give 1, raised to 2.
    return std::max(2, static_cast<int>(std::lround(100.0 / stepsPerSecond)));
}

std::optional<QByteArray> encodeGif(const Animation &animation)
{
    if (animation.frameCount <= 0 || !animation.frame)
        return std::nullopt;
    // The rows are read as QRgb throughout, which needs this 32-bit format.
    QImage first = animation.frame(0).convertToFormat(QImage::Format_RGB32);
    const QSize size = first.size();
    // A GIF stores width and height in 16 bits each. A null image is empty and stops here too.
    if (size.isEmpty() || size.width() > 65535 || size.height() > 65535)
        return std::nullopt;

    // Declared before the GIF handle so that it outlives it: closing the file still appends bytes,
    // even on an early return.
    QByteArray bytes;
    int error = 0;
    GifFile gif(EGifOpen(&bytes, appendTo, &error));
    if (!gif)
        return std::nullopt;
    // Asks for GIF89a, the version that has the loop and delay extensions.
    EGifSetGifVersion(gif.get(), true);
    const Colours global = Colours::of(first, first.rect());
    const ColourMap globalMap = global.map();
    if (!globalMap || EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, globalMap.get()) != GIF_OK
        || !putLoop(gif.get()))
        return std::nullopt;

    QImage before;
    for (int i = 0; i < animation.frameCount; ++i) {
        QImage frame = i == 0 ? first : animation.frame(i).convertToFormat(QImage::Format_RGB32);
        if (frame.size() != size)
            return std::nullopt;
        const QRect area = i == 0 ? frame.rect() : changedBetween(before, frame);
        // The delay applies to the image that follows it, so it must be written first.
        if (!putDelay(gif.get(), animation.delayCentiseconds))
            return std::nullopt;
        const Colours own = i == 0 ? Colours() : Colours::of(frame, area);
        // The first frame always takes the global table, even with too many colours, since that
        // table was made from it.
        if (i == 0 || global.holdsAll(own)) {
            if (!putFrame(gif.get(), frame, area, global, nullptr))
                return std::nullopt;
        } else {
            // Colours the first frame did not have: a table of the frame's own.
            const ColourMap ownMap = own.map();
            if (!ownMap || !putFrame(gif.get(), frame, area, own, ownMap.get()))
                return std::nullopt;
        }
        before = std::move(frame);
    }
    // Released first so that the file is closed once, here, where a failure to write its end can
    // still be reported.
    GifFileType *done = gif.release();
    dropFrameTable(done);
    if (EGifCloseFile(done, &error) != GIF_OK)
        return std::nullopt;
    return bytes;
}

bool saveGif(const QString &path, const Animation &animation)
{
    const std::optional<QByteArray> bytes = encodeGif(animation);
    return bytes && writeWhole(path, *bytes);
}

} // namespace toolkit

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace toolkit {

// A moving picture: frames of one size, each shown for the same time, played
// over and over. Whatever makes the frames (the construction of a tracing,
// an exploration's sweep) hands them over one at a time, so that no more
// than two are held at once however many there are.
struct Animation {
    int frameCount = 0;
    int delayCentiseconds = 10; // how long each frame is shown
    // Frame i, 0 <= i < frameCount, every one of the first one's size.
    std::function<QImage(int)> frame;
};

// The time a frame is shown at a pace in steps a second, in the hundredths
// of a second a GIF counts in: the nearest, and never under 2, the shortest
// that players show as asked (1 is played as 10 by most).
int centisecondsAt(int stepsPerSecond);

// The animation as a GIF (through giflib): palette frames, looping forever,
// every frame after the first holding only the rectangle in which it differs
// from the one before. The colours are exact wherever a frame has no more
// than 256 of them, which the program's drawings, made of a 16-colour
// palette and a few greys, never come near; a frame with more keeps the 40
// it uses most and takes for the others the nearest of an even 6 × 6 × 6
// cube. Nothing when a frame does not match the
// first one's size, there is no frame, or giflib fails.
std::optional<QByteArray> encodeGif(const Animation &animation);

// Encodes the animation and writes it through the program's file writer: the
// file is replaced only once all of it is written; false, with no new file
// and the old one as it was, when it cannot be.
bool saveGif(const QString &path, const Animation &animation);

} // namespace toolkit

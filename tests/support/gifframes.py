"""Reads an animated GIF back with Pillow, as a browser or a slide program
would: prints what it holds as JSON (frame count, each frame's delay in
milliseconds, the loop count, the first frame's mode, size and palette
length, and each frame's own rectangle), and writes the frames asked for,
each composed over the ones before, as frame-K.png in a folder.

    python3 gifframes.py ANIMATION.gif FOLDER K...
"""
import json
import os
import sys

from PIL import Image


def main():
    path, folder, wanted = sys.argv[1], sys.argv[2], {int(k) for k in sys.argv[3:]}
    image = Image.open(path)
    facts = {
        "frames": image.n_frames,
        "loop": image.info.get("loop"),
        "mode": image.mode,
        "size": list(image.size),
        "palette": len(image.getpalette()) // 3 if image.getpalette() else 0,
        "durations": [],
        "boxes": [],
    }
    for k in range(image.n_frames):
        image.seek(k)
        facts["durations"].append(image.info.get("duration"))
        facts["boxes"].append(list(image.dispose_extent) if hasattr(image, "dispose_extent") else None)
        if k in wanted:
            image.convert("RGB").save(os.path.join(folder, "frame-%d.png" % k))
    print(json.dumps(facts))


if __name__ == "__main__":
    main()

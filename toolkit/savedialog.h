#pragma once

#include "toolkit/drawingexport.h"

#include <QString>

#include <optional>

namespace toolkit {

// Asks the user where to save a file. The real one is Qt's file dialog; tests
// put their own in its place.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // As QFileDialog::getSaveFileName: the path chosen, empty when the user
    // cancels, and the filter chosen.
    virtual QString getSaveFileName(const QString &caption, const QString &directory, const QString &filters,
                                    QString *selectedFilter) = 0;

    // The dialog in use; the real one unless a test has replaced it.
    static SaveDialog &current();
    // Puts another dialog in place (nullptr brings the real one back).
    static void replace(SaveDialog *dialog);

protected:
    SaveDialog() = default;
    SaveDialog(const SaveDialog &) = default;
    SaveDialog &operator=(const SaveDialog &) = default;
};

struct ImageTarget {
    QString path;
    ImageFormat format;
};

inline const QString kPngFilter = QStringLiteral("Immagine PNG (*.png)");
inline const QString kSvgFilter = QStringLiteral("Disegno vettoriale SVG (*.svg)");

// Asks the current dialog for a PNG or SVG file; nothing when the user
// cancels. The suffix .png or .svg of the name decides the format; a name with
// neither gets the suffix of the filter chosen.
std::optional<ImageTarget> askImageTarget(const QString &caption);

} // namespace toolkit

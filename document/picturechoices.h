#pragma once

#include "toolkit/dialogoptions.h"
#include "toolkit/drawingexport.h"
#include "toolkit/picturechoice.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace document {

// The words the settings file and the command line spell the choices with:
// "white" and "screen", "curves" and "field"; nothing for any other.
std::optional<toolkit::PageBackground> backgroundNamed(QStringView word);
std::optional<toolkit::Framing> framingNamed(QStringView word);

// What a picture of the drawing is for: a page (printed, previewed, or saved
// as PDF), a picture file (PNG, SVG), or the clipboard's copy.
enum class PictureUse { Page, File, Clipboard };

// How the user wants the drawing's pictures made, kept in the settings from
// one run to the next. Pages, files and the clipboard share the background
// and the framing, so that a handout and a slide of one drawing match; the
// legend under a picture has one choice for files and one for the clipboard.
// A user who never chose has a white background, framed on the curves, the
// legend in files and none on the clipboard.
struct PictureChoices {
    toolkit::PageBackground background = toolkit::PageBackground::White;
    toolkit::Framing framing = toolkit::Framing::Curves;
    bool fileLegend = true;
    bool copyLegend = false;

    // As the settings have them; a value that is not one this program
    // writes reads as the default.
    static PictureChoices remembered();
    void remember() const;

    toolkit::PictureChoice forUse(PictureUse use) const;

    // The options the export dialog shows, for the formats it offers in
    // their order: background, framing, the legend (greyed and ticked for
    // PDF, whose page always carries its legend) and the clipboard's legend.
    toolkit::DialogOptions exportOptions(const std::vector<toolkit::ImageFormat> &formats) const;
    void takeExportOptions(const toolkit::DialogOptions &answered);
    // The options over a previewed page, background and framing, and the
    // page's choice they make.
    toolkit::DialogOptions pageOptions() const;
    toolkit::PictureChoice pageChoice(const toolkit::DialogOptions &shown) const;
    void takePageOptions(const toolkit::DialogOptions &answered);

    friend bool operator==(const PictureChoices &, const PictureChoices &) = default;
};

} // namespace document

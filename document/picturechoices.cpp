/*
 * Turns the picture choices into settings text, dialog options and the choice handed to the
 * drawing code, and back again. One table of spellings for each kind of value serves both reading
 * and writing, so what remember() stores is what remembered() recognises. Dialog answers come back
 * by position: the options are built in the order of Option and taken up by the same indices.
 * Taking an answer changes only the object; it reaches the settings when remember() is called.
 */
#include "document/picturechoices.h"

#include "document/texts.h"
#include "toolkit/settings.h"

#include <QVariant>

#include <array>
#include <utility>

namespace document {

namespace {

// Each value as the settings file spells it.
template <typename Value> using Spellings = std::array<std::pair<Value, QLatin1StringView>, 2>;

const Spellings<toolkit::PageBackground> kBackgrounds = {
    {{toolkit::PageBackground::White, QLatin1StringView("white")},
     {toolkit::PageBackground::Screen, QLatin1StringView("screen")}}};
const Spellings<toolkit::Framing> kFramings = {{{toolkit::Framing::Curves, QLatin1StringView("curves")},
                                                {toolkit::Framing::Field, QLatin1StringView("field")}}};
// The switches are kept as words too, so that they pass through the same read() and write() as the
// other choices.
const Spellings<bool> kSwitches = {{{false, QLatin1StringView("false")}, {true, QLatin1StringView("true")}}};

// Under another key, a choice already stored would no longer be found and would read as the
// default.
const QString kBackgroundKey = QStringLiteral("pictures/background");
const QString kFramingKey = QStringLiteral("pictures/framing");
const QString kLegendKey = QStringLiteral("pictures/legend");
const QString kCopyLegendKey = QStringLiteral("pictures/copyLegend");

// The settings file is the user's to edit, or another version's: only a text
// spelt as written here counts.
template <typename Value> std::optional<Value> named(const Spellings<Value> &spellings, QStringView word)
{
    // The match is exact, case included: "white" is found, "White" gives nothing.
    for (const auto &[value, spelt] : spellings) {
        if (word == spelt)
            return value;
    }
    return std::nullopt;
}

template <typename Value>
Value read(toolkit::Settings &settings, const QString &key, const Spellings<Value> &spellings, Value otherwise)
{
    const QVariant stored = settings->value(key);
    // A missing key gives an invalid QVariant, which fails this test as a value of another type
    // does; both end in the default.
    if (stored.typeId() != QMetaType::QString)
        return otherwise;
    return named(spellings, stored.toString()).value_or(otherwise);
}

template <typename Value>
void write(toolkit::Settings &settings, const QString &key, const Spellings<Value> &spellings, Value value)
{
    // Each value stands once in its table, so one setValue() is made. It stores a QString, the
    // type read() insists on.
    for (const auto &[known, spelt] : spellings) {
        if (known == value)
            settings->setValue(key, QString(spelt));
    }
}

// The options as the dialogs show them, in this order.
enum Option : std::size_t { Background, Framing, Legend, CopyLegend };

toolkit::DialogOption backgroundOption(toolkit::PageBackground background)
{
    // The number is the place in the list of labels just before it: 0 for white, 1 for the
    // screen's. takePage() reads it back by the same order, so the two must change together.
    return {{text::kWhiteBackground, text::kScreenBackground}, background == toolkit::PageBackground::White ? 0 : 1};
}

toolkit::DialogOption framingOption(toolkit::Framing framing)
{
    return {{text::kFramedOnCurves, text::kWholeField}, framing == toolkit::Framing::Curves ? 0 : 1};
}

void takePage(PictureChoices &choices, const toolkit::DialogOptions &answered)
{
    // Both answers or neither: a list of fewer than two leaves the choices as they were.
    if (answered.size() > Framing) {
        choices.background =
            answered[Background].chosen == 0 ? toolkit::PageBackground::White : toolkit::PageBackground::Screen;
        choices.framing = answered[Framing].chosen == 0 ? toolkit::Framing::Curves : toolkit::Framing::Field;
    }
}

} // namespace

std::optional<toolkit::PageBackground> backgroundNamed(QStringView word)
{
    return named(kBackgrounds, word);
}

std::optional<toolkit::Framing> framingNamed(QStringView word)
{
    return named(kFramings, word);
}

PictureChoices PictureChoices::remembered()
{
    toolkit::Settings settings;
    const PictureChoices defaults;
    // Filled by position, in the order of the struct's fields. The last two are both bool, so the
    // compiler would not notice them swapped.
    return {read(settings, kBackgroundKey, kBackgrounds, defaults.background),
            read(settings, kFramingKey, kFramings, defaults.framing),
            read(settings, kLegendKey, kSwitches, defaults.fileLegend),
            read(settings, kCopyLegendKey, kSwitches, defaults.copyLegend)};
}

void PictureChoices::remember() const
{
    toolkit::Settings settings;
    write(settings, kBackgroundKey, kBackgrounds, background);
    write(settings, kFramingKey, kFramings, framing);
    write(settings, kLegendKey, kSwitches, fileLegend);
    write(settings, kCopyLegendKey, kSwitches, copyLegend);
}

// A file follows fileLegend and the clipboard copyLegend; for a page the flag comes out false,
// whatever those two say.
toolkit::PictureChoice PictureChoices::forUse(PictureUse use) const
{
    // A page always carries its legend under the drawing.
    const bool legend = use == PictureUse::File ? fileLegend : use == PictureUse::Clipboard && copyLegend;
    return {background, framing, legend};
}

toolkit::DialogOptions PictureChoices::exportOptions(const std::vector<toolkit::ImageFormat> &formats) const
{
    toolkit::DialogOption legend{{text::kLegendInPicture}, fileLegend ? 1 : 0};
    // One item for each format, in the same order: for PNG and then PDF, fixedFor becomes nothing,
    // 1. Nothing leaves the tick to the user, 1 holds it on.
    for (const toolkit::ImageFormat format : formats) {
        legend.fixedFor.push_back(format == toolkit::ImageFormat::Pdf ? std::optional<int>(1) : std::nullopt);
    }
    // This order is that of Option, which takeExportOptions() indexes by.
    return {backgroundOption(background), framingOption(framing), legend,
            toolkit::DialogOption{{text::kLegendInCopy}, copyLegend ? 1 : 0}};
}

void PictureChoices::takeExportOptions(const toolkit::DialogOptions &answered)
{
    takePage(*this, answered);
    // Background and framing may be taken from a shorter list, but the legends need all four
    // options.
    if (answered.size() > CopyLegend) {
        fileLegend = answered[Legend].chosen != 0;
        copyLegend = answered[CopyLegend].chosen != 0;
    }
}

toolkit::DialogOptions PictureChoices::pageOptions() const
{
    return {backgroundOption(background), framingOption(framing)};
}

toolkit::PictureChoice PictureChoices::pageChoice(const toolkit::DialogOptions &shown) const
{
    // Works on a copy, so that trying options over a preview leaves the kept choices alone until
    // takePageOptions() takes them.
    PictureChoices chosen = *this;
    takePage(chosen, shown);
    return chosen.forUse(PictureUse::Page);
}

void PictureChoices::takePageOptions(const toolkit::DialogOptions &answered)
{
    takePage(*this, answered);
}

} // namespace document

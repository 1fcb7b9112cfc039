/*
 * Resolves a label's colours against a skin and measures how well its text reads. A SkinColour
 * maps to a field of the skin's colour sets; a PictureArea maps to the file of a background, a
 * window picture or the movie panel's button picture. MeasureLabel reads that picture and takes
 * the lowest contrast over the area, or compares the text with a plain colour.
 */
#include "label_colours.h"

#include "contrast.h"

#include <QImage>

namespace corvala {

namespace {

// Merges several lambdas into one callable so std::visit can pick the one matching the alternative
// held.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

QColor resolved(const TSkin& skin, const std::variant<QColor, SkinColour>& colour)
{
    return std::visit(Overloaded{[](const QColor& own) { return own; },
                                 [&](SkinColour fromSkin) { return ColourOf(skin, fromSkin); }},
                      colour);
}

}  // namespace

QColor ColourOf(const TSkin& skin, SkinColour colour)
{
    switch (colour) {
    case SkinColour::Dark:
        return ToQColor(skin.colors.DarkColor);
    case SkinColour::Medium:
        return ToQColor(skin.colors.MediumColor);
    case SkinColour::Light:
        return ToQColor(skin.colors.LightColor);
    case SkinColour::MovieCurrent:
        return ToQColor(skin.moviePanel.currentColor);
    case SkinColour::MovieDone:
        return ToQColor(skin.moviePanel.doneColor);
    case SkinColour::MovieNotDone:
        return ToQColor(skin.moviePanel.notDoneColor);
    case SkinColour::CourseListText:
        return ToQColor(skin.courseList.fontColor);
    case SkinColour::CourseListBackground:
        return ToQColor(skin.courseList.color);
    }
    // Reached only for a value outside the listed enumerators; gives an invalid QColor.
    return {};
}

QString PictureFileOf(const TSkin& skin, const PictureArea& area)
{
    return std::visit(Overloaded{[&](SkinBackground screen) { return skin.backgroundFile(screen); },
                                 [&](SkinPicture window) {
                                     const auto& picture = skin.picture(window);
                                     // A window picture the skin does not name gives an empty file
                                     // name, which the caller then fails to read.
                                     return picture ? picture->file : QString();
                                 },
                                 [&](MovieButtonPicture) { return skin.moviePanel.buttonFilename.value_or(QString()); }},
                      area.picture);
}

LabelContrast MeasureLabel(const TSkin& skin, const LabelColours& label)
{
    const QColor text = resolved(skin, label.text);
    if (const auto* area = std::get_if<PictureArea>(&label.behind)) {
        const QString file = PictureFileOf(skin, *area);
        const QImage picture(file);
        if (picture.isNull())
            return {0, QStringLiteral("cannot read the picture \"%1\"").arg(file)};
        const auto ratio = LowestContrastOver(picture, area->area, text);
        if (!ratio)
            return {0, QStringLiteral("the label lies outside the picture \"%1\"").arg(file)};
        return {*ratio, {}};
    }
    // The backdrop is a plain colour here, since the picture case returned above.
    const QColor behind = std::holds_alternative<QColor>(label.behind) ? std::get<QColor>(label.behind)
                                                                       : ColourOf(skin, std::get<SkinColour>(label.behind));
    return {ContrastRatio(text, behind), {}};
}

}  // namespace corvala

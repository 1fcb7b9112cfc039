/*
 * Builds two fixed skin themes and lists them for the demo tools. Each theme is filled in once, on
 * the first call to its accessor, and then lives in a function-local static for the rest of the
 * program. So the references handed out, including the one a SkinPainter keeps, never dangle.
 * DemoThemes gathers both into one list.
 */
#include "skin_theme.h"

namespace corvala::demo {

// Navy and gold over warm paper, serif headings: the look of a traditional training centre.
const SkinTheme& ClassicTheme()
{
    // The lambda runs only on the first call, and C++ makes that one-time initialisation
    // thread-safe. Every later call returns the same object.
    static const SkinTheme theme = [] {
        SkinTheme t;
        t.folder = "Classic";
        t.displayName = QStringLiteral("Classic");
        t.tagline = QStringLiteral("Navy and gold, for Orvendale Learning Centre");
        t.dark = {198, 208, 224};
        t.medium = {226, 219, 203};
        t.light = {255, 255, 255};
        t.backdrop = {QColor(246, 242, 233), QColor(221, 212, 193)};
        t.banner = {QColor(34, 66, 118), QColor(17, 38, 76)};
        t.window = {QColor(38, 70, 122), QColor(16, 36, 72)};
        t.titleBar = QColor(12, 28, 58);
        t.titleBarText = QColor(226, 210, 160);
        t.subheading = QColor(228, 208, 150);
        t.accent = QColor(201, 162, 72);
        t.card = QColor(253, 251, 246);
        t.cardBorder = QColor(192, 176, 138);
        t.cardText = QColor(28, 38, 62);
        t.screenArea = QColor(10, 16, 30);
        t.primaryButton = {QColor(52, 92, 152), QColor(24, 52, 100)};
        t.secondaryButton = {QColor(250, 246, 236), QColor(222, 210, 182)};
        t.titleButton = {QColor(60, 84, 126), QColor(30, 50, 88)};
        t.secondaryText = QColor(24, 40, 76);
        t.buttonBorder = QColor(12, 28, 62);
        t.headingFamily = QStringLiteral("Liberation Serif");
        t.bodyFamily = QStringLiteral("Liberation Sans");
        t.listBackground = {253, 251, 246};
        t.listText = {20, 38, 80};
        t.listFont = "Times New Roman";
        t.listFontSize = 12;
        // This copies the card colour, so it has to come after t.card is set. Changing card later
        // would not update it.
        t.movieButtonFace = t.card;
        t.currentColorName = "navy";
        t.doneColorName = "purple";
        t.notDoneColorName = "black";
        return t;
    }();
    return theme;
}

// Charcoal and teal on cool grey, sans-serif throughout: a modern, quiet look.
const SkinTheme& SlateTheme()
{
    static const SkinTheme theme = [] {
        SkinTheme t;
        t.folder = "Slate";
        t.displayName = QStringLiteral("Slate");
        t.tagline = QStringLiteral("Charcoal and teal, for Orvendale Learning Centre");
        t.dark = {184, 196, 206};
        t.medium = {210, 216, 222};
        t.light = {246, 248, 250};
        t.backdrop = {QColor(232, 236, 240), QColor(198, 205, 213)};
        t.banner = {QColor(62, 72, 86), QColor(36, 43, 53)};
        t.window = {QColor(60, 70, 84), QColor(32, 38, 48)};
        t.titleBar = QColor(26, 31, 39);
        t.titleBarText = QColor(150, 214, 210);
        t.subheading = QColor(150, 214, 210);
        t.accent = QColor(0, 150, 148);
        t.card = QColor(247, 249, 250);
        t.cardBorder = QColor(158, 170, 182);
        t.cardText = QColor(32, 38, 46);
        t.screenArea = QColor(14, 18, 22);
        t.primaryButton = {QColor(0, 142, 140), QColor(0, 98, 100)};
        t.secondaryButton = {QColor(246, 248, 250), QColor(208, 214, 222)};
        t.titleButton = {QColor(72, 82, 96), QColor(44, 52, 62)};
        t.secondaryText = QColor(30, 44, 56);
        t.buttonBorder = QColor(0, 64, 66);
        // Only Slate sets this flag. Classic keeps whatever default SkinTheme declares.
        t.stripedBanner = true;
        t.headingFamily = QStringLiteral("DejaVu Sans");
        t.bodyFamily = QStringLiteral("DejaVu Sans");
        t.listBackground = {246, 248, 250};
        t.listText = {24, 40, 56};
        t.listFont = "Arial";
        t.listFontSize = 11;
        // This takes the lower stop of the banner gradient (36, 43, 53), so the banner has to be
        // assigned first.
        t.movieButtonFace = t.banner.bottom;
        t.currentColorName = "aqua";
        t.doneColorName = "silver";
        t.notDoneColorName = "white";
        return t;
    }();
    return theme;
}

// Returns the themes in a fixed order, Classic then Slate, which builds each one on first use. The
// pointers refer to the static objects, so callers may keep them.
std::vector<const SkinTheme*> DemoThemes()
{
    return {&ClassicTheme(), &SlateTheme()};
}

}  // namespace corvala::demo

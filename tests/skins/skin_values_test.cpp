/*
 * Tests the value parsers behind the skin loader: colour names resolved against a skin's palette
 * colours, PaletteColor packing and ToQColor, rectangles of four numbers, and integers in decimal,
 * 0x or $ hex.
 */
#include "skins/skin_values.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

TEST(SkinValues, ColorByName)
{
    SkinColors colors;
    colors.LightColor = PaletteColor(1, 2, 3);
    colors.MediumColor = PaletteColor(4, 5, 6);
    colors.DarkColor = PaletteColor(7, 8, 9);
    const struct {
        const char* name;
        TColor expected;
    } cases[] = {
        {"LtColor", PaletteColor(1, 2, 3)},   {"MEDCOLOR", PaletteColor(4, 5, 6)}, {"drkcolor", PaletteColor(7, 8, 9)},
        {"Navy", 0x00800000},                 {"clNavy", 0x00808080},             {"red", 0x000000FF},
        {"btnface", 0x8000000F},              {"txltpurple", 0x02AD94A5},         {"ltgray2", 0x02E6E6E6},
        {"color1", 0x00808080},               {"", 0x00808080},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorByName(c.name, colors), c.expected) << c.name;
}

TEST(SkinValues, PaletteColorAndPainting)
{
    EXPECT_EQ(PaletteColor(255, 0, 0), 0x020000FFu);
    // Red sits in the low byte and 2 in the top byte, so (1, 2, 3) packs as 0x02030201, while
    // ToQColor reads the plain 0x00800000 as blue 128.
    EXPECT_EQ(PaletteColor(1, 2, 3), 0x02030201u);
    EXPECT_EQ(ToQColor(PaletteColor(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(ToQColor(0x00800000), QColor(0, 0, 128));
}

TEST(SkinValues, ParseRect)
{
    const struct {
        const char* text;
        std::optional<QRect> expected;
    } cases[] = {
        {"18,378,373,95", QRect(18, 378, 373, 95)},
        {"'10','20','300','90'", QRect(10, 20, 300, 90)},
        {" 1, 2 ,3,4", QRect(1, 2, 3, 4)},
        {"-5,0,10,$10", QRect(-5, 0, 10, 16)},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,,3,4", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRect(c.text), c.expected) << c.text;
}

TEST(SkinValues, Integers)
{
    EXPECT_EQ(ParseSkinInteger("42"), 42);
    EXPECT_EQ(ParseSkinInteger("0x1F"), 31);
    EXPECT_EQ(ParseSkinInteger("$ff"), 255);
    EXPECT_EQ(ParseSkinInteger("-3"), -3);
    // Trailing text, or a prefix with no digits after it, makes the whole value invalid rather
    // than yielding its leading number.
    EXPECT_EQ(ParseSkinInteger("12px"), std::nullopt);
    EXPECT_EQ(ParseSkinInteger("0x"), std::nullopt);
    EXPECT_EQ(ParseSkinInteger(""), std::nullopt);
}

}  // namespace
}  // namespace corvala

// Every text the player draws over a demo skin stands out from what is behind it: 4.5:1 at least,
// measured against the skin's colours and against every pixel of its pictures under the label.
#include "skins/contrast.h"
#include "skins/label_colours.h"
#include "testing/question_area.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

using enum SkinColour;

constexpr QColor Black(0, 0, 0), White(255, 255, 255);

PictureArea On(SkinBackground screen, QRect area)
{
    return {screen, area};
}

PictureArea On(SkinPicture window, QRect area)
{
    return {window, area};
}

// Each text with its colour and what is drawn behind it, where the player places it. Texts the
// player leaves in the desktop's default colour are black; the rectangles are the labels' own.
const LabelColours Labels[] = {
    // Sign-in, registration, administration: black entries on the skin's light colour.
    {"user name, password and registration fields", Black, Light},
    {"registered users and administration lists", Black, Light},
    {"course list", CourseListText, CourseListBackground},
    // Movie page.
    {"movie page title", Dark, On(SkinBackground::MoviePage, {12, 345, 380, 24})},
    // The movie panel's captions on its button picture: the caption's line, inside the border.
    {"movie panel caption of the current page", MovieCurrent, PictureArea{MovieButtonPicture{}, {9, 2, 145, 14}}},
    {"movie panel caption of a page seen", MovieDone, PictureArea{MovieButtonPicture{}, {9, 2, 145, 14}}},
    {"movie panel caption of a page not seen", MovieNotDone, PictureArea{MovieButtonPicture{}, {9, 2, 145, 14}}},
    // Study windows: directory, challenge list, glossary, steps, links.
    {"directory, challenge and glossary lists", Black, Light},
    {"glossary term and definition", Black, Light},
    {"steps window title and steps", Black, Dark},
    {"link descriptions", Black, White},
    {"link addresses", QColor(0, 0, 255), White},
    // Test type selection.
    {"test type explanation", Black, On(SkinBackground::TestTypeSelection, {334, 161, 249, 250})},
    {"Randomize Test", Black, On(SkinBackground::TestTypeSelection, {52, 395, 110, 20})},
    // Test and challenge screens.
    {"question title, question and answers", QuestionTextColour, QuestionAreaColour},
    {"Question n of m on the test screen", Light, On(SkinBackground::Test, {22, 422, 150, 16})},
    {"Question n of m on the challenge screen", Light, On(SkinBackground::Challenge, {22, 422, 150, 16})},
    {"Time Remaining", Light, On(SkinBackground::Test, {352, 2, 110, 19})},
    {"test clock", White, Black},
    {"running report captions (Remaining)", White, On(SkinBackground::ReportPopup, {8, 15, 93, 28})},
    {"running report captions (Correct)", White, On(SkinBackground::ReportPopup, {8, 47, 93, 28})},
    {"running report captions (Incorrect)", White, On(SkinBackground::ReportPopup, {8, 77, 93, 28})},
    {"running report captions (Percentage)", White, On(SkinBackground::ReportPopup, {8, 107, 93, 28})},
    {"item review list", Black, White},
    // Exam analysis.
    {"score captions and scale", Black, Dark},
    {"Passing Score", White, On(SkinBackground::ExamAnalysis, {174, 233, 110, 14})},
    {"Your Score", White, On(SkinBackground::ExamAnalysis, {290, 233, 110, 14})},
    {"GRADE", White, On(SkinBackground::ExamAnalysis, {418, 233, 110, 14})},
    // Small windows.
    {"about the player: text", Black, On(SkinPicture::AboutLumora, {148, 14, 165, 63})},
    {"about the player: version", Black, On(SkinPicture::AboutLumora, {158, 86, 100, 16})},
    {"about the centre: copyright and address", Black, On(SkinPicture::About, {148, 14, 165, 85})},
    {"about the centre: version", Black, On(SkinPicture::About, {158, 86, 100, 16})},
    {"notice message", White, On(SkinPicture::Notice, {16, 8, 295, 93})},
    // The please-wait message keeps the player's own dark grey whatever the skin.
    {"please-wait message", QColor(85, 85, 85), On(SkinPicture::PleaseWait, {26, 97, 267, 91})},
};

const char* const DemoSkinNames[] = {"Classic", "Slate"};

// The skins of the demo installation the build writes once through the tool.
class DemoLabelContrast : public ::testing::TestWithParam<const char*> {
protected:
    static SkinLoadResult load(const char* skin)
    {
        return LoadSkin(std::string(CORVALA_TEST_DEMO_DIR) + "/skins/", std::string(skin) + "/");
    }
};

TEST_P(DemoLabelContrast, EveryLabelReadsAgainstWhatIsBehindIt)
{
    const SkinLoadResult loaded = load(GetParam());
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    for (const LabelColours& label : Labels) {
        const LabelContrast measured = MeasureLabel(loaded.skin, label);
        ASSERT_TRUE(measured.ok()) << GetParam() << ", " << label.label << ": " << measured.error.toStdString();
        EXPECT_GE(measured.ratio, ReadableContrast)
            << GetParam() << " skin, " << label.label << ": contrast " << QString::number(measured.ratio, 'f', 2).toStdString()
            << ":1";
    }
}

INSTANTIATE_TEST_SUITE_P(BothSkins, DemoLabelContrast, ::testing::ValuesIn(DemoSkinNames));

}  // namespace
}  // namespace corvala

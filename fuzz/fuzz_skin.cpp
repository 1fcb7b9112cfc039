// Fuzz target of the skin parsers. An input holds a scheme.ini text and a button image (see
// skin_input.h). Every value of the scheme goes through the parsers of skin values (integers,
// rectangles, colour names); then the scheme and the image are written as a skin folder, the
// skin is loaded from it, and the image is decoded as a button image. Besides crashes the target
// stops when a loaded skin lacks a button image that its scheme must name (the keys of the
// player's own may leave a button its plain face), or a button image keeps its transparent colour.

#include "platform/ini_file.h"
#include "skin_input.h"
#include "skins/skin.h"
#include "support/gui_application.h"
#include "support/require.h"
#include "support/scratch_folder.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using corvala::fuzz::Require;

void parseValue(const std::string& value)
{
    if (const auto number = corvala::ParseSkinInteger(value))
        Require(corvala::ParseSkinInteger(std::to_string(*number)) == number, "an integer reads back as written");
    static_cast<void>(corvala::ParseRect(value));
    const corvala::TColor color = corvala::ColorByName(value, corvala::SkinColors{});
    static_cast<void>(corvala::ToQColor(color));
}

void parseEveryValue(const std::string& schemePath)
{
    const corvala::IniFile scheme(schemePath);
    for (const std::string& section : scheme.sectionNames())
        for (const std::string& key : scheme.keyNames(section))
            parseValue(scheme.readString(section, key));
}

void loadSkin(const corvala::fuzz::ScratchFolder& folder)
{
    const corvala::SkinLoadResult result = corvala::LoadSkin(folder.path().string() + "/", "skin/");
    if (!result.ok())
        return;
    // The buttons of the player's own keys, which a skin may leave out.
    using enum corvala::SkinButton;
    constexpr corvala::SkinButton MayBePlain[] = {RegAdmin, NoticeClose, AdminAssign, AssignOk, AssignCancel};
    for (std::size_t index = 0; index < result.skin.buttons.size(); ++index) {
        const auto& button = result.skin.buttons[index];
        const bool mayBePlain = std::find(std::begin(MayBePlain), std::end(MayBePlain),
                                          static_cast<corvala::SkinButton>(index)) != std::end(MayBePlain);
        Require(button.has_value() && (mayBePlain || !button->isNull()), "a loaded skin has every button image");
    }
}

void loadButtonImage(const std::string& file)
{
    const QImage image = corvala::LoadButtonImage(QString::fromStdString(file)).toImage();
    if (image.isNull())
        return;
    Require(qAlpha(image.pixel(0, image.height() - 1)) == 0, "the lower-left colour of a button image is transparent");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    corvala::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvala::fuzz::FuzzInput input(data, size);
    const corvala::fuzz::SkinFiles files = corvala::fuzz::SkinFiles::take(input);
    const corvala::fuzz::ScratchFolder folder;
    const std::string scheme = folder.write("skin/scheme.ini", files.scheme).string();
    const std::string button = folder.write(std::string("skin/") + files.ButtonImage, files.buttonImage).string();
    parseEveryValue(scheme);
    loadSkin(folder);
    loadButtonImage(button);
    return 0;
}

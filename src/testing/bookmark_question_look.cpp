/*
 * Reads the bookmark question's look from a skin folder's scheme.ini. SkinFolder holds the folder
 * path, with its trailing slash, and the IniFile built from it. ReadBookmarkQuestionLook asks it
 * for three colour components and three file names. The components are defaulted and clamped one
 * at a time, then checked together. Files are resolved against the folder and dropped when they do
 * not exist; the two button glyphs are also dropped when they are not bitmaps.
 */
#include "bookmark_question_look.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "skins/button_image.h"
#include "skins/skin_values.h"

#include <algorithm>
#include <string>

namespace corvala {

namespace {

constexpr int DefaultComponent = 166;
constexpr int ComponentWhenTooLarge = 128;

class SkinFolder {
public:
    explicit SkinFolder(const QString& skinDir)
        : folder_(skinDir.toStdString() + "/"), scheme_(folder_ + "scheme.ini")
    {
    }

    int component(const char* key) const
    {
        // A missing or unparsable value gives 166. Anything else is clamped to 0..256, so 300
        // becomes 256 and -5 becomes 0. That makes 256 the only value above 255 that can reach the
        // check below.
        return static_cast<int>(std::clamp<long long>(
            ParseSkinInteger(scheme_.readString("Misc", key)).value_or(DefaultComponent), 0, 256));
    }

    // The file the key names when it exists; empty otherwise.
    QString existingFile(const char* section, const char* key) const
    {
        const std::string name = scheme_.readString(section, key);
        if (name.empty() || !paths::exists(folder_ + name))
            return {};
        return FromFileText(paths::resolve(folder_ + name).string());
    }

    QString bitmapFile(const char* section, const char* key) const
    {
        const QString file = existingFile(section, key);
        return !file.isEmpty() && IsBitmapFile(file) ? file : QString();
    }

private:
    std::string folder_;
    IniFile scheme_;
};

}  // namespace

BookmarkQuestionLook ReadBookmarkQuestionLook(const QString& skinDir)
{
    const SkinFolder skin(skinDir);
    int red = skin.component("Dark Color Red");
    int green = skin.component("Dark Color Green");
    int blue = skin.component("Dark Color Blue");
    if (red > 255 || green > 255 || blue > 255)
        red = green = blue = ComponentWhenTooLarge;
    return {ToQColor(PaletteColor(red, green, blue)), skin.bitmapFile("bookmark Screen", "btnYes"),
            skin.bitmapFile("bookmark Screen", "btnNo"), skin.existingFile("Misc", "BookmarkTest")};
}

}  // namespace corvala

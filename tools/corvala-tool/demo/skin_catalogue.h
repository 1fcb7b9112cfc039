#pragma once

#include "skin_painter.h"

#include <functional>
#include <string>
#include <vector>

namespace corvala::demo {

enum class FileKind {
    Gif,     // screen and window pictures, animated when drawn with several frames
    Bitmap,  // button images and the movie panel's button and arrow: 24-bit, lower-left pixel transparent
};

// One file of a skin and the scheme key that names it.
struct SkinFile {
    std::string section;
    std::string key;
    std::string file;
    FileKind kind = FileKind::Gif;
    std::function<std::vector<GifFrame>(const SkinPainter&)> draw;
};

// A scheme value that names no file: colours, fonts, positions, texts.
struct SchemeSetting {
    std::string section;
    std::string key;
    std::string value;
};

// Every picture and button image a demo skin carries, drawn for the theme.
std::vector<SkinFile> SkinFiles(const SkinTheme& theme);

// Every other key of a demo skin's scheme.ini.
std::vector<SchemeSetting> SchemeSettings(const SkinTheme& theme);

}  // namespace corvala::demo

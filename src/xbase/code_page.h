#pragma once

#include "code_page_tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvala::xbase {

// The code page a table's text is stored in, as the language byte of its header names it. Text
// crosses between the table's bytes and the UTF-8 the rest of the player uses only here.
class CodePage {
public:
    // The code page of a language byte; nothing for a byte that names none we can map.
    static std::optional<CodePage> forLanguage(std::uint8_t languageByte);
    static CodePage windowsAnsi();

    int number() const { return table_->number; }
    // "Windows-1252", "DOS 850", ...
    std::string name() const;

    // The stored bytes as UTF-8; every byte reads as one character.
    std::string decode(std::string_view bytes) const;
    // Appends the stored bytes as UTF-8 to the text.
    void decodeTo(std::string& text, std::string_view bytes) const;

    // The UTF-8 text as stored bytes, one byte per character; nothing when the text is not
    // valid UTF-8 or holds a character the code page has no byte for (that character, or
    // U+FFFD for invalid UTF-8, is left in *refused).
    std::optional<std::string> encode(std::string_view utf8, char32_t* refused = nullptr) const;

private:
    explicit CodePage(const CodePageTable& table) : table_(&table) {}

    std::optional<char> byteFor(char32_t character) const;

    const CodePageTable* table_;
};

// Decodes one character of UTF-8 at the position and moves past it; nothing for invalid bytes.
std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at);
// Appends the character as UTF-8.
void AppendUtf8(std::string& text, char32_t character);
// The character as "U+00E9 (é)" for messages.
std::string DescribeCharacter(char32_t character);

}  // namespace corvala::xbase

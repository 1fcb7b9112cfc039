#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvala::rtf {

// One piece of a rich text: a brace, a control word with its number, a control symbol, a byte
// given in hex, or a run of plain text.
struct Token {
    enum class Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, End };

    Kind kind = Kind::End;
    // The word of a control word (letters only), or the run of a text token.
    std::string_view text;
    // The signed number that follows a control word, held within the 32-bit range.
    std::optional<std::int32_t> parameter;
    // The character after the backslash of a control symbol; '\n' for a backslash before a line end.
    char symbol = 0;
    // The value of a "\'xx" escape.
    std::uint8_t byte = 0;
    // Where the token starts in the text.
    std::size_t offset = 0;
};

// Splits a rich text into tokens. It never reads past the end of the text: a control cut off by
// the end, or an escape with bad hex digits, is dropped and noted as a damage, and reading goes
// on after it. Raw line ends between tokens carry no meaning in rich text and are passed over.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    Token next();
    // Passes over raw bytes that a control word announced (such as the data of "\bin"); at most
    // what is left. False when fewer were left.
    bool skipBytes(std::size_t count);

    std::size_t position() const { return at_; }
    bool damaged() const { return !damage_.empty(); }
    // The first damage found, naming where it was.
    const std::string& damage() const { return damage_; }

private:
    // The next token, or nothing when a damaged escape was dropped.
    std::optional<Token> read();
    Token controlWord(std::size_t start);
    std::optional<Token> controlSymbol(std::size_t start);
    void noteDamage(std::string what, std::size_t where);
    bool atEnd() const { return at_ >= text_.size(); }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string damage_;
};

}  // namespace corvala::rtf

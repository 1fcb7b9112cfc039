/*
 * Splits a rich text into tokens one at a time, keeping a single read position that next,
 * skipBytes and the damage record share. next keeps calling read until it yields a token, because
 * read gives nothing when a bad hex escape is dropped. read passes over raw line ends, then hands
 * a backslash to controlWord or controlSymbol, and otherwise takes a run of text. At the end of
 * the text an End token is returned, and again on every later call.
 */
#include "rtf_tokenizer.h"

#include <limits>

namespace corvala::rtf {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool endsText(char c)
{
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

}  // namespace

// Each empty result has already moved the position past the backslash and quote, so this loop
// always ends.
Token Tokenizer::next()
{
    for (;;) {
        if (std::optional<Token> token = read())
            return *token;
    }
}

std::optional<Token> Tokenizer::read()
{
    // The token's offset is taken after these line ends, so it points at the token itself.
    while (!atEnd() && (text_[at_] == '\r' || text_[at_] == '\n'))
        ++at_;
    Token token;
    token.offset = at_;
    if (atEnd())
        return token;
    const char c = text_[at_];
    if (c == '{' || c == '}') {
        ++at_;
        token.kind = c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd;
        return token;
    }
    if (c == '\\') {
        ++at_;
        // A lone backslash at the very end gives an End token with the backslash's offset.
        if (atEnd()) {
            noteDamage("the text ends after a backslash", token.offset);
            return token;
        }
        // A letter after the backslash starts a control word, as in "\b0"; anything else, such as
        // "\~" or "\'", is a control symbol.
        return isLetter(text_[at_]) ? controlWord(token.offset) : controlSymbol(token.offset);
    }
    const std::size_t start = at_;
    // The run cannot be empty: line ends were passed over and the first character is no brace or
    // backslash. A line end inside the run ends it and is skipped by the next read.
    while (!atEnd() && !endsText(text_[at_]))
        ++at_;
    token.kind = Token::Kind::Text;
    token.text = text_.substr(start, at_ - start);
    return token;
}

Token Tokenizer::controlWord(std::size_t start)
{
    Token token;
    token.kind = Token::Kind::ControlWord;
    token.offset = start;
    const std::size_t wordStart = at_;
    while (!atEnd() && isLetter(text_[at_]))
        ++at_;
    token.text = text_.substr(wordStart, at_ - wordStart);

    // A minus counts only before a digit; in "\li-x" the minus is left to be read as text.
    const bool negative = !atEnd() && text_[at_] == '-' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1]);
    if (negative)
        ++at_;
    if (!atEnd() && isDigit(text_[at_])) {
        // Numbers beyond the 32-bit range are held at its ends; the digits are read in full.
        constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
        std::int64_t value = 0;
        while (!atEnd() && isDigit(text_[at_])) {
            if (value < limit)
                value = value * 10 + (text_[at_] - '0');
            ++at_;
        }
        if (value > limit)
            value = limit;
        if (negative)
            value = -value;
        else if (value == limit)
            value = limit - 1;
        token.parameter = static_cast<std::int32_t>(value);
    }
    // One space after a control word only ends the word and is not kept as text.
    if (!atEnd() && text_[at_] == ' ')
        ++at_;
    return token;
}

std::optional<Token> Tokenizer::controlSymbol(std::size_t start)
{
    Token token;
    token.offset = start;
    const char symbol = text_[at_++];
    if (symbol == '\'') {
        // "\'e" followed by the end moves to the end of the text and gives an End token.
        if (text_.size() - at_ < 2) {
            noteDamage("the text ends inside a hex escape", start);
            at_ = text_.size();
            return token;
        }
        const int high = hexValue(text_[at_]);
        const int low = hexValue(text_[at_ + 1]);
        if (high < 0 || low < 0) {
            // The escape is dropped; the characters after the quote are read as they are.
            noteDamage("a hex escape without two hex digits", start);
            return std::nullopt;
        }
        // For "\'e9" the byte is 14 × 16 + 9 = 233.
        at_ += 2;
        token.kind = Token::Kind::HexByte;
        token.byte = static_cast<std::uint8_t>(high * 16 + low);
        return token;
    }
    token.kind = Token::Kind::ControlSymbol;
    // A backslash before CR, LF or CR LF gives the symbol '\n', and a CR LF pair is taken as one
    // line end.
    token.symbol = symbol == '\r' ? '\n' : symbol;
    if (symbol == '\r' && !atEnd() && text_[at_] == '\n')
        ++at_;
    return token;
}

bool Tokenizer::skipBytes(std::size_t count)
{
    const std::size_t left = text_.size() - at_;
    // When too few bytes remain, the position moves to the end, so later calls give End.
    if (count > left) {
        noteDamage("the text ends inside binary data", at_);
        at_ = text_.size();
        return false;
    }
    at_ += count;
    return true;
}

void Tokenizer::noteDamage(std::string what, std::size_t where)
{
    // Only the first damage is kept; later ones are ignored.
    if (damage_.empty())
        damage_ = what + " at byte " + std::to_string(where);
}

}  // namespace corvala::rtf

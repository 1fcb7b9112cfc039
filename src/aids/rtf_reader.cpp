/*
 * Turns a hint or reference text into document content: text that starts with "{\rtf" goes through
 * RtfReader, and any other text is inserted as plain text. RtfReader pulls tokens from
 * rtf::Tokenizer and keeps a stack of GroupState, one per open brace, each copied from its parent
 * so that a closing brace restores the earlier formatting. Control words switch the group's
 * destination (shown text, a skipped part, the font table or the colour table) or change its
 * character and paragraph state. Shown text gathers in a pending run while its format stays the
 * same, and goes through the cursor when the format changes, a group ends or a paragraph breaks.
 * The font and colour tables read earlier decide font families, the code page of hex bytes and
 * foreground colours.
 */
#include "rtf_reader.h"

#include "rtf_tokenizer.h"
#include "xbase/code_page_tables.h"

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvala {

namespace {

using rtf::Token;

// Groups nested deeper than this are read as if they belonged to the deepest allowed group.
constexpr int MaxGroupDepth = 100;
// The code page for bytes above 0x7F when the document names none, or names one that has no table.
constexpr int DefaultCodePage = 1252;
// Twips per pixel at 96 pixels per inch.
constexpr int TwipsPerPixel = 15;
// Limits that keep absurd numbers from making absurd layouts.
constexpr int MaxHalfPoints = 400;
// Indents are clamped to 15000 twips, which is 1000 pixels at TwipsPerPixel.
constexpr int MaxIndentTwips = 15000;
constexpr int MaxUnicodeSkip = 16;

// Destinations whose text is never shown.
constexpr std::array<std::string_view, 31> SkippedDestinations = {
    "stylesheet", "info",      "pict",       "header",      "headerl",   "headerr",   "headerf",     "footer",
    "footerl",    "footerr",   "footerf",    "footnote",    "object",    "fldinst",   "xe",          "tc",
    "txe",        "rxe",       "private",    "filetbl",     "revtbl",    "listtable", "listoverridetable",
    "themedata",  "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "rsidtbl", "generator",
    "nonshppict",
};

// A linear search of the known tables; it returns null when no table has the number, and callers
// then fall back to DefaultCodePage.
const xbase::CodePageTable* codePageTable(int number)
{
    const auto found = std::find_if(xbase::CodePageTables.begin(), xbase::CodePageTables.end(),
                                    [&](const xbase::CodePageTable* table) { return table->number == number; });
    return found == xbase::CodePageTables.end() ? nullptr : *found;
}

// The code page of a font's character set; nothing for sets that follow the document's.
std::optional<int> codePageOfCharset(int charset)
{
    // Only these character sets bring a code page of their own; any other set, 0 included, leaves
    // hex bytes to the document's code page.
    switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 186: return 1257;
    default: return std::nullopt;
    }
}

// Compared as a whole to decide whether new text may join the pending run.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 0;  // 0: the viewer's size
    int font = -1;       // -1: the document's default font
    int colour = 0;      // 0: the automatic colour

    bool operator==(const CharState&) const = default;
};

// Indents stay in twips here; blockFormat turns them into pixels.
struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
};

enum class Destination { Text, Skip, FontTable, ColourTable };

struct GroupState {
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

// codePage stays empty for character sets that codePageOfCharset does not list.
struct FontEntry {
    QString name;
    std::optional<int> codePage;
};

// Characters a text document keeps for its own frames; text never brings them in.
bool isDocumentMark(QChar c)
{
    return c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// A missing parameter gives missing, and a present one is cut into the range low to high; for
// example, \li99999 with 0 to 15000 gives 15000.
int clamp(std::optional<std::int32_t> value, int low, int high, int missing)
{
    return value ? static_cast<int>(std::clamp<std::int32_t>(*value, low, high)) : missing;
}

// Reads rich text token by token and writes what it shows through a text cursor.
class RtfReader {
public:
    RtfReader(QTextCursor& cursor, std::string_view text) : cursor_(cursor), tokens_(text) {}

    // The loop stops at the end of the input or as soon as the outermost group closes, so anything
    // after the final brace is ignored. Breaks still pending after the last text are never
    // written. Only the first problem is reported: tokenizer damage comes before excessive depth,
    // which comes before an unclosed group. The load counts as complete only when no problem is
    // found.
    RichTextLoad read()
    {
        for (Token token = tokens_.next(); token.kind != Token::Kind::End; token = tokens_.next()) {
            take(token);
            if (finished_)
                break;
        }
        flushText();
        RichTextLoad load;
        load.richText = true;
        if (tokens_.damaged())
            load.problem = tokens_.damage();
        else if (!depthProblem_.empty())
            load.problem = depthProblem_;
        else if (!finished_)
            load.problem = "the text ends before its outermost group is closed";
        load.complete = load.problem.empty();
        return load;
    }

private:
    GroupState& state() { return groups_.back(); }

    // \bin is handled before the fallback count, so its raw bytes are always skipped and never
    // count as a fallback character. Text tokens are not counted here, because text() drops
    // fallback characters itself.
    void take(const Token& token)
    {
        switch (token.kind) {
        case Token::Kind::GroupStart: return openGroup(token);
        case Token::Kind::GroupEnd: return closeGroup();
        case Token::Kind::ControlWord:
            if (token.text == "bin")  // raw data follows whatever the destination
                return static_cast<void>(tokens_.skipBytes(static_cast<std::size_t>(clamp(token.parameter, 0, INT32_MAX, 0))));
            if (consumeSkipped())
                return;
            return controlWord(token.text, token.parameter);
        case Token::Kind::ControlSymbol:
            if (consumeSkipped())
                return;
            return controlSymbol(token.symbol);
        case Token::Kind::HexByte:
            if (consumeSkipped())
                return;
            return character(decode(token.byte));
        case Token::Kind::Text: return text(token.text);
        case Token::Kind::End: return;
        }
    }

    // A brace ends any fallback characters still expected. The first brace creates the root state
    // with default values. Past MaxGroupDepth no state is pushed: the brace is only counted, its
    // contents use the deepest group's state, and only the first such brace is described.
    void openGroup(const Token& token)
    {
        unicodeSkipLeft_ = 0;
        if (groups_.empty()) {
            groups_.emplace_back();
            return;
        }
        if (static_cast<int>(groups_.size()) >= MaxGroupDepth) {
            ++groupsTooDeep_;
            if (depthProblem_.empty())
                depthProblem_ = "groups nested deeper than " + std::to_string(MaxGroupDepth) + " at byte " +
                                std::to_string(token.offset);
            return;
        }
        groups_.push_back(groups_.back());
    }

    // Braces counted past the depth limit are closed first, without touching the state. Text is
    // written and a font entry stored before the pop, while the closing group's paragraph settings
    // and destination still hold. A closing brace with no open group is ignored; closing the
    // outermost group ends the reading.
    void closeGroup()
    {
        unicodeSkipLeft_ = 0;
        if (groupsTooDeep_ > 0) {
            --groupsTooDeep_;
            return;
        }
        if (groups_.empty())
            return;
        flushText();
        endDestination();
        groups_.pop_back();
        if (groups_.empty())
            finished_ = true;
    }

    // A font table entry ends with its group even when its semicolon is missing.
    void endDestination()
    {
        if (state().destination == Destination::FontTable)
            storeFont();
    }

    // Drops the characters that stand in for the last Unicode character; true when this one was.
    bool consumeSkipped()
    {
        if (unicodeSkipLeft_ == 0)
            return false;
        --unicodeSkipLeft_;
        return true;
    }

    // Destination words and document words are tried before the destination switch, so they act
    // inside the font and colour tables too; inside a skipped part, no word acts.
    void controlWord(std::string_view word, std::optional<std::int32_t> parameter)
    {
        // Nothing inside a part that is passed over is read, not even a table.
        if (state().destination == Destination::Skip || destinationWord(word) || documentWord(word, parameter))
            return;
        switch (state().destination) {
        case Destination::Text: return textWord(word, parameter);
        case Destination::FontTable: return fontTableWord(word, parameter);
        case Destination::ColourTable: return colourTableWord(word, parameter);
        case Destination::Skip: return;
        }
    }

    // The new destination belongs to the current group only and ends with it. Opening a font table
    // drops any entry in progress, and opening a colour table clears the colour being read.
    bool destinationWord(std::string_view word)
    {
        if (word == "fonttbl") {
            state().destination = Destination::FontTable;
            fontBeingRead_.reset();
        } else if (word == "colortbl") {
            state().destination = Destination::ColourTable;
            colourBeingRead_ = {};
        } else if (std::find(SkippedDestinations.begin(), SkippedDestinations.end(), word) != SkippedDestinations.end()) {
            state().destination = Destination::Skip;
        } else {
            return false;
        }
        return true;
    }

    // Settings of the whole document, wherever they stand.
    bool documentWord(std::string_view word, std::optional<std::int32_t> parameter)
    {
        // An \ansicpg number that has no table falls back to 1252 instead of keeping the current
        // code page. A \deff without a number means font 0.
        if (word == "ansicpg") {
            const int number = clamp(parameter, 0, 65535, DefaultCodePage);
            codePage_ = codePageTable(number) ? number : DefaultCodePage;
        } else if (word == "ansi") {
            codePage_ = DefaultCodePage;
        } else if (word == "pc") {
            codePage_ = 437;
        } else if (word == "pca") {
            codePage_ = 850;
        } else if (word == "deff") {
            defaultFont_ = clamp(parameter, -1, INT32_MAX, 0);
        } else if (word == "uc") {
            state().unicodeSkip = clamp(parameter, 0, MaxUnicodeSkip, 1);
        } else {
            return false;
        }
        return true;
    }

    void textWord(std::string_view word, std::optional<std::int32_t> parameter)
    {
        CharState& chars = state().chars;
        ParaState& para = state().para;
        // \b and \b1 turn bold on and \b0 turns it off; italic, underline and strike work the same
        // way.
        const bool on = !parameter || *parameter != 0;
        // Sections, pages and table rows also end paragraphs. \cell becomes a tab, so table cells
        // show on one line, separated by tabs.
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            paragraphBreak();
        } else if (word == "line") {
            character(QChar::LineSeparator);
        } else if (word == "tab" || word == "cell") {
            character(u'\t');
        } else if (word == "u") {
            unicode(clamp(parameter, -32768, 65535, 0));
        } else if (word == "pard") {
            // \pard and \plain reset only the current group's state.
            para = {};
        } else if (word == "plain") {
            chars = {};
        } else if (word == "b") {
            chars.bold = on;
        } else if (word == "i") {
            chars.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "ulw" ||
                   word == "ulth" || word == "ulwave") {
            chars.underline = on;
        } else if (word == "ulnone") {
            chars.underline = false;
        } else if (word == "strike") {
            chars.strike = on;
        } else if (word == "fs") {
            // \fs24 gives 24 half-points, which is 12 points, and \fs1 is raised to 2. A missing,
            // zero or negative size returns to the viewer's size.
            chars.halfPoints = parameter && *parameter > 0 ? clamp(parameter, 2, MaxHalfPoints, 0) : 0;
        } else if (word == "f") {
            // A missing number selects the default font.
            chars.font = clamp(parameter, 0, INT32_MAX, -1);
        } else if (word == "cf") {
            chars.colour = clamp(parameter, 0, INT32_MAX, 0);
        } else if (word == "ql") {
            para.alignment = Qt::AlignLeft;
        } else if (word == "qr") {
            para.alignment = Qt::AlignRight;
        } else if (word == "qc") {
            para.alignment = Qt::AlignHCenter;
        } else if (word == "qj") {
            para.alignment = Qt::AlignJustify;
        } else if (word == "li") {
            para.leftTwips = clamp(parameter, 0, MaxIndentTwips, 0);
        } else if (word == "ri") {
            para.rightTwips = clamp(parameter, 0, MaxIndentTwips, 0);
        } else if (word == "fi") {
            // A negative first-line indent makes the first line hang out to the left.
            para.firstTwips = clamp(parameter, -MaxIndentTwips, MaxIndentTwips, 0);
        } else if (const std::optional<char16_t> special = specialCharacter(word)) {
            character(*special);
        }
        // Any other word changes nothing that is shown here.
    }

    static std::optional<char16_t> specialCharacter(std::string_view word)
    {
        static constexpr std::pair<std::string_view, char16_t> Specials[] = {
            {"emdash", u'\u2014'},    {"endash", u'\u2013'},    {"bullet", u'\u2022'},  {"lquote", u'\u2018'},
            {"rquote", u'\u2019'},    {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'},
            {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},
        };
        for (const auto& [name, value] : Specials)
            if (name == word)
                return value;
        return std::nullopt;
    }

    // \* marks the whole current group as skipped, whatever word follows. A backslash before a
    // line feed breaks the paragraph only in shown text. Escaped braces and backslashes are shown
    // as the plain characters.
    void controlSymbol(char symbol)
    {
        switch (symbol) {
        case '*': state().destination = Destination::Skip; return;
        case '\n': if (state().destination == Destination::Text) paragraphBreak(); return;
        case '\\':
        case '{':
        case '}': return character(static_cast<char16_t>(symbol));
        case '~': return character(u'\u00A0');
        case '-': return character(u'\u00AD');
        case '_': return character(u'\u2011');
        case '\t': return character(u'\t');
        default: return;  // index marks and formula characters show nothing
        }
    }

    // \f stores the entry read so far before starting a new one; \fcharset counts only after an
    // \f.
    void fontTableWord(std::string_view word, std::optional<std::int32_t> parameter)
    {
        if (word == "f") {
            storeFont();
            fontBeingRead_ = clamp(parameter, 0, INT32_MAX, 0);
            fontEntry_ = {};
        } else if (word == "fcharset" && fontBeingRead_) {
            fontEntry_.codePage = codePageOfCharset(clamp(parameter, 0, 255, 0));
        }
    }

    // Keeps the font entry being read, when it has a name, and starts looking for the next.
    void storeFont()
    {
        if (fontBeingRead_) {
            fontEntry_.name = fontEntry_.name.trimmed();
            if (!fontEntry_.name.isEmpty() && !fonts_.contains(*fontBeingRead_))
                fonts_[*fontBeingRead_] = fontEntry_;
        }
        fontBeingRead_.reset();
        fontEntry_ = {};
    }

    // Only \red, \green and \blue give an entry a value, and each is cut into the range 0 to 255.
    void colourTableWord(std::string_view word, std::optional<std::int32_t> parameter)
    {
        const int value = clamp(parameter, 0, 255, 0);
        if (word == "red")
            colourBeingRead_.setRed(value);
        else if (word == "green")
            colourBeingRead_.setGreen(value);
        else if (word == "blue")
            colourBeingRead_.setBlue(value);
        else
            return;
        colourHasValue_ = true;
    }

    void text(std::string_view bytes)
    {
        while (unicodeSkipLeft_ > 0 && !bytes.empty()) {
            bytes.remove_prefix(utf8Length(bytes));
            --unicodeSkipLeft_;
        }
        if (bytes.empty())
            return;
        switch (state().destination) {
        case Destination::Text: return appendText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
        case Destination::FontTable: return fontName(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
        case Destination::ColourTable:
            for (const char c : bytes)
                if (c == ';')
                    endColour();
            return;
        case Destination::Skip: return;
        }
    }

    // The length of the UTF-8 character the bytes start with; 1 for a byte that starts none.
    static std::size_t utf8Length(std::string_view bytes)
    {
        // ASCII and continuation bytes (0x80 to 0xBF) count as 1, while 0xE2 starts 3 bytes. The
        // length is cut to the bytes that are left.
        const auto lead = static_cast<unsigned char>(bytes.front());
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        return std::min(length, bytes.size());
    }

    // Characters before an entry's \f are dropped, and a semicolon ends the entry.
    void fontName(const QString& piece)
    {
        for (const QChar c : piece) {
            if (c == u';')
                storeFont();
            else if (fontBeingRead_)
                fontEntry_.name += c;
        }
    }

    // An entry without any component gives no colour, so text that uses it keeps the default
    // colour.
    void endColour()
    {
        colours_.push_back(colourHasValue_ ? std::optional<QColor>(colourBeingRead_) : std::nullopt);
        colourBeingRead_ = QColor(0, 0, 0);
        colourHasValue_ = false;
    }

    // One character from an escape or a control word, in whatever destination is being read.
    void character(QChar c)
    {
        // Skipped parts and the colour table take no characters.
        if (state().destination == Destination::Text)
            appendText(QString(c));
        else if (state().destination == Destination::FontTable)
            fontName(QString(c));
    }

    void unicode(int value)
    {
        unicodeSkipLeft_ = state().unicodeSkip;
        const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
        if (QChar::isHighSurrogate(unit)) {
            highSurrogate_ = unit;
            return;
        }
        if (QChar::isLowSurrogate(unit) && highSurrogate_) {
            const char16_t pair[2] = {*highSurrogate_, unit};
            highSurrogate_.reset();
            if (state().destination == Destination::Text)
                appendText(QString(reinterpret_cast<const QChar*>(pair), 2));
            return;
        }
        highSurrogate_.reset();
        character(QChar::isSurrogate(unit) ? QChar(QChar::ReplacementCharacter) : QChar(unit));
    }

    // Bytes below 0x80 are ASCII. Higher bytes are looked up in a code page table at byte - 0x80.
    // In shown text the current font's character set takes precedence over the document's code
    // page, so \'e9 in a font of character set 204 is looked up in table 1251. Without that table
    // the 1252 table is used, and without either the result is the replacement character.
    QChar decode(std::uint8_t byte) const
    {
        if (byte < 0x80)
            return QChar(static_cast<char16_t>(byte));
        int number = codePage_;
        if (groups_.back().destination == Destination::Text)
            if (const FontEntry* font = fontOf(groups_.back().chars.font); font && font->codePage)
                number = *font->codePage;
        const xbase::CodePageTable* table = codePageTable(number);
        if (!table)
            table = codePageTable(DefaultCodePage);
        return table ? QChar(table->upper[byte - 0x80]) : QChar(QChar::ReplacementCharacter);
    }

    // A negative number means the \deff font. An unknown number gives null, so no font family is
    // set.
    const FontEntry* fontOf(int number) const
    {
        const auto found = fonts_.find(number < 0 ? defaultFont_ : number);
        return found == fonts_.end() ? nullptr : &found->second;
    }

    // Control characters other than tab, and the document marks, are left out. A change of
    // character format writes the pending run first. The first piece of a new run writes the
    // waiting paragraph breaks before it and fixes the run's format.
    void appendText(const QString& piece)
    {
        QString shown;
        shown.reserve(piece.size());
        for (const QChar c : piece)
            if ((c.unicode() >= 0x20 || c == u'\t') && !isDocumentMark(c))
                shown += c;
        if (shown.isEmpty())
            return;
        if (!pending_.isEmpty() && !(pendingFormat_ == state().chars))
            flushText();
        if (pending_.isEmpty()) {
            writeBreaks();
            pendingFormat_ = state().chars;
        }
        pending_ += shown;
    }

    // Only the first of several breaks in a row sets the current block's paragraph format. Breaks
    // are counted here, not written: "a\par\par b" leaves two, both written just before "b", so
    // one empty line stands between the letters.
    void paragraphBreak()
    {
        flushText();
        if (pendingBreaks_ == 0)
            cursor_.setBlockFormat(blockFormat());
        ++pendingBreaks_;
        breakFormat_ = state().chars;
    }

    // Paragraph breaks are written when text follows them, so that a closing break adds no
    // empty line at the end.
    void writeBreaks()
    {
        // Each new block gets the current paragraph format and the character format that held at
        // the last break.
        for (; pendingBreaks_ > 0; --pendingBreaks_)
            cursor_.insertBlock(blockFormat(), charFormat(breakFormat_));
    }

    void flushText()
    {
        if (pending_.isEmpty())
            return;
        // The current block takes the current group's paragraph settings before the run is
        // inserted.
        cursor_.setBlockFormat(blockFormat());
        cursor_.insertText(pending_, charFormat(pendingFormat_));
        pending_.clear();
    }

    QTextBlockFormat blockFormat() const
    {
        // After the outermost group has closed there is no state left, so the defaults are used. A
        // left indent of 720 twips gives 48 pixels.
        const ParaState& para = groups_.empty() ? ParaState{} : groups_.back().para;
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        format.setLeftMargin(static_cast<double>(para.leftTwips) / TwipsPerPixel);
        format.setRightMargin(static_cast<double>(para.rightTwips) / TwipsPerPixel);
        format.setTextIndent(static_cast<double>(para.firstTwips) / TwipsPerPixel);
        return format;
    }

    QTextCharFormat charFormat(const CharState& chars) const
    {
        QTextCharFormat format;
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontStrikeOut(chars.strike);
        // Without \fs no size is set, so the document's default size applies. Colour 0, an index
        // past the table or an entry without a value leaves the default foreground.
        if (chars.halfPoints > 0)
            format.setFontPointSize(chars.halfPoints / 2.0);
        if (const FontEntry* font = fontOf(chars.font))
            format.setFontFamilies(QStringList{font->name});
        if (chars.colour > 0 && static_cast<std::size_t>(chars.colour) < colours_.size() && colours_[chars.colour])
            format.setForeground(*colours_[chars.colour]);
        return format;
    }

    QTextCursor& cursor_;
    rtf::Tokenizer tokens_;
    std::vector<GroupState> groups_;
    // Braces opened past MaxGroupDepth that are still to be closed.
    int groupsTooDeep_ = 0;
    std::string depthProblem_;
    bool finished_ = false;

    int codePage_ = DefaultCodePage;
    int defaultFont_ = -1;
    std::map<int, FontEntry> fonts_;
    std::optional<int> fontBeingRead_;
    FontEntry fontEntry_;
    std::vector<std::optional<QColor>> colours_;
    QColor colourBeingRead_{0, 0, 0};
    bool colourHasValue_ = false;

    int unicodeSkipLeft_ = 0;
    std::optional<char16_t> highSurrogate_;

    // Text waiting to be written in pendingFormat_; it grows for as long as the format stays the
    // same.
    QString pending_;
    CharState pendingFormat_;
    // Paragraph breaks that have been read but not yet written.
    int pendingBreaks_ = 0;
    CharState breakFormat_;
};

RichTextLoad insertPlainText(QTextCursor& cursor, std::string_view text)
{
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Each carriage return becomes a line break, so a carriage return followed by a line feed
    // gives two breaks.
    shown.replace(u'\r', u'\n');
    shown.removeIf(isDocumentMark);
    cursor.insertText(shown);
    return {};
}

}  // namespace

bool IsRichText(std::string_view text)
{
    // Case and position matter: only text that starts exactly with "{\rtf" is read as rich text.
    return text.starts_with("{\\rtf");
}

RichTextLoad InsertRichText(QTextCursor& cursor, std::string_view text)
{
    if (!IsRichText(text))
        return insertPlainText(cursor, text);
    return RtfReader(cursor, text).read();
}

}  // namespace corvala

/*
 * Tests InsertRichText, which reads RTF or plain text into a QTextDocument at a cursor. It reports
 * whether the text was rich, whether it was read completely and, if not, a problem. Load runs it
 * on a fresh document, and Describe flattens the result into one string to compare. Parameterised
 * suites then cover well-formed texts, damaged texts that must still show what was read, and a
 * garbage text.
 */
#include "aids/rtf_reader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <string>

namespace corvala {
namespace {

// The document as one line of text per paragraph: a paragraph's alignment and indents in angle
// brackets before it, each formatted run as [formats|text], a line break as <br>.
QString Describe(const QTextDocument& document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        const QTextBlockFormat blockFormat = block.blockFormat();
        QStringList layout;
        // Alignment is checked centre first, then right, then justify. A left-aligned paragraph
        // gets no code.
        if (blockFormat.alignment() & Qt::AlignHCenter)
            layout << "qc";
        else if (blockFormat.alignment() & Qt::AlignRight)
            layout << "qr";
        else if ((blockFormat.alignment() & Qt::AlignJustify) == Qt::AlignJustify)
            layout << "qj";
        // Margins and the first-line indent are printed as the document stores them. RTF's li720
        // therefore appears as li48, which is 720 twips divided by 15.
        if (blockFormat.leftMargin() != 0)
            layout << QStringLiteral("li%1").arg(blockFormat.leftMargin());
        if (blockFormat.rightMargin() != 0)
            layout << QStringLiteral("ri%1").arg(blockFormat.rightMargin());
        if (blockFormat.textIndent() != 0)
            layout << QStringLiteral("fi%1").arg(blockFormat.textIndent());
        if (!layout.isEmpty())
            line += "<" + layout.join(' ') + ">";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QStringList formats;
            if (format.fontWeight() == QFont::Bold)
                formats << "b";
            if (format.fontItalic())
                formats << "i";
            if (format.fontUnderline())
                formats << "u";
            if (format.fontStrikeOut())
                formats << "s";
            // Size, family and colour appear only when set on the run, so unformatted text shows
            // without brackets.
            if (format.hasProperty(QTextFormat::FontPointSize))
                formats << QStringLiteral("pt%1").arg(format.fontPointSize());
            if (format.hasProperty(QTextFormat::FontFamilies))
                formats << format.fontFamilies().toStringList().join(',');
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                formats << format.foreground().color().name();
            QString text = fragment.text();
            // A \line break is stored as QChar::LineSeparator inside the paragraph, unlike \par,
            // which starts a new block.
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            line += formats.isEmpty() ? text : "[" + formats.join(' ') + "|" + text + "]";
        }
        paragraphs << line;
    }
    return paragraphs.join('\n');
}

struct Loaded {
    QString shown;
    RichTextLoad load;
};

Loaded Load(const std::string& text)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const RichTextLoad load = InsertRichText(cursor, text);
    return {Describe(document), load};
}

struct Case {
    const char* name;
    std::string text;
    QString shown;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ReadsWholeTexts : public ::testing::TestWithParam<Case> {};

TEST_P(ReadsWholeTexts, ShowsTheTextWithItsFormatting)
{
    const Case& c = GetParam();
    const Loaded loaded = Load(c.text);
    EXPECT_EQ(loaded.shown, c.shown);
    // problem is printed to explain an unexpected incomplete read.
    EXPECT_TRUE(loaded.load.complete) << loaded.load.problem;
    // richText must agree with IsRichText on the same input, including the plain and empty texts.
    EXPECT_EQ(loaded.load.richText, IsRichText(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, ReadsWholeTexts,
    ::testing::Values(
        Case{"text", "{\\rtf1 Hello, world}", u"Hello, world"_qs},
        Case{"bold_with_delimiting_space", "{\\rtf1 a \\b bold\\b0  c}", u"a [b|bold] c"_qs},
        Case{"italic_strike", "{\\rtf1\\i it\\i0\\strike gone\\strike0 x}", u"[i|it][s|gone]x"_qs},
        Case{"underline_and_its_ends", "{\\rtf1\\ul one\\ulnone  two \\ul three\\ul0  four \\uldb five}",
             u"[u|one] two [u|three] four [u|five]"_qs},
        Case{"size_in_half_points", "{\\rtf1\\fs36 Big\\fs17 small}", u"[pt18|Big][pt8.5|small]"_qs},
        Case{"fonts_of_the_table",
             "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 0203}Times New Roman;}}\\f1 Roman \\f0 Sans}",
             u"[Times New Roman|Roman ][Arial|Sans]"_qs},
        Case{"default_font_and_flat_table", "{\\rtf1\\deff1{\\fonttbl\\f0 Arial;\\f1 Courier New;}Text\\f7 unknown}",
             u"[Courier New|Text]unknown"_qs},
        Case{"colours_of_the_table",
             "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\\cf1 red \\cf2 navy\\cf0  auto\\cf9  none}",
             u"[#ff0000|red ][#000080|navy] auto none"_qs},
        Case{"groups_keep_their_state", "{\\rtf1 a{\\b b{\\i c}d}e}", u"a[b|b][b i|c][b|d]e"_qs},
        Case{"plain_resets", "{\\rtf1\\b\\i\\fs30 x\\plain y}", u"[b i pt15|x]y"_qs},
        Case{"paragraphs_lines_tabs", "{\\rtf1 one\\par two\\line three\\tab four}", u"one\ntwo<br>three\tfour"_qs},
        Case{"closing_paragraph_adds_no_line", "{\\rtf1 a\\par\\par b\\par}", u"a\n\nb"_qs},
        Case{"alignment_and_indents",
             "{\\rtf1\\qc centred\\par\\pard\\qr right\\par\\pard\\qj just\\par\\pard\\li720\\ri360\\fi-360 indented\\par\\pard left}",
             u"<qc>centred\n<qr>right\n<qj>just\n<li48 ri24 fi-24>indented\nleft"_qs},
        Case{"paragraph_format_set_late", "{\\rtf1 late\\qc\\par next}", u"<qc>late\n<qc>next"_qs},
        Case{"control_symbols", "{\\rtf1 \\\\ \\{ \\} a\\~b c\\_d e\\-f\\|\\:}", u"\\ { } a\u00A0b c\u2011d e\u00ADf"_qs},
        Case{"special_words", "{\\rtf1\\emdash\\endash\\bullet\\lquote x\\rquote\\ldblquote y\\rdblquote}",
             u"\u2014\u2013\u2022\u2018x\u2019\u201Cy\u201D"_qs},
        Case{"hex_in_windows_1252", "{\\rtf1\\ansi caf\\'e9 \\'80 \\'41}", u"caf\u00E9 \u20AC A"_qs},
        Case{"hex_in_the_named_code_page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"\u041F\u0440\u0438"_qs},
        Case{"unknown_code_page_reads_1252", "{\\rtf1\\ansi\\ansicpg9999 \\'e9}", u"\u00E9"_qs},
        Case{"hex_in_the_font_charset", "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0 \\'e4}",
             u"[Arial Cyr|\u0434]"_qs},
        Case{"unicode_with_one_fallback", "{\\rtf1 \\u1076?\\u1077?}", u"\u0434\u0435"_qs},
        Case{"unicode_skip_count", "{\\rtf1\\uc2\\u8364\\'80\\'80x\\uc0\\u233 y}", u"\u20ACx\u00E9y"_qs},
        Case{"unicode_negative_and_pairs", "{\\rtf1\\u-4064?\\u-10179?\\u-8704?}", u"\uF020\U0001F600"_qs},
        Case{"unicode_fallback_ends_with_group", "{\\rtf1{\\u233}?x}", u"\u00E9?x"_qs},
        Case{"unicode_fallback_in_literal_text", "{\\rtf1\\uc1\\u8364\u00E9x}", u"\u20ACx"_qs},
        Case{"skipped_destinations",
             "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator W;}{\\header H}{\\footer F}"
             "{\\pict\\wmetafile8 0a0b}{\\*\\unknown x}shown}",
             u"shown"_qs},
        Case{"tables_inside_skipped_parts_are_not_read",
             "{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}{\\*\\x{\\colortbl;\\red255\\green0\\blue0;}\\ansicpg1251}\\cf1\\'e9}",
             u"[#008000|\u00E9]"_qs},
        Case{"field_shows_its_result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", u"link"_qs},
        Case{"binary_data_is_passed_over", "{\\rtf1{\\pict\\bin4 }}{\\}after}", u"after"_qs},
        Case{"unknown_words_are_skipped", "{\\rtf1\\foo12 a\\barbaz-3 b\\viewkind4\\lang1033  c}", u"ab c"_qs},
        Case{"raw_line_ends_are_ignored", "{\\rtf1 a\r\nb\rc\\\rd}", u"abc\nd"_qs},
        Case{"literal_utf8", "{\\rtf1 caf\u00E9}", u"caf\u00E9"_qs},
        Case{"text_after_the_document", "{\\rtf1 a}}}extra", u"a"_qs},
        Case{"huge_numbers_are_held", "{\\rtf1\\fs99999999999999999999 big\\fs-5  normal\\li-99999999999 x}",
             u"[pt200|big] normalx"_qs},
        Case{"plain_text", "Plain {braces}, \\backslash and \\b words", u"Plain {braces}, \\backslash and \\b words"_qs},
        Case{"plain_text_carriage_returns", "line one\rline two", u"line one\nline two"_qs},
        Case{"almost_rich", "{\\rt not rich}", u"{\\rt not rich}"_qs},
        Case{"empty", "", u""_qs}),
    [](const auto& info) { return std::string(info.param.name); });

// The same kind of cases, each read as rich text but incomplete, with a non-empty problem.
class ReadsDamagedTexts : public ::testing::TestWithParam<Case> {};

// A damaged text shows what could be read and says that it was not complete.
TEST_P(ReadsDamagedTexts, ShowsWhatCouldBeRead)
{
    const Case& c = GetParam();
    const Loaded loaded = Load(c.text);
    EXPECT_EQ(loaded.shown, c.shown);
    EXPECT_TRUE(loaded.load.richText);
    EXPECT_FALSE(loaded.load.complete);
    EXPECT_FALSE(loaded.load.problem.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, ReadsDamagedTexts,
    ::testing::Values(
        Case{"unclosed", "{\\rtf1 Hello \\b there", u"Hello [b|there]"_qs},
        Case{"ends_after_backslash", "{\\rtf1 a\\", u"a"_qs},
        Case{"ends_in_hex", "{\\rtf1 a\\'", u"a"_qs},
        Case{"ends_in_hex_digit", "{\\rtf1 a\\'4", u"a"_qs},
        Case{"bad_hex_digits", "{\\rtf1 a\\'zzb\\'4g}", u"azzb4g"_qs},
        Case{"ends_in_font_table", "{\\rtf1{\\fonttbl{\\f0 Arial", u""_qs},
        Case{"binary_data_longer_than_the_text", "{\\rtf1 x{\\pict\\bin999 ab}}", u"x"_qs},
        Case{"unicode_without_number", "{\\rtf1 a\\u", u"a"_qs},
        Case{"nested_too_deep", "{\\rtf1 " + std::string(5000, '{') + "\\b deep" + std::string(5000, '}') + " end}",
             u"[b|deep] end"_qs},
        Case{"nested_too_deep_unclosed", "{\\rtf1 " + std::string(100000, '{') + "x", u"x"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, GarbageNeverStopsTheReading)
{
    // Starts as rich text with a known first character, so the check below has something certain
    // to find.
    std::string garbage = "{\\rtf1 a";
    // Adds up to 512 bytes from a fixed formula, with braces left out so the group structure is
    // unchanged.
    for (int i = 0; i < 512; ++i)
        if (const char c = static_cast<char>((i * 37 + 11) % 256); c != '{' && c != '}')
            garbage += c;
    garbage += "\\'ff\\u-1\\bin-4 z";
    const Loaded loaded = Load(garbage);
    // Whatever follows, the text read before the garbage survives and the read is reported
    // incomplete.
    EXPECT_TRUE(loaded.shown.startsWith('a'));
    EXPECT_FALSE(loaded.load.complete);
}

}  // namespace
}  // namespace corvala

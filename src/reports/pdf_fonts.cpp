#include "pdf_fonts.h"

#include "reports/win_ansi.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <optional>

namespace corvala::reports {

namespace {

// Families whose glyphs have the widths of a standard font's, by the standard font's family:
// the standard font itself, the one made to its widths (Arial, Times New Roman, Courier New),
// and the free ones made to the same widths (Liberation, Croscore, URW's).
struct MetricFamily {
    StandardFont regular;
    std::array<const char*, 5> families;
};

const MetricFamily MetricFamilies[] = {
    {StandardFont::Helvetica, {"Liberation Sans", "Arial", "Helvetica", "Arimo", "Nimbus Sans"}},
    {StandardFont::TimesRoman, {"Liberation Serif", "Times New Roman", "Times", "Tinos", "Nimbus Roman"}},
    {StandardFont::Courier, {"Liberation Mono", "Courier New", "Courier", "Cousine", "Nimbus Mono PS"}},
};

// True when Qt lays the font's text out glyph after glyph at the glyphs' own widths.
bool PlainlySpaced(const QFont& font)
{
    const double letters = font.letterSpacing();
    const bool lettersPlain = font.letterSpacingType() == QFont::PercentageSpacing ? letters == 0 || letters == 100
                                                                                    : letters == 0;
    const int stretch = font.stretch();
    return lettersPlain && font.wordSpacing() == 0 && (stretch == QFont::AnyStretch || stretch == QFont::Unstretched) &&
           font.capitalization() == QFont::MixedCase;
}

std::optional<StandardFont> StandardFontOf(const QFont& font)
{
    if (!PlainlySpaced(font))
        return std::nullopt;
    const QString family = QFontInfo(font).family();
    for (const MetricFamily& metric : MetricFamilies)
        for (const char* name : metric.families)
            if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                // Each family's four styles follow its regular one: bold, slanted, both.
                return static_cast<StandardFont>(static_cast<int>(metric.regular) + (font.bold() ? 1 : 0) +
                                                 (font.style() != QFont::StyleNormal ? 2 : 0));
    return std::nullopt;
}

// The font's measures as Qt's layout takes them: its font engine's, the advances unhinted.
std::unique_ptr<const PdfFont> Measured(const QFont& font, StandardFont standard)
{
    auto measured = std::make_unique<PdfFont>();
    measured->standard = standard;
    const QFontMetricsF metrics(font);
    measured->ascent = metrics.ascent();
    measured->lineHeight = metrics.height();
    const QRawFont raw = QRawFont::fromFont(font);
    measured->size = raw.pixelSize();
    QString characters;
    std::vector<unsigned char> bytes;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        if (const char16_t character = WinAnsiCharacter(static_cast<unsigned char>(byte))) {
            characters += QChar(character);
            bytes.push_back(static_cast<unsigned char>(byte));
        }
    const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < advances.size() && i < static_cast<qsizetype>(bytes.size()); ++i)
        measured->advances[bytes[static_cast<std::size_t>(i)]] = advances[i].x();
    return measured;
}

}  // namespace

double PdfFont::width(std::string_view bytes) const
{
    double sum = 0;
    for (const char byte : bytes)
        sum += advances[static_cast<unsigned char>(byte)];
    return sum;
}

const PdfFont* PdfFonts::fontFor(const QFont& font)
{
    for (const auto& [seen, measured] : known_)
        if (seen == font)
            return measured.get();
    const std::optional<StandardFont> standard = StandardFontOf(font);
    known_.emplace_back(font, standard ? Measured(font, *standard) : nullptr);
    return known_.back().second.get();
}

}  // namespace corvala::reports

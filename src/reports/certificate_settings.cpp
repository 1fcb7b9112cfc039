/*
 * Reads the certificate's settings from the [Certificate] section of install.ini, starting from
 * the defaults with the paper chosen by the locale. Each key is read on its own. A value that is
 * not UTF-8 or names none of its choices leaves the default in place and adds a message to the
 * problems list, so one bad value spoils nothing else. It also picks a locale's paper and loads
 * the logo file that the settings name.
 */
#include "certificate_settings.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "xbase/xbase.h"

#include <QImageReader>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace corvala::reports {

namespace {

constexpr std::string_view Section = "Certificate";

// The settings file and the section, as problems name them.
std::string Where(const IniFile& settings, std::string_view key)
{
    return settings.path() + " [" + std::string(Section) + "] " + std::string(key);
}

// A value as text: UTF-8 as written, nothing for a key that is missing or empty.
std::optional<QString> ReadText(const IniFile& settings, std::string_view key, std::vector<std::string>& problems)
{
    // An empty value counts as missing: it keeps the default and raises no problem.
    const std::string value = settings.readString(Section, key);
    if (value.empty())
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
    // A value with any bytes that are not valid UTF-8 is dropped whole, not kept with replacement
    // characters.
    if (decoder.hasError()) {
        problems.push_back(Where(settings, key) + " is not UTF-8 text; save install.ini as UTF-8");
        return std::nullopt;
    }
    return text;
}

// Which of the choices the value names, in any letter case; nothing for a missing key, and a
// problem besides for a value that names none of them.
template <typename Choice, std::size_t Count>
std::optional<Choice> ReadChoice(const IniFile& settings, std::string_view key,
                                 const std::array<std::pair<std::string_view, Choice>, Count>& choices,
                                 std::vector<std::string>& problems)
{
    const std::string value = settings.readString(Section, key);
    if (value.empty())
        return std::nullopt;
    // Names compare without letter case, so "a4" and "LETTER" are accepted; the first matching
    // name in table order wins.
    for (const auto& [name, choice] : choices)
        if (paths::equalsIgnoreCase(value, name))
            return choice;
    // The message lists every allowed name in table order, as in "'B5' is not one of A4, Letter".
    std::string named;
    for (const auto& [name, choice] : choices)
        named += (named.empty() ? "" : ", ") + std::string(name);
    problems.push_back(Where(settings, key) + " '" + value + "' is not one of " + named);
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, QPageSize::PageSizeId>, 2> Papers{{
    {"A4", QPageSize::A4},
    {"Letter", QPageSize::Letter},
}};
constexpr std::array<std::pair<std::string_view, CertificateDate>, 2> Dates{{
    {"Printed", CertificateDate::Printed},
    {"Passed", CertificateDate::Passed},
}};
// "Yes", "True" and "1" switch the score on; their opposites switch it off.
constexpr std::array<std::pair<std::string_view, bool>, 6> Switches{{
    {"Yes", true},
    {"No", false},
    {"True", true},
    {"False", false},
    {"1", true},
    {"0", false},
}};

}  // namespace

QPageSize::PageSizeId LocalePaper(const QLocale& locale)
{
    // The territories whose paper is US Letter in CLDR's supplemental paper sizes.
    static constexpr std::array LetterTerritories{
        QLocale::Belize,     QLocale::Canada,  QLocale::Chile,       QLocale::Colombia,
        QLocale::CostaRica,  QLocale::ElSalvador, QLocale::Guatemala, QLocale::Mexico,
        QLocale::Nicaragua,  QLocale::Panama,  QLocale::Philippines, QLocale::PuertoRico,
        QLocale::UnitedStates, QLocale::Venezuela,
    };
    // A locale of no country (C, POSIX) keeps the Letter the certificate is designed on.
    if (locale.territory() == QLocale::AnyTerritory)
        return QPageSize::Letter;
    // Any territory not in the list gets A4.
    return std::find(LetterTerritories.begin(), LetterTerritories.end(), locale.territory()) != LetterTerritories.end()
               ? QPageSize::Letter
               : QPageSize::A4;
}

CertificateSettingsReading ReadCertificateSettings(const std::filesystem::path& installationFolder,
                                                   const QLocale& locale)
{
    CertificateSettingsReading reading;
    CertificateSettings& settings = reading.settings;
    // The locale's paper is set before the file is opened, so it stands when the file cannot be
    // read and when Paper is missing or invalid.
    settings.paper = LocalePaper(locale);
    const IniFile file((installationFolder / "install.ini").string());
    // A file that cannot be read gives every default plus this one problem; no key is looked at.
    if (file.readFailed()) {
        reading.problems.push_back(file.path() + ": " + file.readError());
        return reading;
    }
    auto& problems = reading.problems;
    if (auto issuer = ReadText(file, "Issuer", problems))
        settings.issuer = std::move(*issuer);
    if (auto detail = ReadText(file, "IssuerDetail", problems))
        settings.issuerDetail = std::move(*detail);
    if (auto presenter = ReadText(file, "Presenter", problems))
        settings.presenter = std::move(*presenter);
    if (const std::string logo = file.readString(Section, "Logo"); !logo.empty()) {
        // An absolute path is used as given, and a relative one is joined to the installation
        // folder. Reading the picture is left to CertificateLogo.
        const std::filesystem::path named = paths::normalize(logo);
        settings.logo = paths::resolve((named.is_absolute() ? named : installationFolder / named).string());
    }
    if (const auto paper = ReadChoice(file, "Paper", Papers, problems))
        settings.paper = *paper;
    if (const auto date = ReadChoice(file, "Date", Dates, problems))
        settings.date = *date;
    if (const auto showScore = ReadChoice(file, "ShowScore", Switches, problems))
        settings.showScore = *showScore;
    return reading;
}

xbase::Result<QImage> CertificateLogo(const CertificateSettings& settings)
{
    // A logo that is not named is a success with a null image, not a failure.
    if (settings.logo.empty())
        return QImage();
    QImageReader reader(QString::fromStdString(settings.logo.string()));
    QImage logo = reader.read();
    // The reader's error text is added so the message says why the picture could not be read.
    if (logo.isNull())
        return xbase::Status(xbase::e4open, "the certificate's logo " + settings.logo.string() +
                                                " cannot be read: " + reader.errorString().toStdString());
    return logo;
}

}  // namespace corvala::reports

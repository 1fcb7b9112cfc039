#pragma once

#include "xbase/status.h"

#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace corvala::reports {

// Which date the certificate shows above its "Date" line.
enum class CertificateDate {
    Printed,  // the day it is printed
    Passed,   // the day the passed attempt was taken
};

// What a centre puts on its certificates: the [Certificate] section of the installation's
// install.ini. Every key may be left out; what is not named is printed as the certificate has
// always been printed.
//
//   Issuer        the first line under the picture
//   IssuerDetail  the line under it
//   Presenter     who "proudly presents" the certificate and whose training program it names
//   Logo          a picture file, relative to the installation folder, shown in place of the
//                 skin's certificate picture and the built-in seal
//   Paper         A4 or Letter; by default the paper of the system locale's country
//   Date          Printed or Passed
//   ShowScore     Yes to print the score of the passed attempt on the 1000-point scale
//
// The values are UTF-8.
struct CertificateSettings {
    QString issuer = QStringLiteral("Orvendale Group");
    QString issuerDetail = QStringLiteral("A Division of Bellmarsh University Continuing Education Center, Inc.");
    QString presenter = QStringLiteral("Orvendale");
    // The logo's file; empty when the centre names none.
    std::filesystem::path logo;
    QPageSize::PageSizeId paper = QPageSize::Letter;
    CertificateDate date = CertificateDate::Printed;
    bool showScore = false;
};

// The settings as read, and what in them could not be used: each such value is left at its
// default and named in a problem.
struct CertificateSettingsReading {
    CertificateSettings settings;
    std::vector<std::string> problems;
};

// Reads the [Certificate] section of install.ini in the installation folder. A missing file or
// section gives the defaults, the paper that of the locale.
CertificateSettingsReading ReadCertificateSettings(const std::filesystem::path& installationFolder,
                                                   const QLocale& locale = QLocale::system());

// The paper of the locale's country: Letter in the countries that use it (the United States,
// Canada, Mexico, the Philippines and a few countries of Central and South America, as the
// Unicode CLDR lists them), A4 everywhere else; Letter, the paper the certificate is designed
// on, for a locale of no country (C, POSIX).
QPageSize::PageSizeId LocalePaper(const QLocale& locale);

// The centre's logo: a null picture when the settings name none, the reason when the file
// named cannot be read as a picture.
xbase::Result<QImage> CertificateLogo(const CertificateSettings& settings);

}  // namespace corvala::reports

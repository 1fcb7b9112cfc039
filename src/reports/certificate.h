#pragma once

#include "reports/band_report.h"
#include "reports/certificate_settings.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <optional>

namespace corvala::reports {

// The course a certificate names: the test's title without a leading "ORVENDALE:" marker (found
// anywhere, in any letter case) and the spaces around what is left.
QString CertificateCourse(const QString& testTitle);

// The passed attempt a certificate is printed for.
struct PassedAttempt {
    // The day the attempt was taken; none when it is not known (an attempt kept in no session).
    std::optional<QDate> takenOn;
    // The score on the 1000-point scale.
    int points = 0;
};

// The certificate of completion of a passed closed-book test, with the centre's issuer lines,
// presenter and paper. It is laid out for Letter; on paper of another size it stands in the middle
// of the page, its title band no taller than the page leaves room for. A line of text too wide for
// the page is set smaller, never cut or run past the page's edge.
class TCertificate {
public:
    TCertificate(QString studentName, const QString& testTitle, const PassedAttempt& attempt = {},
                 const CertificateSettings& settings = {});

    // Replaces the built-in picture (the skin's certificate picture, or the centre's logo).
    void setPicture(QImage picture) { picture_->setPicture(std::move(picture)); }
    const QImage& picture() const { return picture_->picture(); }
    BandReport& report() { return report_; }

private:
    BandReport report_;
    PictureElement* picture_ = nullptr;
    bool printed_ = false;
};

// The certificate's own picture: a seal.
QImage BuiltInCertificatePicture();

}  // namespace corvala::reports

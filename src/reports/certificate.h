#pragma once

#include "reports/band_report.h"

#include <QImage>
#include <QString>

namespace corvala::reports {

// The course a certificate names: the test's title without a leading "ORVENDALE:" marker (found
// anywhere, in any letter case) and the spaces around what is left.
QString CertificateCourse(const QString& testTitle);

// The certificate of completion of a passed closed-book test.
class TCertificate {
public:
    TCertificate(QString studentName, const QString& testTitle);

    // Replaces the built-in picture (the skin's own certificate picture).
    void setPicture(QImage picture) { picture_->setPicture(std::move(picture)); }
    const QImage& picture() const { return picture_->picture(); }
    BandReport& report() { return report_; }

private:
    BandReport report_{QPageLayout::Landscape};
    PictureElement* picture_ = nullptr;
    bool printed_ = false;
};

// The certificate's own picture: a seal.
QImage BuiltInCertificatePicture();

}  // namespace corvala::reports

#pragma once

#include "reports/certificate.h"
#include "reports/certificate_settings.h"
#include "xbase/status.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

namespace corvala {
class TTestSession;
class TUser;
}

namespace corvala::reports {

// The user's first and last name as the reports print them; empty when the user's record cannot
// be read.
QString StudentName(TUser& users, std::int32_t userId);

// A question's stored reference as the study guide prints it: rich text as the reader shows it,
// plain text as it stands.
QString ReferenceText(const std::string& reference);

// The skin's own certificate picture: the "Image" of its scheme.ini's [Certificate] section, when
// that names a picture that can be read; none otherwise. The folder ends in a separator.
QImage SkinCertificatePicture(const std::string& skinFolder);

// The picture the certificate shows in place of its built-in seal: the centre's logo when its
// settings name one, else the skin's certificate picture; a null picture when there is neither
// and the seal stays. The reason when the logo named cannot be read.
xbase::Result<QImage> CertificatePicture(const CertificateSettings& settings, const std::string& skinFolder);

// The attempt of the current test session, for its certificate: the day it was taken and its
// score on the 1000-point scale, graded from its question and right-answer counts.
PassedAttempt SessionAttempt(TTestSession& sessions);

}  // namespace corvala::reports

#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

namespace corvala {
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

}  // namespace corvala::reports

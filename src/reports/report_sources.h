#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace corvala::reports {

// A question's stored reference as the study guide prints it: rich text as the reader shows it,
// plain text as it stands.
QString ReferenceText(const std::string& reference);

// The skin's own certificate picture: the "Image" of its scheme.ini's [Certificate] section, when
// that names a picture that can be read; none otherwise. The folder ends in a separator.
QImage SkinCertificatePicture(const std::string& skinFolder);

}  // namespace corvala::reports

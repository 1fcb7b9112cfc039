#pragma once

#include <QString>

#include <string_view>

namespace corvala {

// Text from files authored elsewhere: UTF-8 when it is valid UTF-8, otherwise the 8-bit
// Windows text of older installations, taken as Latin-1.
QString FromFileText(std::string_view text);

// "<what> cannot be played: <reason>." with one full stop, whether or not the reason (a
// library's own message, say) ends in one.
QString CannotBePlayed(const QString& what, QString reason);

}  // namespace corvala

// Windows-1252 text as Qt strings, for the forms that show the system's 8-bit texts. A Qt-side
// header: engine code includes codepage.h instead.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/win/codepage.h"

namespace win {

inline QString FromAnsi(std::string_view text) {
    return QString::fromStdU16String(AnsiToWide(text));
}
inline std::string ToAnsi(const QString& text) {
    return WideToAnsi(text.toStdU16String());
}

}  // namespace win

// The writer keeps its texts in Windows-1252, as its settings files hold them; the forms show
// them as Qt strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/win/codepage.h"

namespace writer {

inline QString FromAnsi(std::string_view text) {
    return QString::fromStdU16String(win::AnsiToWide(text));
}
inline std::string ToAnsi(const QString& text) {
    return win::WideToAnsi(text.toStdU16String());
}

}  // namespace writer

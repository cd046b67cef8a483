// The system profile's printer entries come from the printer layer, not from WIN.INI.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// "name,driver,port" of the default printer for section "windows", key "Device"; nothing for any
// other entry.
std::optional<std::string> PrinterProfileEntry(std::string_view section, std::string_view key);

}  // namespace win

// The margin header: 68 characters at the start of a saved plan file that carry the plan's page
// margins in thousandths of an inch, followed by two spare fields that no reader looks at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "writer/globals.h"

namespace writer {

inline constexpr int kMarginHeaderLength = 68;
// The header of a plan that has none: four margins of 1 inch.
inline constexpr char kDefaultMarginHeader[] =
    "00000000000100000000000000100000000000000100000000000000100034120000";
// What Save writes into the first spare field: that of the default header. The second one carries the
// number of sections the plan held when it was saved (0: not known), so that a plan read back with
// fewer is known to be damaged.
inline constexpr int kSpareField1 = 3412;
inline constexpr int kSpareField2 = 0;

std::string FormMarginHeader(const Margins& margins, int spare1 = kSpareField1, int spare2 = kSpareField2);
// The four margins of a header, or nothing when one of its margin fields is not a number.
std::optional<Margins> ParseMarginHeader(std::string_view header);
// The sections a header names in its second spare field; 0 when it names none or is no header.
int SectionsNamedInHeader(std::string_view header);

}  // namespace writer

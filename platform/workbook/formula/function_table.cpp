/*
 * Holds the fixed table of worksheet functions: each entry pairs an upper-case name with its
 * allowed argument count and its implementation. Name lookup walks the table once, when a call is
 * built.
 */
#include <algorithm>
#include <array>

#include "platform/workbook/formula/functions.h"

namespace workbook {
namespace {

// The upper bound on arguments for the functions that take a list.
constexpr size_t kMany = 255;

// The entries are alphabetical for reading, but lookup is linear, so order does not matter. The
// array size must match the number of entries listed. For example, IPMT accepts 4 to 6 arguments.
constexpr std::array<FunctionInfo, 36> kFunctions{{
    {"ABS", 1, 1, FnAbs},
    {"AND", 1, kMany, FnAnd},
    {"AVERAGE", 1, kMany, FnAverage},
    {"CHOOSE", 2, kMany, FnChoose},
    {"COUNT", 1, kMany, FnCount},
    {"COUNTA", 1, kMany, FnCountA},
    {"DATE", 3, 3, FnDate},
    {"DAY", 1, 1, FnDay},
    {"FV", 3, 5, FnFv},
    {"HLOOKUP", 3, 4, FnHLookup},
    {"IF", 2, 3, FnIf},
    {"INT", 1, 1, FnInt},
    {"IPMT", 4, 6, FnIpmt},
    {"IRR", 1, 2, FnIrr},
    {"ISBLANK", 1, 1, FnIsBlank},
    {"ISERROR", 1, 1, FnIsError},
    {"MAX", 1, kMany, FnMax},
    {"MIN", 1, kMany, FnMin},
    {"MOD", 2, 2, FnMod},
    {"MONTH", 1, 1, FnMonth},
    {"NOT", 1, 1, FnNot},
    {"NPV", 2, kMany, FnNpv},
    {"OR", 1, kMany, FnOr},
    {"PMT", 3, 5, FnPmt},
    {"PPMT", 4, 6, FnPpmt},
    {"PRODUCT", 1, kMany, FnProduct},
    {"PV", 3, 5, FnPv},
    {"ROUND", 2, 2, FnRound},
    {"ROUNDDOWN", 2, 2, FnRoundDown},
    {"ROUNDUP", 2, 2, FnRoundUp},
    {"SLN", 3, 3, FnSln},
    {"SQRT", 1, 1, FnSqrt},
    {"SUM", 1, kMany, FnSum},
    {"SUMPRODUCT", 1, kMany, FnSumProduct},
    {"VLOOKUP", 3, 4, FnVLookup},
    {"YEAR", 1, 1, FnYear},
}};

}  // namespace

// An exact, case-sensitive match, so the caller passes the name already in upper case. The pointer
// stays valid for the life of the program because it points into a static array.
const FunctionInfo* FindFunction(std::string_view upperName) {
    auto found = std::find_if(kFunctions.begin(), kFunctions.end(),
                              [&](const FunctionInfo& f) { return upperName == f.name; });
    return found == kFunctions.end() ? nullptr : &*found;
}

}  // namespace workbook

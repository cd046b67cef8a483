#pragma once
// Error values as binary workbooks number them. A reference cycle has no number of its own there;
// it is written as #VALUE! (the workbook recalculates on load anyway).
#include <cstdint>
#include <optional>

#include "platform/workbook/model/value.h"

namespace workbook::xls {

inline uint8_t ErrorByte(ErrorCode code) {
    switch (code) {
        case ErrorCode::Null:
            return 0x00;
        case ErrorCode::Div0:
            return 0x07;
        case ErrorCode::Value:
        case ErrorCode::Circ:
            return 0x0F;
        case ErrorCode::Ref:
            return 0x17;
        case ErrorCode::Name:
            return 0x1D;
        case ErrorCode::Num:
            return 0x24;
        case ErrorCode::NA:
            return 0x2A;
    }
    return 0x0F;
}

inline std::optional<ErrorCode> ErrorFromByte(uint8_t byte) {
    switch (byte) {
        case 0x00:
            return ErrorCode::Null;
        case 0x07:
            return ErrorCode::Div0;
        case 0x0F:
            return ErrorCode::Value;
        case 0x17:
            return ErrorCode::Ref;
        case 0x1D:
            return ErrorCode::Name;
        case 0x24:
            return ErrorCode::Num;
        case 0x2A:
            return ErrorCode::NA;
        default:
            return std::nullopt;
    }
}

}  // namespace workbook::xls

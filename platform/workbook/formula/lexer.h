#pragma once
// Splits formula text into tokens. References are whole tokens, sheet prefix and range included.
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/formula/reference.h"
#include "platform/workbook/model/value.h"

namespace workbook {

enum class TokenKind {
    Number,
    Text,
    Error,
    Reference,
    Identifier,
    Function,
    Operator,
    LParen,
    RParen,
    Comma,
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    double number = 0;
    std::string text;  // text literal, identifier, function name or operator
    ErrorCode error = ErrorCode::Value;
    Ref ref;  // sheet left 0; the sheet's name is in sheetName
    bool hasSheet = false;
    std::string sheetName;
};

// Throws WorkbookError "Invalid Formula Syntax", or "Invalid Cell Reference" for a sheet-prefixed
// reference outside the sheet.
std::vector<Token> Tokenize(std::string_view text);

// A reference covering the whole of text, without sheet prefix ("$B$3", "A:C", "3:5").
std::optional<Ref> MatchWholeReference(std::string_view text);

bool IsNameStart(char c);
bool IsNameChar(char c);

}  // namespace workbook

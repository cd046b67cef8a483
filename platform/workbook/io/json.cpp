/*
 * Turns JSON text into a tree of Values and writes JSON string and number literals. Parser walks
 * the text once with a single position, at_, by recursive descent. ParseValue looks at the first
 * character and hands off to the object, array, string, literal or number reader, each of which
 * leaves at_ just past what it read. Any false return abandons the whole parse, so partly filled
 * values never reach the caller. Nesting is counted through the depth argument to refuse overly
 * deep documents.
 */
#include "platform/workbook/io/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/workbook/io/utf8.h"

namespace workbook::json {
namespace {

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Exactly one value, followed by nothing but whitespace. Trailing text such as "1 2" makes the
    // whole text invalid.
    std::optional<Value> Document() {
        Value value;
        if (!ParseValue(value, 0)) return std::nullopt;
        SkipSpace();
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    // Only the four whitespace characters JSON allows are skipped.
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // Skips whitespace first, so callers can test for punctuation anywhere between tokens. On a
    // mismatch only the whitespace has been consumed.
    bool Take(char c) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    // Matches the word exactly at at_, without skipping space. For the literals, "tru" or "nulls"
    // fails here or at the end-of-document check.
    bool TakeWord(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    bool ParseValue(Value& out, int depth) {
        // The top-level value has depth 0 and each container adds 1 for its members. A value at
        // depth 65 is refused, whatever its kind.
        if (depth > kMaxDepth) return false;
        SkipSpace();
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
            case '{':
                return ParseObject(out, depth);
            case '[':
                return ParseArray(out, depth);
            case '"': {
                std::string text;
                if (!ParseString(text)) return false;
                out.data = std::move(text);
                return true;
            }
            case 't':
                out.data = true;
                return TakeWord("true");
            case 'f':
                out.data = false;
                return TakeWord("false");
            case 'n':
                out.data = Null{};
                return TakeWord("null");
            default:
                // Any other first character is tried as a number, so stray punctuation such as ']'
                // after a trailing comma fails there.
                return ParseNumber(out);
        }
    }

    // Called with at_ on '{'. Repeated keys are all kept, in order, and Member later finds the
    // first. After a comma a string key must follow, so {"a":1,} is refused.
    bool ParseObject(Value& out, int depth) {
        ++at_;
        Object members;
        if (!Take('}')) {
            do {
                SkipSpace();
                std::string key;
                Value value;
                if (!ParseString(key) || !Take(':') || !ParseValue(value, depth + 1)) return false;
                members.keys.push_back(std::move(key));
                members.values.push_back(std::move(value));
            } while (Take(','));
            if (!Take('}')) return false;
        }
        out.data = std::move(members);
        return true;
    }

    // Called with at_ on '['. An element must follow each comma, so [1,] is refused.
    bool ParseArray(Value& out, int depth) {
        ++at_;
        Array items;
        if (!Take(']')) {
            do {
                Value value;
                if (!ParseValue(value, depth + 1)) return false;
                items.push_back(std::move(value));
            } while (Take(','));
            if (!Take(']')) return false;
        }
        out.data = std::move(items);
        return true;
    }

    bool Hex4(unsigned& code) {
        // Needs four characters left. Both letter cases count as hex digits.
        if (text_.size() - at_ < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // \uXXXX, joining a surrogate pair; a lone surrogate is malformed.
    bool UnicodeEscape(std::string& out) {
        unsigned code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!TakeWord("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    bool ParseString(std::string& out) {
        if (at_ >= text_.size() || text_[at_] != '"') return false;
        ++at_;
        while (at_ < text_.size()) {
            char c = text_[at_++];
            if (c == '"') return true;
            // Raw control characters must be escaped in JSON text and are refused. Bytes of 0x80
            // and above are copied unchecked.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return false;
            char escape = text_[at_++];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    if (!UnicodeEscape(out)) return false;
                    break;
                default:
                    return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }

    bool Digits() {
        size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > start;
    }

    // First checks the JSON number shape (sign, digits, optional fraction, optional exponent) to
    // find where the number ends. A leading '+' or a bare '.5' fails at Digits.
    bool ParseNumber(Value& out) {
        size_t start = at_;
        if (text_[at_] == '-') ++at_;
        if (!Digits()) return false;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!Digits()) return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!Digits()) return false;
        }
        // from_chars, unlike strtod, ignores the locale the application may have set.
        double number = 0;
        auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, number);
        // from_chars must consume exactly the checked span. A value too large for a double, such
        // as 1e999, is refused rather than read as infinity.
        if (error != std::errc() || end != text_.data() + at_ || !std::isfinite(number)) return false;
        out.data = number;
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

// A linear scan in file order, so the first of any repeated keys wins. Null for a value that is
// not an object.
const Value* Value::Member(std::string_view key) const {
    const Object* object = AsObject();
    if (!object) return nullptr;
    for (size_t i = 0; i < object->keys.size(); ++i)
        if (object->keys[i] == key) return &object->values[i];
    return nullptr;
}

std::optional<Value> Parse(std::string_view text) {
    return Parser(text).Document();
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// to_chars with no precision writes the shortest text that reads back to the same double.
std::string Number(double value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace workbook::json

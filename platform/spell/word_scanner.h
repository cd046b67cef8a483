// Finds the words of a text in the system's 8-bit Windows-1252 text: runs of letters and digits,
// with apostrophes (' and the typographic one) kept inside a word but not at its ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace spell {

struct WordSpan {
    std::size_t offset;
    std::size_t length;
};

// The first word that starts at or after from.
std::optional<WordSpan> NextWord(std::string_view text, std::size_t from);

// True for a word that a spelling check passes over: one that holds a digit ("2024", "3rd").
bool IsSkippedWord(std::string_view word);

}  // namespace spell

// The spell-check control of the plan writer, on hunspell. The host names a standard dictionary
// and a custom word list, hands over a text with CheckText and walks its misspelt words: after
// CheckText and after each ResumeCheck, the result code says whether the check is finished (0 or
// more) or stopped at a misspelt word (-1), which MisspelledWord, WordOffset and the suggestions
// describe. Texts are the system's 8-bit Windows-1252 text.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

class Hunspell;

namespace spell {

// Results of CheckText and ResumeCheck. -3 is left free: the writer uses it for a check that the
// user cancelled.
constexpr win::SHORT kResultComplete = 0;
constexpr win::SHORT kResultMisspelled = -1;
constexpr win::SHORT kResultNoDictionary = -2;  // the standard dictionary cannot be found or loaded
constexpr win::SHORT kResultGoOn = -4;

// What AddToCommonIRList takes to ignore the misspelt word for the rest of the check, and the
// index and value of member 95 that add it to the custom word list.
constexpr win::SHORT kIgnoreForCheck = 5;
constexpr win::SHORT kCustomDictionaryIndex = 512;
constexpr win::SHORT kAddLastWord = 5;

// The standard dictionaries known by name, and the hunspell dictionary each stands for.
inline constexpr std::string_view kBritishDictionary = "british.vtd";
inline constexpr std::string_view kHunspellFolder = "/usr/share/hunspell";

// Raised when the custom word list cannot be written.
class ESpellError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TVSSpell {
  public:
    TVSSpell();
    ~TVSSpell();
    TVSSpell(const TVSSpell&) = delete;
    TVSSpell& operator=(const TVSSpell&) = delete;

    // "british.vtd" is the British English hunspell dictionary (en_GB, looked for in the folders of
    // DICPATH, then in kHunspellFolder); another name leaves the control without a dictionary, and
    // checks then answer kResultNoDictionary. Named with a folder, the file of that name there, when
    // it exists, holds the installation's own words (a word list as custom_dictionary.h has it),
    // which count as correct too. The dictionary is read on a thread of its own from here on, and
    // the first check waits for it only if it is not read yet.
    void SetStandardDictionary(std::string_view name);
    // The custom word list's file (see custom_dictionary.h); its words count as correct. The list is
    // read at the first check.
    void SetCustomDictionary(std::string_view name);

    // Setting it starts a check of the text from its beginning and forgets the ignored words.
    const std::string& CheckText() const { return text_; }
    void SetCheckText(std::string_view text);
    win::SHORT ResultCode() const { return resultCode_; }
    // Goes on after the word last reported; answers the new result code.
    win::SHORT ResumeCheck();

    const std::string& MisspelledWord() const { return misspelledWord_; }
    // The word's offset in the checked text, as changed by ReplaceLastWord.
    win::LONG WordOffset() const { return static_cast<win::LONG>(wordOffset_); }
    win::SHORT SuggestionCount() const;
    // The index-th suggestion, from 1; empty beyond SuggestionCount.
    std::string Suggestion(win::SHORT index) const;

    const std::string& ReplacementWord() const { return replacementWord_; }
    void SetReplacementWord(std::string_view word) { replacementWord_ = word; }
    // 1 puts ReplacementWord in place of the misspelt word in the checked text, so that the check
    // goes on after it and later offsets count it.
    void SetReplaceLastWord(win::SHORT value);
    // kIgnoreForCheck: the misspelt word is passed over for the rest of the check.
    void SetAddToCommonIRList(win::SHORT value);
    // Member 95: with kCustomDictionaryIndex and kAddLastWord, adds the misspelt word to the
    // custom word list and its file (ESpellError when the file cannot be written); other values
    // do nothing.
    void SetMember95(win::SHORT index, win::SHORT value);

    // Fired each time the check stops at a misspelt word.
    std::function<void(TVSSpell& sender)> OnMisspelled;

  private:
    void ReadAhead();
    // Hunspell is used by one thread at a time: every use waits for suggestions being worked out.
    void AwaitSuggestions() const;
    void LoadDictionaries();
    bool IsCorrect(std::string_view word) const;
    win::SHORT CheckFrom(std::size_t from);

    std::string standardDictionary_;
    std::string customDictionary_;
    bool loaded_ = false;  // the dictionaries stand for the names set
    // The standard dictionary being read ahead, without custom words; taken by the first use.
    std::future<std::unique_ptr<Hunspell>> ahead_;
    std::unique_ptr<Hunspell> hunspell_;
    std::vector<std::string> customWords_;
    std::string text_;
    win::SHORT resultCode_ = kResultComplete;
    std::string misspelledWord_;
    std::size_t wordOffset_ = 0;
    std::size_t resumeAt_ = 0;
    std::string replacementWord_;
    std::set<std::string> ignored_;
    mutable std::vector<std::string> suggestions_;
    mutable bool suggestionsKnown_ = false;
    // The misspelt word's suggestions being worked out (in hunspell's UTF-8); destroyed, and so
    // waited for, before the dictionary it uses.
    mutable std::future<std::vector<std::string>> suggesting_;
};

}  // namespace spell

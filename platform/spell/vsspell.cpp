#include "platform/spell/vsspell.h"

#include <sys/stat.h>
#include <hunspell.hxx>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/spell/custom_dictionary.h"
#include "platform/spell/word_scanner.h"
#include "platform/win/codepage.h"
#include "platform/win/paths.h"

namespace spell {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The hunspell dictionaries are UTF-8; the system's words are Windows-1252.
std::string ToDictionary(std::string_view word) {
    return win::AnsiToNativePath(word);
}

// Suggestions that Windows-1252 cannot hold are of no use to the host; they come back without '?'.
bool FromDictionary(const std::string& utf8, std::string& word) {
    word = win::NativeToAnsiPath(utf8);
    return word.find('?') == std::string::npos;
}

// The folders searched for the hunspell files: those of DICPATH, as hunspell's own tools read it,
// then the system's.
std::vector<std::string> DictionaryFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("DICPATH")) {
        const std::string_view list(path);
        std::size_t from = 0;
        while (from <= list.size()) {
            const std::size_t colon = std::min(list.find(':', from), list.size());
            if (colon > from) folders.emplace_back(list.substr(from, colon - from));
            from = colon + 1;
        }
    }
    folders.emplace_back(kHunspellFolder);
    return folders;
}

// The file name of a dictionary named with or without its folder.
std::string_view FileNameOf(std::string_view name) {
    return name.substr(win::FolderOf(name).size());
}

// Hunspell builds and frees character tables that all its dictionaries share, unguarded: two
// checkers reading ahead at once, or one dropping its last dictionary while another reads, must
// take turns.
std::mutex& SharedTables() {
    static std::mutex tables;
    return tables;
}

void Drop(std::unique_ptr<Hunspell> dictionary) {
    const std::lock_guard<std::mutex> turn(SharedTables());
    dictionary.reset();
}

std::unique_ptr<Hunspell> LoadStandard(const std::string& name) {
    if (win::CompareNoCase(FileNameOf(name), kBritishDictionary) != 0) return nullptr;
    for (const std::string& folder : DictionaryFolders()) {
        const std::string base = folder + "/en_GB";
        if (IsRegularFile(base + ".aff") && IsRegularFile(base + ".dic")) {
            const std::lock_guard<std::mutex> turn(SharedTables());
            return std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
        }
    }
    return nullptr;
}

}  // namespace

TVSSpell::TVSSpell() = default;

// A dictionary still being read is waited for: its thread uses nothing of this object.
TVSSpell::~TVSSpell() {
    AwaitSuggestions();
    if (ahead_.valid()) Drop(ahead_.get());
    Drop(std::move(hunspell_));
}

// Reading the British dictionary takes longer than the writer's whole start-up: it is read on a
// thread of its own while the program starts and the user reads, so that the first check finds it
// read.
void TVSSpell::SetStandardDictionary(std::string_view name) {
    standardDictionary_ = name;
    ReadAhead();
}

// The standard dictionary being read ahead has no custom words yet; one that was used has.
void TVSSpell::SetCustomDictionary(std::string_view name) {
    customDictionary_ = name;
    loaded_ = false;
    if (!ahead_.valid()) ReadAhead();
}

void TVSSpell::ReadAhead() {
    loaded_ = false;
    if (ahead_.valid()) Drop(ahead_.get());
    ahead_ = std::async(std::launch::async, [name = standardDictionary_] { return LoadStandard(name); });
}

void TVSSpell::AwaitSuggestions() const {
    if (suggesting_.valid()) suggesting_.wait();
}

// Builds the dictionary afresh, so that words of a custom list set before stay out of it.
void TVSSpell::LoadDictionaries() {
    if (loaded_) return;
    loaded_ = true;
    if (!ahead_.valid()) ReadAhead();
    AwaitSuggestions();
    Drop(std::exchange(hunspell_, ahead_.get()));
    customWords_.clear();
    if (!customDictionary_.empty()) customWords_ = ReadCustomWords(CustomDictionaryPath(customDictionary_));
    if (!hunspell_) return;
    // The installation's own words, when it keeps a file under the dictionary's name.
    if (!win::IsBareFileName(standardDictionary_)) {
        for (const std::string& word : ReadCustomWords(win::ResolvePath(standardDictionary_)))
            hunspell_->add(ToDictionary(word));
    }
    for (const std::string& word : customWords_) hunspell_->add(ToDictionary(word));
}

bool TVSSpell::IsCorrect(std::string_view word) const {
    if (IsSkippedWord(word) || ignored_.contains(std::string(word))) return true;
    return hunspell_->spell(ToDictionary(word));
}

win::SHORT TVSSpell::CheckFrom(std::size_t from) {
    LoadDictionaries();
    if (!hunspell_) return resultCode_ = kResultNoDictionary;
    AwaitSuggestions();
    while (const std::optional<WordSpan> span = NextWord(text_, from)) {
        const std::string_view word(text_.data() + span->offset, span->length);
        from = span->offset + span->length;
        if (IsCorrect(word)) continue;
        misspelledWord_ = word;
        wordOffset_ = span->offset;
        resumeAt_ = from;
        // A word's suggestions take as long as a check of thousands of words: they are worked out on
        // a thread of their own while the host shows the word, and asked for after that.
        suggestionsKnown_ = false;
        suggesting_ = std::async(
            std::launch::async,
            [dictionary = hunspell_.get(), utf8 = ToDictionary(word)] { return dictionary->suggest(utf8); });
        resultCode_ = kResultMisspelled;
        if (OnMisspelled) OnMisspelled(*this);
        return kResultMisspelled;
    }
    return resultCode_ = kResultComplete;
}

void TVSSpell::SetCheckText(std::string_view text) {
    text_ = text;
    ignored_.clear();
    misspelledWord_.clear();
    wordOffset_ = 0;
    CheckFrom(0);
}

win::SHORT TVSSpell::ResumeCheck() {
    if (resultCode_ != kResultMisspelled) return resultCode_;
    return CheckFrom(resumeAt_);
}

win::SHORT TVSSpell::SuggestionCount() const {
    if (resultCode_ != kResultMisspelled || !hunspell_) return 0;
    if (!suggestionsKnown_) {
        suggestions_.clear();
        std::string word;
        for (const std::string& utf8 : suggesting_.get()) {
            if (FromDictionary(utf8, word)) suggestions_.push_back(word);
        }
        suggestionsKnown_ = true;
    }
    return static_cast<win::SHORT>(
        std::min<std::size_t>(suggestions_.size(), std::numeric_limits<win::SHORT>::max()));
}

std::string TVSSpell::Suggestion(win::SHORT index) const {
    if (index < 1 || index > SuggestionCount()) return {};
    return suggestions_[index - 1];
}

void TVSSpell::SetReplaceLastWord(win::SHORT value) {
    if (value != 1 || resultCode_ != kResultMisspelled) return;
    text_.replace(wordOffset_, misspelledWord_.size(), replacementWord_);
    resumeAt_ = wordOffset_ + replacementWord_.size();
}

void TVSSpell::SetAddToCommonIRList(win::SHORT value) {
    if (value == kIgnoreForCheck && resultCode_ == kResultMisspelled) ignored_.insert(misspelledWord_);
}

void TVSSpell::SetMember95(win::SHORT index, win::SHORT value) {
    if (index != kCustomDictionaryIndex || value != kAddLastWord || resultCode_ != kResultMisspelled) return;
    // The host may have named another list since the check: the word joins that list's words.
    LoadDictionaries();
    AwaitSuggestions();
    if (std::find(customWords_.begin(), customWords_.end(), misspelledWord_) == customWords_.end()) {
        customWords_.push_back(misspelledWord_);
        if (!customDictionary_.empty()) {
            const std::string path = CustomDictionaryPath(customDictionary_);
            if (!WriteCustomWords(path, customWords_)) {
                customWords_.pop_back();
                throw ESpellError("Cannot write the custom dictionary " + win::NativeToAnsiPath(path));
            }
        }
    }
    if (hunspell_) hunspell_->add(ToDictionary(misspelledWord_));
}

}  // namespace spell

/*
 * Keeps a settings file as its lines, each with its own ending, so edits rewrite only the lines
 * they touch and comments, blank lines and endings survive. Lookups re-parse lines with Parse and
 * match names through CompareNoCase; FindSection takes the first header of a name, its range
 * running to the next header. Edits change lines_ in memory, and Save replaces the file through a
 * temporary and a rename. UpdateIniFile ties these into load, change, and save only when the text
 * differs.
 */
#include "platform/win/ini_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/win/codepage.h"

namespace win {

namespace {

enum class LineKind { Other, Section, Entry };

// The views point into the parsed string and are valid only while it is unchanged.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value;
};

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A section header is "[name]" (a missing "]" ends the name at the line's end); a comment starts
// with ";"; any other non-blank line is an entry, "key=value", or a key alone.
ParsedLine Parse(std::string_view text) {
    // Examples: "[ Fonts ]" and "[Fonts" are section Fonts; "Size = 12" is key Size with value 12;
    // "Flag" is key Flag with an empty value; a blank line or one starting with ; is Other.
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() == ';') return {};
    if (line.front() == '[') {
        const std::string_view inside = line.substr(1);
        return {LineKind::Section, Trim(inside.substr(0, inside.find(']'))), {}};
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {LineKind::Entry, line, {}};
    return {LineKind::Entry, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value) {
    // Only a matching pair is stripped: 'a b' gives a b, while a lone quote or a mismatched pair
    // stays as written.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

bool SameName(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Loops over partial writes and retries a call cut short by a signal; a write of nothing counts as
// failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool IniText::Load(const std::string& nativePath) {
    // Cleared first, so a failed load leaves no lines; CRLF is the ending of new lines until the
    // file shows its own.
    lines_.clear();
    newline_ = "\r\n";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(nativePath.c_str(), "rb"));
    // A file that does not exist loads as empty and true, so a write can create it; any other open
    // failure is false.
    if (!file) return errno == ENOENT;
    std::string content;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) content.append(chunk, n);
    if (std::ferror(file.get())) return false;

    bool newlineSeen = false;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a break keeps an empty ending, so Save gives back the bytes
            // read; a file ending in a break adds no empty line.
            lines_.push_back({content.substr(start), ""});
            break;
        }
        const bool crlf = end > start && content[end - 1] == '\r';
        const std::size_t textEnd = crlf ? end - 1 : end;
        lines_.push_back({content.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
        // New lines take the ending of the file's first line break, CRLF or LF alone.
        if (!newlineSeen) newline_ = lines_.back().ending;
        newlineSeen = true;
        start = end + 1;
    }
    return true;
}

bool IniText::Save(const std::string& nativePath) const {
    std::string content;
    for (const Line& line : lines_) content += line.text + line.ending;

    // Keep a link pointing at the file: replace its target, not the link.
    std::string target = nativePath;
    // realpath fails for a file not yet made, and the path is then used as given.
    if (char* real = realpath(nativePath.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // The temporary sits beside the target, so the rename stays within one file system and
    // replaces the file in one step: readers see the old text or the new.
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    struct stat old;
    // An existing file keeps its permission bits; a new one gets 0644.
    const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        // Any failure removes the temporary and leaves the old file untouched.
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<IniText::Range> IniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine header = Parse(lines_[i].text);
        if (header.kind != LineKind::Section || !SameName(header.name, Trim(section))) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && Parse(lines_[end].text).kind != LineKind::Section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const ParsedLine entry = Parse(lines_[i].text);
        // The first matching key wins when a section repeats a key.
        if (entry.kind == LineKind::Entry && SameName(entry.name, Trim(key))) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    return std::string(Unquote(Parse(lines_[*line].text).value));
}

std::vector<std::string> IniText::SectionNames() const {
    std::vector<std::string> names;
    // Each name once, its first spelling: looked up by its lower-case form, not against every name
    // before it, so a file of many sections lists in time to its length.
    std::unordered_set<std::string> seen;
    for (const Line& line : lines_) {
        const ParsedLine header = Parse(line.text);
        if (header.kind != LineKind::Section) continue;
        std::string folded(header.name);
        for (char& c : folded) c = ToLowerByte(c);
        if (seen.insert(std::move(folded)).second) names.emplace_back(header.name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> IniText::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    const auto range = FindSection(section);
    if (!range) return entries;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const ParsedLine entry = Parse(lines_[i].text);
        if (entry.kind == LineKind::Entry) entries.emplace_back(entry.name, Unquote(entry.value));
    }
    return entries;
}

std::vector<std::string> IniText::KeyNames(std::string_view section) const {
    std::vector<std::string> keys;
    for (auto& entry : Entries(section)) keys.push_back(std::move(entry.first));
    return keys;
}

bool IniText::HasSection(std::string_view section) const {
    return FindSection(section).has_value();
}

void IniText::InsertLine(std::size_t at, std::string text) {
    // The line before the new one needs a line end of its own.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newline_});
}

namespace {

bool ValidSection(std::string_view section) {
    // A ] would end the name early when the header is read back, and a line break would split it.
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool ValidEntry(std::string_view key, std::string_view value) {
    const std::string_view name = Trim(key);
    // Each rule keeps the written line parsing back as this entry: = in the key would move the
    // split, and a name starting with ; or [ would read as a comment or a header.
    return !HasLineBreak(key) && key.find('=') == std::string_view::npos && !name.empty() &&
           name.front() != ';' && name.front() != '[' && !HasLineBreak(value);
}

std::string Folded(std::string_view name) {
    std::string folded(Trim(name));
    for (char& c : folded) c = ToLowerByte(c);
    return folded;
}

}  // namespace

bool IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view name = Trim(key);
    if (!ValidSection(section) || !ValidEntry(key, value)) return false;

    auto range = FindSection(section);
    if (!range) {
        // A missing section is added at the file's end; its range is then the header alone.
        InsertLine(lines_.size(), "[" + std::string(section) + "]");
        range = Range{lines_.size() - 1, lines_.size()};
    }
    if (const auto line = FindKey(*range, key)) {
        // The key keeps its spelling in the file: setting width to 5 over "Width=3" gives
        // "Width=5".
        lines_[*line].text = std::string(Parse(lines_[*line].text).name) + "=" + std::string(value);
        return true;
    }
    // New keys go after the section's last entry, so comments or blank lines closing the section
    // stay after it; with no entry, right after the header.
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (Parse(lines_[i].text).kind == LineKind::Entry) after = i;
    }
    InsertLine(after + 1, std::string(name) + "=" + std::string(value));
    return true;
}

bool IniText::SetValues(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
    // Every entry is checked before any line changes, so a refused call leaves the text as it was;
    // no entries answers true and adds no section.
    if (!ValidSection(section)) return false;
    for (const auto& [key, value] : entries)
        if (!ValidEntry(key, value)) return false;
    if (entries.empty()) return true;
    auto range = FindSection(section);
    if (!range) {
        InsertLine(lines_.size(), "[" + std::string(section) + "]");
        range = Range{lines_.size() - 1, lines_.size()};
    }
    // Where each key of the section stands: a line of the file, or one of the lines to be added
    // after the section's last entry (numbered from lines_.size()).
    std::unordered_map<std::string, std::size_t> at;
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const ParsedLine entry = Parse(lines_[i].text);
        if (entry.kind != LineKind::Entry) continue;
        after = i;
        // emplace keeps the first line of a repeated key, the one FindKey and Value use.
        at.emplace(Folded(entry.name), i);
    }
    std::vector<std::string> added;
    for (const auto& [key, value] : entries) {
        // Example: with 10 lines and entries a, b, a not in the file, a takes slot 10 and b 11,
        // and the second a rewrites added[0] instead of adding a line.
        const auto [place, isNew] = at.emplace(Folded(key), lines_.size() + added.size());
        if (isNew) {
            added.push_back(std::string(Trim(key)) + "=" + value);
            continue;
        }
        std::string& text =
            place->second < lines_.size() ? lines_[place->second].text : added[place->second - lines_.size()];
        text = std::string(Parse(text).name) + "=" + value;
    }
    if (added.empty()) return true;
    // All added lines go in with one insert after the last entry, which first gets a line end if
    // it was the file's unterminated last line.
    if (lines_[after].ending.empty()) lines_[after].ending = newline_;
    std::vector<Line> inserted;
    inserted.reserve(added.size());
    for (std::string& text : added) inserted.push_back(Line{std::move(text), newline_});
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1),
                  std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
    return true;
}

bool IniText::DeleteKey(std::string_view section, std::string_view key) {
    const auto range = FindSection(section);
    if (!range) return false;
    const auto line = FindKey(*range, key);
    if (!line) return false;
    // Only the first matching key of the first matching section goes.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
    return true;
}

bool IniText::DeleteSection(std::string_view section) {
    // One pass over the lines: a file of thousands of sections of the name loses them all at once,
    // not one search and one shift of the rest per section.
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    // Lines before the first header are never inside and are kept; each section of the name goes,
    // from its header to the next header.
    bool inside = false;
    for (Line& line : lines_) {
        const ParsedLine parsed = Parse(line.text);
        if (parsed.kind == LineKind::Section) inside = SameName(parsed.name, Trim(section));
        if (!inside) kept.push_back(std::move(line));
    }
    const bool removed = kept.size() != lines_.size();
    lines_ = std::move(kept);
    return removed;
}

bool UpdateIniFile(const std::string& nativePath, const std::function<IniChange(IniText&)>& change) {
    IniText text;
    // A load failure writes nothing and answers false.
    if (!text.Load(nativePath)) return false;
    const IniText before = text;
    switch (change(text)) {
        case IniChange::Refused:
            return false;
        case IniChange::Unchanged:
            return true;
        case IniChange::Changed:
            break;
    }
    // A Changed result whose text equals the copy answers true without a write; otherwise the
    // answer is Save's.
    return text == before || text.Save(nativePath);
}

}  // namespace win

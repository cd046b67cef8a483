#include "platform/win/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/win/codepage.h"

namespace win {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence of one to three bytes (Windows-1252 holds nothing beyond the BMP).
// Answers the number of bytes used, or 0 when the bytes at `at` are not such a sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char16_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    const std::size_t length = lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    char32_t c = lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if ((length == 3 && c < 0x800) || (c >= 0xD800 && c < 0xE000)) return 0;
    out = static_cast<char16_t>(c);
    return length;
}

bool Exists(const std::string& nativePath) {
    struct stat info;
    return lstat(nativePath.empty() ? "." : nativePath.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `component` without regard to case; the first in name
// order when several do, so the choice does not depend on the order the folder lists them in.
// `ansi` tells whether the component is the system's 8-bit text or UTF-8 like the native names.
std::optional<std::string> FindNoCase(const std::string& folder, std::string_view component, bool ansi) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    std::vector<std::string> matches;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (CompareNoCase(ansi ? NativeToAnsiPath(name) : name, component) == 0)
            matches.push_back(std::move(name));
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsPathSeparator(path[i])) continue;
        if (i > start) parts.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

}  // namespace

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsBareFileName(std::string_view windowsPath) {
    return std::none_of(windowsPath.begin(), windowsPath.end(), IsPathSeparator);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    while (!name.empty() && IsPathSeparator(name.front())) name.remove_prefix(1);
    if (!joined.empty() && !IsPathSeparator(joined.back())) joined += '/';
    joined += name;
    return joined;
}

std::string_view FolderOf(std::string_view path) {
    const auto last = std::find_if(path.rbegin(), path.rend(), IsPathSeparator);
    return path.substr(0, static_cast<std::size_t>(path.rend() - last));
}

std::string AnsiToNativePath(std::string_view ansiPath) {
    std::string native;
    native.reserve(ansiPath.size());
    for (const char16_t c : AnsiToWide(ansiPath)) AppendUtf8(native, c);
    return native;
}

std::string NativeToAnsiPath(std::string_view nativePath) {
    std::u16string wide;
    wide.reserve(nativePath.size());
    for (std::size_t at = 0; at < nativePath.size();) {
        char16_t c = 0;
        const std::size_t used = DecodeUtf8(nativePath, at, c);
        if (used == 0) {
            // Not UTF-8: the byte stands for itself.
            wide += AnsiToWide(nativePath.substr(at, 1));
            ++at;
        } else {
            wide += c;
            at += used;
        }
    }
    return WideToAnsi(wide);
}

namespace {

// A folder asked for with a closing separator keeps it.
std::string KeepClosingSeparator(std::string resolved, std::string_view windowsRelative) {
    if (!windowsRelative.empty() && IsPathSeparator(windowsRelative.back()) && !resolved.empty() &&
        resolved.back() != '/')
        resolved += '/';
    return resolved;
}

std::string ResolveIn(std::string_view nativeFolder, std::string_view windowsRelative, bool ansi) {
    std::string current(nativeFolder);
    // A path that exists as spelled needs no search, and one look instead of one per component.
    for (const std::string_view component : Components(windowsRelative))
        current = JoinPath(current, ansi ? AnsiToNativePath(component) : std::string(component));
    if (Exists(current)) return KeepClosingSeparator(std::move(current), windowsRelative);
    current = std::string(nativeFolder);
    bool found = true;
    for (const std::string_view component : Components(windowsRelative)) {
        const std::string native =
            JoinPath(current, ansi ? AnsiToNativePath(component) : std::string(component));
        if (!found || Exists(native)) {
            current = native;
            continue;
        }
        // A name stored in some other encoding may still match byte for byte.
        const std::string raw = JoinPath(current, component);
        if (Exists(raw)) {
            current = raw;
        } else if (const auto match = FindNoCase(current, component, ansi)) {
            current = JoinPath(current, *match);
        } else {
            current = native;
            found = false;
        }
    }
    return KeepClosingSeparator(std::move(current), windowsRelative);
}

std::string Resolve(std::string_view path, bool ansi) {
    return ResolveIn(!path.empty() && IsPathSeparator(path.front()) ? "/" : "", path, ansi);
}

}  // namespace

std::string ResolvePathIn(std::string_view nativeFolder, std::string_view windowsRelative) {
    return ResolveIn(nativeFolder, windowsRelative, true);
}

std::string ResolvePath(std::string_view windowsPath) {
    return Resolve(windowsPath, true);
}

std::string ResolveUtf8Path(std::string_view utf8Path) {
    return Resolve(utf8Path, false);
}

std::string PathForMessage(std::string_view windowsPath) {
    return NativeToAnsiPath(ResolvePath(windowsPath));
}

std::string NativeAppDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return program.parent_path().string() + "/";
}

std::string AppDir() {
    return NativeToAnsiPath(NativeAppDir());
}

}  // namespace win

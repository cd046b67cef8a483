/*
 * Finds the file behind a custom word list, then reads and writes its words as raw bytes, so
 * Windows-1252 text passes through unconverted. Reading splits the text at each '\n' and trims the
 * line, and writing rebuilds the whole file from the list, with "\r\n" after every word.
 */
#include "platform/spell/custom_dictionary.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <fstream>
#include <iterator>

#include "platform/win/paths.h"
#include "platform/win/windows_dir.h"

namespace spell {

std::string CustomDictionaryPath(std::string_view name) {
    // A bare name such as "custom.dic" resolves inside the Windows directory; any name that has a
    // folder resolves as given.
    if (win::IsBareFileName(name)) return win::ResolvePathIn(win::WindowsDir(), name);
    return win::ResolvePath(name);
}

std::vector<std::string> ReadCustomWords(const std::string& nativePath) {
    // A missing or unreadable file reads as no bytes, so the list comes back with no words.
    std::ifstream in(nativePath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // A trailing '\r' goes with the blanks, so "\r\n" and "\n" line ends read alike; lines
        // left blank are skipped below.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty()) words.emplace_back(line);
        start = end + 1;
    }
    return words;
}

bool WriteCustomWords(const std::string& nativePath, const std::vector<std::string>& words) {
    QByteArray text;
    for (const std::string& word : words)
        text.append(word.data(), static_cast<qsizetype>(word.size())).append("\r\n");
    QSaveFile file(QString::fromStdString(nativePath));
    // QSaveFile writes to a separate file and commit puts it in place; after a short write commit
    // is never called and the old file stays.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace spell

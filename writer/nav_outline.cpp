/*
 * Splits the navigator file's bytes into outline items, taking each item's count of leading tabs
 * and blanks as its depth.
 */
#include "writer/nav_outline.h"

#include <stdexcept>

namespace writer {

std::vector<OutlineLine> ReadOutline(const QByteArray& bytes) {
    std::vector<OutlineLine> lines;
    // Bytes after the first Ctrl+Z are ignored.
    const qsizetype end = bytes.indexOf('\x1a');
    for (QByteArray line : bytes.left(end < 0 ? bytes.size() : end).split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        int level = 0;
        while (level < line.size() && (line[level] == '\t' || line[level] == ' ')) ++level;
        // A line of only tabs and blanks is skipped.
        if (level == line.size()) continue;
        // The first item must be at level 0; after a level-1 item, level 2 is taken and level 3
        // throws.
        const int deepest = lines.empty() ? 0 : lines.back().level + 1;
        if (level > deepest) throw std::runtime_error("navigator item too deep");
        lines.push_back({level, QString::fromLatin1(line.mid(level))});
    }
    return lines;
}

}  // namespace writer

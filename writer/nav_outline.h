// The navigator file's outline: one item a line, each leading tab or blank one level deeper.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace writer {

struct OutlineLine {
    int level;
    QString text;
};

// The lines before a Ctrl+Z; blank lines are skipped. Throws std::runtime_error for an item more
// than one level deeper than the one before it.
std::vector<OutlineLine> ReadOutline(const QByteArray& bytes);

}  // namespace writer

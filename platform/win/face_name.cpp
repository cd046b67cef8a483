/*
 * Answers a face name as the font list spells it, or else lowercased with each word's first letter
 * capitalised.
 */
#include "platform/win/face_name.h"

namespace win {

QString ListedFaceName(const QString& face, const QStringList& families) {
    // The first family matching without regard to case wins, in the list's own spelling.
    for (const QString& family : families)
        if (family.compare(face, Qt::CaseInsensitive) == 0) return family;
    QString name = face.toLower();
    for (qsizetype at = 0; at < name.size(); ++at)
        if (at == 0 || name[at - 1] == QLatin1Char(' ')) name[at] = name[at].toUpper();
    return name;
}

}  // namespace win

/*
 * Collects every table entry whose name matches into one icon, one pixmap per size, so a name
 * stored at 16 and 32 gives a two-size icon.
 */
#include "writer/tool_pictures.h"

#include <QImage>
#include <QPixmap>
#include <cstring>

namespace writer {

QIcon ToolPicture(const char* name) {
    QIcon picture;
    for (int index = 0; index < kToolPictureBitsCount; ++index) {
        const ToolPictureBits& bits = kToolPictureBits[index];
        if (std::strcmp(bits.name, name) != 0) continue;
        // Each row is size words of four bytes, so a 16-pixel picture has 64-byte rows.
        const QImage image(reinterpret_cast<const uchar*>(bits.pixels), bits.size, bits.size,
                           bits.size * static_cast<int>(sizeof *bits.pixels), QImage::Format_ARGB32);
        picture.addPixmap(QPixmap::fromImage(image));
    }
    return picture;
}

}  // namespace writer

#include "writer/tool_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace writer {
namespace {

// The built-in pixels are those Qt reads from the shipped picture files, word for word.
TEST(ToolPictures, AreThePixelsOfTheirPictureFiles) {
    ASSERT_GT(kToolPictureBitsCount, 0);
    for (int index = 0; index < kToolPictureBitsCount; ++index) {
        const ToolPictureBits& bits = kToolPictureBits[index];
        const QString file = QString(WRITER_ICONS "%1/%2.png").arg(bits.size).arg(QLatin1String(bits.name));
        const QImage read = QImage(file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(read.size(), QSize(bits.size, bits.size)) << file.toStdString();
        for (int y = 0; y < bits.size; ++y)
            for (int x = 0; x < bits.size; ++x)
                ASSERT_EQ(read.pixel(x, y), bits.pixels[y * bits.size + x])
                    << file.toStdString() << " " << x << "," << y;
    }
}

TEST(ToolPictures, ComeAtBothSizesAndNotForUnknownNames) {
    const QIcon open = ToolPicture("document-open");
    EXPECT_EQ(open.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // Shown as the picture file would show, in every state.
    const QIcon file(WRITER_ICONS "16/document-open.png");
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        EXPECT_EQ(open.pixmap(QSize(16, 16), mode).toImage(), file.pixmap(QSize(16, 16), mode).toImage());
    EXPECT_TRUE(ToolPicture("tools-check-spelling").isNull());
}

}  // namespace
}  // namespace writer

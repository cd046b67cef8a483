/*
 * Tests the clipboard layer against the desktop clipboard reached through QApplication: formats
 * registered by name, text and RTF written between OpenClipboard and CloseClipboard, and data read
 * back both from what this code set and from what another program set. Block and Read move bytes
 * into and out of movable global memory blocks.
 */
#include "platform/win/clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "platform/win/global_memory.h"

namespace win {
namespace {

HGLOBAL Block(const char* bytes, SIZE_T size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

std::string Read(HGLOBAL block) {
    if (!block) return "<none>";
    const auto* data = static_cast<const char*>(GlobalLock(block));
    std::string bytes(data, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

TEST(Clipboard, RegisteredFormatsKeepTheirNumberAndName) {
    const UINT rtf = RegisterClipboardFormat("Rich Text Format");
    EXPECT_GE(rtf, 0xC000u);
    // Names match without regard to case, so the lower-case spelling returns the same number; an
    // empty name returns 0.
    EXPECT_EQ(RegisterClipboardFormat("rich text format"), rtf);
    EXPECT_NE(RegisterClipboardFormat("Kelvor Tags"), rtf);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(ClipboardMimeType(rtf), "text/rtf");
}

TEST(Clipboard, TextAndRtfGoToTheDesktopAndComeBack) {
    const UINT rtf = RegisterClipboardFormat("Rich Text Format");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // one at a time
    // Nothing is set before the clipboard is emptied.
    EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x", 2)), nullptr);
    ASSERT_TRUE(EmptyClipboard());
    // The 9-byte block holds text, a terminating NUL and trailing bytes; only the part before the
    // NUL reaches the desktop, and reading it back gives those 5 bytes including the NUL.
    EXPECT_NE(SetClipboardData(CF_TEXT, Block("Caf\xe9\0junk", 9)), nullptr);
    EXPECT_NE(SetClipboardData(rtf, Block("{\\rtf1 Caf\\'e9}", 15)), nullptr);
    ASSERT_TRUE(CloseClipboard());

    const QMimeData* desktop = QApplication::clipboard()->mimeData();
    EXPECT_EQ(desktop->text(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(desktop->data("text/rtf"), QByteArray("{\\rtf1 Caf\\'e9}"));

    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), std::string("Caf\xe9\0", 5));
    EXPECT_EQ(Read(GetClipboardData(rtf)), "{\\rtf1 Caf\\'e9}");
    EXPECT_EQ(GetClipboardData(RegisterClipboardFormat("Kelvor Tags")), nullptr);
    CloseClipboard();

    // Text that another program put there reads as Windows-1252; what that cannot hold is '?'.
    QApplication::clipboard()->setText(QString::fromUtf8("\u20ac 5 \u4e2d"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(rtf));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), std::string("\x80 5 ?\0", 6));
    CloseClipboard();
}

}  // namespace
}  // namespace win

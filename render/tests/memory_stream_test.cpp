// The memory stream over a global memory block, and the string stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/global_memory.h"
#include "render/memory_stream.h"
#include "render/string_stream.h"
#include "render/tests/stream_host.h"

namespace streamtest {
namespace {

// Fixture for REAL2_RYXSTREAM over a movable global block. Read hands the stream a block holding
// the text, reads it in chunks, checks the block still holds the same text, then frees it.
class MemoryStream : public StreamTest {
  protected:
    // A block holding the text and its NUL, as the clipboard hands it over.
    static win::HGLOBAL BlockOf(const std::string& text) {
        // The size is text.size() + 1 so the terminating NUL is copied too. TextOf, and the
        // readers in these tests, find the end of the text by that NUL.
        win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(win::GlobalLock(block), text.c_str(), text.size() + 1);
        win::GlobalUnlock(block);
        return block;
    }
    // Answers the block's text up to its first NUL and unlocks the block before returning.
    static std::string TextOf(win::HGLOBAL block) {
        std::string text(static_cast<const char*>(win::GlobalLock(block)));
        win::GlobalUnlock(block);
        return text;
    }
    // plainText goes straight to SetTxtFormat. The tests below pass 0 for RTF input and 1 for
    // plain text.
    std::vector<std::string> Read(const std::string& text, int plainText) {
        win::HGLOBAL block = BlockOf(text);
        std::vector<std::string> chunks;
        {
            // The stream lives in its own scope so its destructor runs before TextOf checks the
            // block and GlobalFree releases it.
            REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), window, block, -1);
            stream.SetTxtFormat(plainText);
            chunks = ReadChunks(stream);
        }
        EXPECT_EQ(TextOf(block), text);  // reading leaves the caller's block as it was
        win::GlobalFree(block);
        return chunks;
    }
};

TEST_F(MemoryStream, WriteStopsExactlyAtTheLimitWithoutError) {
    const std::string text = SampleRtf(40000);
    // Each length is written, then "more" is added, under a 32,000-byte limit. At 31,999 only "m"
    // of "more" fits; at 32,000 and 40,000 nothing more fits. No case may set an error.
    for (std::size_t written : {std::size_t{31999}, std::size_t{32000}, std::size_t{40000}}) {
        win::HGLOBAL block = nullptr;
        {
            REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), window, nullptr, 32000);
            // noLineBreaks = 1 keeps CRLFs out of the output, so the expected text is a plain
            // prefix of the input.
            stream.noLineBreaks = 1;
            EXPECT_EQ(stream.Put(text.c_str(), static_cast<long>(written)), 0);
            EXPECT_EQ(stream.Flush(), 0);
            EXPECT_EQ(stream.Put("more", -1), 0);
            EXPECT_EQ(stream.Flush(), 0);
            EXPECT_EQ(stream.error, kStreamOk);
            // The handle is taken before the stream is destroyed; from here the test owns it and
            // frees it.
            block = stream.block.handle;
        }
        // For 31,999 this is the first 31,999 bytes plus "m". The block's size must be this length
        // plus one for the NUL.
        const std::string expected = (text.substr(0, written) + "more").substr(0, 32000);
        EXPECT_EQ(TextOf(block), expected) << written;
        EXPECT_EQ(win::GlobalSize(block), expected.size() + 1) << written;
        win::GlobalFree(block);
    }
}

TEST_F(MemoryStream, BlockThatCannotGrowFailsTheWrite) {
    REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), window, nullptr, -1);
    ASSERT_EQ(stream.RYXput(std::string("kept").data(), -1), 0);
    // Past the largest block there is no memory to be had: the block cannot grow.
    char text[] = "x";
    // 0x7FFFFFFF bytes cannot be had, so RYXput answers 1 and shows one message box. The "kept"
    // text already in the block must survive.
    EXPECT_EQ(stream.RYXput(text, 0x7FFFFFFF), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"\r\nNo Memory available!"});
    EXPECT_EQ(TextOf(stream.block.handle), "kept");
    win::GlobalFree(stream.block.handle);
}

TEST_F(MemoryStream, UnlimitedWriteKeepsEverythingWithLineBreaks) {
    win::HGLOBAL block = nullptr;
    {
        REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), window, nullptr, -1);
        stream.Put(std::string(200, 'a').c_str(), -1);
        stream.Put(std::string(100, 'b').c_str(), -1);
        stream.Flush();
        block = stream.block.handle;
    }
    // With no limit and line breaks on, a CRLF goes between the 200-byte and 100-byte pieces.
    EXPECT_EQ(TextOf(block), std::string(200, 'a') + "\r\n" + std::string(100, 'b'));
    win::GlobalFree(block);
}

TEST_F(MemoryStream, RtfChunksEndAtTokenBoundariesOfAtMostTenKilobytes) {
    // "\*" and its word, an escape and a hex run placed across the 10,240-byte mark.
    const std::string tokens[] = {"\\*\\RYXcomment", "\\\\", "\\RYXht77"};
    for (const std::string& token : tokens) {
        // start runs from kMemoryChunk - token.size() to kMemoryChunk, so the token begins at
        // every offset that makes it straddle the chunk mark. For the 13-byte "\*\RYXcomment" that
        // is 14 starts.
        for (std::size_t start = kMemoryChunk - token.size(); start <= kMemoryChunk; ++start) {
            const std::string text = SampleRtf(start) + token + SampleRtf(12000);
            const std::vector<std::string> chunks = Read(text, 0);
            EXPECT_EQ(Join(chunks), text);
            // A chunk may end before kMemoryChunk so it does not split a token, but it never goes
            // past that mark.
            EXPECT_LE(chunks[0].size(), kMemoryChunk);
            // Some chunk holds the token whole, so no cut fell inside it.
            EXPECT_TRUE(std::any_of(chunks.begin(), chunks.end(),
                                    [&](const std::string& c) { return c.find(token) != std::string::npos; }))
                << token << " at " << start;
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MemoryStream, PlainTextIsCutSilentlyAtTenKilobytes) {
    const std::string text(25000, 'p');
    // 25,000 plain bytes come back as 10,240, 10,240 and 4,520, with no message box.
    const std::vector<std::string> chunks = Read(text, 1);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].size(), kMemoryChunk);
    EXPECT_EQ(Join(chunks), text);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MemoryStream, MegabyteWithoutSpacesOrBackslashesReadsBackWhole) {
    std::string text;
    while (text.size() < 1 << 20) text += "Kelvor_planning_text_";
    EXPECT_EQ(Join(Read(text, 0)), text);
    // Such input is read back whole but shows exactly one message box.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MemoryStream, ReadingStopsAtTheBlocksNul) {
    // The block is 30,000 zeroed bytes holding only 10 bytes of text, so the first NUL follows
    // "short text" at offset 10.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, 30000);
    std::memcpy(win::GlobalLock(block), "short text", 10);
    win::GlobalUnlock(block);
    {
        REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), window, block, -1);
        EXPECT_EQ(Join(ReadChunks(stream)), "short text");
        // Once the text is read up to the NUL, GetChar answers 0.
        EXPECT_EQ(stream.GetChar(), 0);
    }
    win::GlobalFree(block);
}

TEST(StringStream, GivesItsTextOnceAndTheRestAfterAnObject) {
    std::string text = "{\\object abc} rest";
    REAL1_RYXSTREAM stream(nullptr, nullptr, text.c_str());
    // The stream keeps its own copy of the text, so changing the caller's string does not change
    // what Get answers.
    text[0] = 'X';  // the stream keeps a copy
    int error = -1;
    char* chunk = stream.Get(&error);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_STREQ(chunk, "{\\object abc} rest");
    // Offset 9 of "{\object abc} rest" is the 'a'.
    stream.SetReadPos(chunk, 9);
    EXPECT_EQ(stream.GetChar(), 'a');
    EXPECT_EQ(stream.GetChar(), 'b');
    // After two GetChar calls, Get answers the text from the read position onward, not the whole
    // text again; the next Get answers nullptr.
    EXPECT_STREQ(stream.Get(&error), "c} rest");
    EXPECT_EQ(stream.Get(&error), nullptr);
    // The string stream accepts writes without error and drops them, and Spare answers 0.
    EXPECT_EQ(stream.RYXput(text.data(), -1), 0);
    EXPECT_EQ(stream.Put("ignored", -1), 0);
    EXPECT_EQ(stream.Spare(), 0);
}

TEST(StringStream, ReadPositionStaysInsideTheText) {
    REAL1_RYXSTREAM stream(nullptr, nullptr, "abc");
    int error = 0;
    char* chunk = stream.Get(&error);
    // SetReadPos clamps its offset to the text: 50 becomes 3, the length of "abc", where GetChar
    // answers 0. -7 becomes 0.
    EXPECT_EQ(stream.SetReadPos(chunk, 50), 3);
    EXPECT_EQ(stream.GetChar(), 0);
    EXPECT_EQ(stream.SetReadPos(chunk, -7), 0);
    EXPECT_EQ(stream.GetChar(), 'a');
}

}  // namespace
}  // namespace streamtest

// Buffered output: line breaks, flushing at 30,000 bytes, formatted writes and oversized pieces,
// through a file stream that hands its pieces to RYXPut.
#include <gtest/gtest.h>

#include <string>

#include "render/file_stream.h"
#include "render/tests/stream_host.h"

namespace streamtest {
namespace {

// Fixture that writes through REAL4_RYXSTREAM with -3 and no file, so each flushed piece reaches
// sink.puts. The stream is destroyed at the end of the scope, and that delivers whatever is still
// buffered.
class Output : public StreamTest {
  protected:
    // Writes the pieces through RYXPut alone and answers the text the host received.
    std::string WriteThroughEvents(const std::vector<std::string>& pieces, int noLineBreaks) {
        {
            REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, -3, nullptr);
            stream.noLineBreaks = noLineBreaks;
            for (const std::string& piece : pieces) EXPECT_EQ(stream.Put(piece.c_str(), -1), 0);
        }
        return Join(sink.puts);
    }
};

TEST_F(Output, LineBreakGoesBetweenPiecesAtEach256ByteCrossing) {
    const std::string a(100, 'a'), b(100, 'b'), c(100, 'c'), d(300, 'd');
    struct Case {
        int noLineBreaks;
        std::string expected;
    } cases[] = {
        // 0-100, 100-200 stay in the first 256 bytes; 200-300 crosses; 302-602 crosses again.
        {0, a + b + "\r\n" + c + "\r\n" + d},
        {1, a + b + c + d},
    };
    // sink.puts is shared by the cases, so it is cleared before each one.
    for (const Case& test : cases) {
        sink.puts.clear();
        // With line breaks on, a CRLF goes before c (200 to 300 crosses 256) and before d (302 to
        // 602 crosses 512). With noLineBreaks = 1 the pieces join as they are.
        EXPECT_EQ(WriteThroughEvents({a, b, c, d}, test.noLineBreaks), test.expected)
            << "noLineBreaks " << test.noLineBreaks;
    }
}

TEST_F(Output, PieceReachingThirtyThousandFlushesFirst) {
    const std::string head(100, 'h'), body(29900, 'b'), tail(29899, 't');
    WriteThroughEvents({head, body, tail}, 1);
    // 100 + 29,900 reaches 30,000: the head goes alone; 29,900 + 29,899 does too.
    ASSERT_EQ(sink.puts.size(), 3u);
    EXPECT_EQ(sink.puts[0], head);
    EXPECT_EQ(sink.puts[1], body);
    // The tail is delivered by the stream's destruction, not by reaching the 30,000-byte mark.
    EXPECT_EQ(sink.puts[2], tail);
}

TEST_F(Output, PrintfIsBoundedAndFlushesPastThreshold) {
    {
        REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, -3, nullptr);
        stream.noLineBreaks = 1;
        const std::string filler(29990, 'f'), huge(5000, 'x');
        ASSERT_EQ(stream.Put(filler.c_str(), -1), 0);
        // The formatted text is cut to 1,024 bytes. Together with the 29,990 buffered bytes that
        // passes 30,000, so everything is flushed as one piece of 31,014 bytes.
        EXPECT_EQ(stream.Printf("\\fs%d %s", 24, huge.c_str()), 0);
        // After that flush nothing is left in the buffer.
        EXPECT_EQ(stream.outLength, 0u);
        EXPECT_EQ(stream.Printf("\\b%s", "0"), 0);
    }
    ASSERT_EQ(sink.puts.size(), 2u);
    EXPECT_EQ(sink.puts[0].size(), 29990u + 1024u);
    EXPECT_EQ(sink.puts[0].substr(29990, 6), "\\fs24 ");
    // "\b0" is below the threshold and reaches the sink only when the stream is destroyed.
    EXPECT_EQ(sink.puts[1], "\\b0");
}

TEST_F(Output, PieceLongerThanTheBufferReachesTheSinkWholeAndInOrder) {
    const std::string before = "{\\header ", comment(70000, 'c'), after = "}";
    WriteThroughEvents({before, comment, after}, 1);
    EXPECT_EQ(Join(sink.puts), before + comment + after);
    // A 70,000-byte piece is handed to the sink as one put, between the buffered head and the
    // closing brace.
    EXPECT_EQ(sink.puts[1], comment);
}

TEST_F(Output, RefusedPieceFailsTheStreamAndLaterPutsAtOnce) {
    // The handler refuses every piece by setting flag to 0.
    sink.handler = [](StreamEvent& event) { event.flag = 0; };
    REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, -3, nullptr);
    const std::string big(30000, 'x');
    // 30,000 bytes reach the threshold, so Put flushes, the sink refuses, and Put answers 1 with
    // kStreamFailed.
    EXPECT_EQ(stream.Put(big.c_str(), -1), 1);
    EXPECT_EQ(stream.error, kStreamFailed);
    // Once the stream has failed, later Puts answer 1 at once and nothing more reaches the sink.
    EXPECT_EQ(stream.Put("more", -1), 1);
    EXPECT_EQ(sink.puts.size(), 1u);
    EXPECT_EQ(stream.Close(), 1);
}

}  // namespace
}  // namespace streamtest

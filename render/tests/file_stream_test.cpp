// The file stream: files read in RTF and plain text, files written safely, and the host events
// RYXGet and RYXPut with their flags.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "control/ctrl_registry.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "render/file_stream.h"
#include "render/tests/stream_host.h"

namespace streamtest {
namespace {

class FileStream : public StreamTest {
  protected:
    // Writes the text through a stream of the given mode and answers what Close reported.
    int Write(int mode, const std::string& path, const std::string& text) {
        // The mode picks where output goes. Going by the tests, -1 writes only the file, -2 writes
        // each piece of the file through RYXPut, and -3 sends the pieces only to RYXPut with no
        // path.
        REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, mode, path.c_str());
        EXPECT_EQ(stream.error, kStreamOk);
        // With no line breaks added, the written bytes can be compared with the text exactly.
        stream.noLineBreaks = 1;
        // The text goes in as 700-byte pieces with a shorter last piece, and the stream gathers
        // them into the larger pieces it flushes.
        for (std::size_t at = 0; at < text.size(); at += 700) {
            stream.Put(text.c_str() + at, static_cast<long>(std::min<std::size_t>(700, text.size() - at)));
        }
        // Close answers 0 when everything was written and 1 when the host refused a piece.
        return stream.Close();
    }
    std::vector<std::string> Read(int mode, const std::string& path, int plainText, int* error = nullptr) {
        REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, mode, path.c_str());
        EXPECT_EQ(stream.error, kStreamOk);
        // 1 reads the file as plain text and 0 reads it as RTF; ReadChunks gathers what each Get
        // hands on.
        stream.SetTxtFormat(plainText);
        return ReadChunks(stream, error);
    }
    // Temporary files left in the test's folder.
    static int Leftovers() {
        int count = 0;
        DIR* dir = opendir(std::getenv("KELVOR_TEST_TMP"));
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Names that start with a dot, apart from "." and "..", are the temporary files a
            // write may leave behind, so a count of 0 means none was left.
            count += name.starts_with(".") && name != "." && name != "..";
        }
        closedir(dir);
        return count;
    }
};

TEST_F(FileStream, WriteThroughEventsComesInPiecesThatMakeUpTheFileWrite) {
    const std::string text = SampleRtf(100000);
    const std::string path = TempPath("plan.kv3");
    EXPECT_EQ(Write(-1, path, text), 0);
    // The same text sent through events only must arrive as pieces that, joined together, give
    // exactly the file that mode -1 wrote.
    EXPECT_EQ(Write(-3, "", text), 0);
    EXPECT_EQ(ReadFile(path), text);
    EXPECT_EQ(Join(sink.puts), text);
    ASSERT_GT(sink.puts.size(), 3u);
    // Each piece stays below kFlushAt, so the 100000 bytes arrive as more than three events.
    for (const std::string& piece : sink.puts) EXPECT_LT(piece.size(), kFlushAt);
}

TEST_F(FileStream, HostAnswerIsWrittenInPlaceOfEachPiece) {
    struct Case {
        const char* name;
        std::function<void(StreamEvent&)> host;
        int closed;
        std::string file;
    } cases[] = {
        {"replaced", [](StreamEvent& event) { event.text = "<" + std::to_string(event.text.size()) + ">"; },
         0, "<29400><29400><29400><11800>"},
        {"blanked", [](StreamEvent& event) { event.text.clear(); }, 0, ""},
        {"refused", [](StreamEvent& event) { event.flag = 0; }, 1, "old"},
    };
    for (const Case& test : cases) {
        const std::string path = TempPath(std::string(test.name) + ".kv3");
        // The old content shows whether the file was replaced, emptied or left as it was.
        WriteFile(path, "old");
        sink.handler = test.host;
        EXPECT_EQ(Write(-2, path, SampleRtf(100000)), test.closed) << test.name;
        EXPECT_EQ(ReadFile(path), test.file) << test.name;
    }
}

TEST_F(FileStream, FailedWriteLeavesTheOldFileByteIdentical) {
    const std::string path = TempPath("Plan.kv3");
    // The NUL and 0xff bytes check that the old file survives byte for byte and not just as text.
    const std::string old = SampleRtf(5000) + std::string("\0\xff", 2);
    WriteFile(path, old);
    int pieces = 0;
    sink.handler = [&](StreamEvent& event) {
        // Refusing only the second piece shows that a write that has already started still leaves
        // the original untouched.
        if (++pieces == 2) event.flag = 0;
    };
    EXPECT_EQ(Write(-2, path, SampleRtf(100000)), 1);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Leftovers(), 0);

    // A stream whose file cannot be created fails at once and leaves nothing behind.
    REAL4_RYXSTREAM orphan(Doc(), nullptr, control.get(), window, -1, TempPath("missing/plan.kv3").c_str());
    EXPECT_EQ(orphan.error, kStreamFailed);
}

TEST_F(FileStream, WrittenFileKeepsTheNameAsResolvedAndReplacesTheOldOne) {
    const std::string path = TempPath("Kelvor.kv3");
    WriteFile(path, "previous content that is longer");
    // The path is spelled in a different case from the existing file. The written file keeps the
    // existing spelling, and the shorter new content replaces the longer old content completely.
    std::string windowsPath = TempPath("KELVOR.KV3");
    EXPECT_EQ(Write(0, windowsPath, "new"), 0);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(Leftovers(), 0);
}

TEST_F(FileStream, ControlWordsAndCommentAcrossABlockBoundaryReachTheReaderWhole) {
    const std::string tokens[] = {"\\*\\RYXcomment", "\\RYXnt12345", "\\'e9", "\\\\", "\\par\r\n"};
    for (const std::string& token : tokens) {
        // Each token is placed so it starts anywhere from fully before the first block boundary up
        // to exactly on it. For the two-character "\\\\" that means starting 2, 1 or 0 bytes
        // before kFileBlock.
        for (std::size_t start = kFileBlock - token.size(); start <= kFileBlock; ++start) {
            std::string text = SampleRtf(start);
            text += token + SampleRtf(3000);
            const std::string path = TempPath("cut.rtf");
            WriteFile(path, text);
            const std::vector<std::string> chunks = Read(1, path, 0);
            EXPECT_EQ(Join(chunks), text);
            const bool whole = std::any_of(chunks.begin(), chunks.end(), [&](const std::string& c) {
                return c.find(token) != std::string::npos;
            });
            // The token must not only survive the join but also arrive inside a single chunk, so
            // that the reader never sees half of a control word.
            EXPECT_TRUE(whole) << token << " at " << start;
        }
    }
}

TEST_F(FileStream, PlainTextIsHandedOnInFileBlocksUncut) {
    const std::string text = SampleRtf(4500);
    const std::string path = TempPath("plain.txt");
    WriteFile(path, text);
    const std::vector<std::string> chunks = Read(1, path, 1);
    // Plain text is handed on in blocks of 2000 bytes, so 4500 bytes arrive as 2000, 2000 and 500.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0], text.substr(0, 2000));
    EXPECT_EQ(Join(chunks), text);
}

TEST_F(FileStream, MegabyteWithoutSpacesOrBackslashesReadsBackWhole) {
    std::string text;
    while (text.size() < 1 << 20) text += "Kelvor_planning_text_";
    const std::string path = TempPath("long.rtf");
    WriteFile(path, text);
    for (int plainText : {0, 1}) {
        // The boxes are cleared for each pass, so the warning count belongs to that pass alone.
        boxes.clear();
        EXPECT_EQ(Join(Read(1, path, plainText)), text) << plainText;
        // RTF without a cut point warns once for the whole stream; plain text is never cut.
        EXPECT_EQ(boxes.size(), plainText != 0 ? 0u : 1u) << plainText;
    }
}

TEST_F(FileStream, GetRYXGetEndsOnFlagZeroOrAnEmptyAnswer) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> answers;  // flag and text, in turn
        std::string input;
        int gets;
    } cases[] = {
        {"flag 0 first", {{0, "ignored"}}, "", 1},
        {"empty answer", {{1, ""}, {1, "never"}}, "", 1},
        {"pieces then flag 0",
         {{1, "{\\rtf1 "}, {1, "plan text"}, {1, "}"}, {0, "x"}},
         "{\\rtf1 plan text}",
         4},
        {"pieces then empty", {{1, "one "}, {1, "two"}, {1, ""}}, "one two", 3},
    };
    for (const Case& test : cases) {
        std::size_t next = 0;
        sink.gets = 0;
        sink.handler = [&](StreamEvent& event) {
            // Each RYXGet event arrives with flag 0 and empty text, and the host fills in both.
            EXPECT_EQ(event.flag, 0);
            EXPECT_EQ(event.text, "");
            event.flag = static_cast<std::int16_t>(test.answers[next].first);
            event.text = test.answers[next].second;
            ++next;
        };
        // Any text answered together with flag 0 is dropped, as the "x" in the third case shows,
        // while an empty answer ends the input even when its flag is 1.
        EXPECT_EQ(Join(Read(3, "", 0)), test.input) << test.name;
        EXPECT_EQ(sink.gets, test.gets) << test.name;
    }
}

TEST_F(FileStream, FileBlocksPassThroughRYXGetWhichMaySkipReplaceOrExtend) {
    const std::string path = TempPath("blocks.txt");
    WriteFile(path, std::string(2000, 'a') + std::string(2000, 'b') + "cc");
    std::vector<std::pair<int, std::string>> seen;
    int extra = 0;
    sink.handler = [&](StreamEvent& event) {
        // File blocks arrive with flag 1. Once the file is used up, events come with flag 0 and
        // empty text, and the host may keep adding pieces until it answers empty. That gives three
        // block events and three end events.
        seen.emplace_back(event.flag, event.text.substr(0, 1));
        if (event.text.starts_with("a"))
            event.text.clear();  // skip the first block
        else if (event.text.starts_with("b"))
            event.text = "B";  // replace the second
        else if (event.flag == 0) {
            event.flag = 1;  // two more pieces at the end, then an empty answer
            event.text = ++extra <= 2 ? "+" : "";
        }
    };
    EXPECT_EQ(Join(Read(2, path, 1)), "Bcc++");
    const std::vector<std::pair<int, std::string>> expected = {{1, "a"}, {1, "b"}, {1, "c"},
                                                               {0, ""},  {0, ""},  {0, ""}};
    EXPECT_EQ(seen, expected);
}

TEST_F(FileStream, FlagZeroAnswerToAFileBlockEndsTheInput) {
    const std::string path = TempPath("ends.txt");
    WriteFile(path, std::string(5000, 'z'));
    sink.handler = [](StreamEvent& event) { event.flag = 0; };
    int error = -1;
    // Answering flag 0 to the first of three blocks ends the read without an error, and no further
    // event fires.
    EXPECT_TRUE(Read(2, path, 1, &error).empty());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(sink.gets, 1);
}

TEST_F(FileStream, ControlDestroyedDuringRYXGetCancelsTheRead) {
    // MSG_POST_CREATE puts the control in the registry, which the stream checks to tell whether
    // the control still lives after an event.
    MCTRCtlProc(control.get(), window, MSG_POST_CREATE, 0, 0);
    ASSERT_TRUE(CtrlRegistryContains(control.get()));
    REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, 3, nullptr);
    sink.handler = [&](StreamEvent& event) {
        event.flag = 1;
        event.text = "late";
        // The control is destroyed inside the event, so the answer "late" must be thrown away.
        control.reset();
    };
    int error = 0;
    EXPECT_EQ(stream.Get(&error), nullptr);
    EXPECT_EQ(error, kStreamCancelled);
    EXPECT_EQ(stream.error, kStreamCancelled);
    EXPECT_EQ(stream.document, nullptr);
    // Once cancelled, a further Get answers null without firing another event.
    EXPECT_EQ(stream.Get(&error), nullptr);
    EXPECT_EQ(sink.gets, 1);
}

TEST_F(FileStream, ControlDestroyedDuringRYXPutRefusesThePiece) {
    MCTRCtlProc(control.get(), window, MSG_POST_CREATE, 0, 0);
    REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, -3, nullptr);
    sink.handler = [&](StreamEvent&) { control.reset(); };
    EXPECT_EQ(stream.Put(SampleRtf(40000).c_str(), -1), 1);
    EXPECT_EQ(stream.document, nullptr);
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(sink.puts.size(), 1u);
    // The destroyed control ends the write after the first event: the piece is refused, Close
    // reports the failure and the message box text says so.
    EXPECT_EQ(boxes, std::vector<std::string>{"Cannot VBFireEvent in FireRYXPUT00"});
}

TEST_F(FileStream, DocumentIsReadAgainFromTheControlAfterEachEvent) {
    // The stream starts with no document and takes it from the control after the event, so a
    // document swapped during an event is the one used afterwards.
    REAL4_RYXSTREAM stream(nullptr, nullptr, control.get(), window, 3, nullptr);
    sink.handler = [](StreamEvent& event) {
        event.text = "x ";
        event.flag = 1;
    };
    int error = 0;
    ASSERT_NE(stream.Get(&error), nullptr);
    EXPECT_EQ(stream.document, Doc());
    EXPECT_NE(Doc(), nullptr);
}

TEST_F(FileStream, ObjectReadsThroughGetCharAndTheReaderResumesWithTheRest) {
    const std::string path = TempPath("object.rtf");
    WriteFile(path, "{\\object 0123} tail");
    REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), window, 1, path.c_str());
    int error = 0;
    char* chunk = stream.Get(&error);
    ASSERT_NE(chunk, nullptr);
    // The 9 bytes "{\\object " are marked as consumed. GetChar then reads the object's data from
    // the rest of the chunk until the closing brace.
    EXPECT_EQ(stream.SetReadPos(chunk, 9), 9);
    std::string object;
    for (int c; (c = stream.GetChar()) != '}';) object += static_cast<char>(c);
    EXPECT_EQ(object, "0123");
    EXPECT_STREQ(stream.Get(&error), " ");
    EXPECT_STREQ(stream.Get(&error), "tail");  // the carry, at the end of the file
    EXPECT_EQ(stream.Get(&error), nullptr);
    // At the end of input GetChar answers 0.
    EXPECT_EQ(stream.GetChar(), 0);
}

TEST_F(FileStream, StreamWithoutItsFileOrControlFailsConstruction) {
    const std::string missing = TempPath("none.rtf");
    // A missing file fails construction and leaves no output buffer.
    REAL4_RYXSTREAM unopened(Doc(), nullptr, control.get(), window, 1, missing.c_str());
    EXPECT_EQ(unopened.error, kStreamFailed);
    EXPECT_EQ(unopened.outBuffer, nullptr);
    // Every mode that goes through RYXGet or RYXPut needs a control and a window, and without them
    // construction fails before any event fires.
    for (int mode : {2, 3, -2, -3}) {
        const std::string path = TempPath("plan.kv3");
        REAL4_RYXSTREAM orphan(Doc(), nullptr, nullptr, nullptr, mode, path.c_str());
        EXPECT_EQ(orphan.error, kStreamFailed) << mode;
    }
    EXPECT_EQ(sink.gets + static_cast<int>(sink.puts.size()), 0);
}

}  // namespace
}  // namespace streamtest

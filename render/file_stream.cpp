/*
 * File stream over POSIX calls. The constructor normalises the mode, then opens the file for
 * reading or creates a temporary beside the target for writing; only writing streams get an output
 * buffer. Reading runs NextChunk, FetchPiece, then the file, the RYXGET event through AskHost, or
 * both; RTF pieces pass through `rest`. Writing runs through RYXput to the file, the RYXPUT event,
 * or the event's answer written to the file. Close runs once, from the owner or the destructor: it
 * flushes, syncs and renames the temporary over the target, removing it on any failure.
 */
#include "render/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "engine/control_link.h"
#include "engine/engine_block.h"
#include "platform/win/paths.h"
#include "render/stream_events.h"

namespace {

// Mode magnitudes: file alone, file through the events, events alone.
constexpr int kModeFile = 1;
constexpr int kModeFileAndEvents = 2;
constexpr int kModeEvents = 3;

// The mode's magnitude: 2 and 3 keep theirs, anything else works on the file alone.
int ModeOf(int mode) {
    // Example: -2 gives 2 and writes; 5 gives 1 and reads; 0 gives 1 and writes.
    const int magnitude = mode < 0 ? -mode : mode;
    return magnitude == kModeFileAndEvents || magnitude == kModeEvents ? magnitude : kModeFile;
}

// The mode a new file gets: that of the file it replaces, else what the umask leaves.
mode_t NewFileMode(const std::string& target) {
    struct stat existing {};
    // The existing target's permission bits, so a save keeps them.
    if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

REAL4_RYXSTREAM::REAL4_RYXSTREAM(RYXTEXT* document, int* reserved, CRyx32Ctrl* control, win::HWND window,
                                 int mode, const char* path)
    : RYXSTREAM(document, reserved),
      control(control),
      window(window),
      mode(ModeOf(mode)),
      flushAtDestruction(mode <= 0 ? 1 : 0),
      writing_(mode <= 0) {
    if (this->mode != kModeFile && control == nullptr) {
        error = kStreamFailed;
        return;
    }
    // Events alone open no file.
    if (this->mode != kModeEvents) {
        const std::string target = win::ResolvePath(path != nullptr ? path : "");
        if (writing_) {
            CreateTemporary(target);
        } else {
            OpenForReading(target);
        }
        // A failed open gets no output buffer.
        if (error != kStreamOk) return;
    }
    // Only a stream that writes collects output.
    if (writing_) AllocOutBuffer();
}

REAL4_RYXSTREAM::~REAL4_RYXSTREAM() {
    Close();
}

void REAL4_RYXSTREAM::OpenForReading(const std::string& target) {
    file = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) error = kStreamFailed;
}

void REAL4_RYXSTREAM::CreateTemporary(const std::string& target) {
    const std::string folder(win::FolderOf(target));
    const std::string name = target.substr(folder.size());
    // The temporary lives in the target's folder, so the rename in Close stays on one file system.
    std::string pattern = folder + "." + name + ".XXXXXX";
    file = mkostemp(pattern.data(), O_CLOEXEC);
    // A target with no name after its folder fails, and the temporary just made is removed.
    if (file < 0 || name.empty()) {
        error = kStreamFailed;
        if (file >= 0) unlink(pattern.c_str());
        return;
    }
    fchmod(file, NewFileMode(target));
    target_ = target;
    temporary_ = pattern;
}

int REAL4_RYXSTREAM::Close() {
    // A second call repeats the first result.
    if (closed_) return error != kStreamOk ? 1 : 0;
    closed_ = true;
    // After a failed write the rest has nowhere to go.
    if (flushAtDestruction != 0 && outBuffer != nullptr && error == kStreamOk) Flush();
    if (file >= 0) {
        // Synced before the rename, so the replaced target holds all the data.
        if (writing_ && error == kStreamOk && fsync(file) != 0) error = kStreamFailed;
        // A failed close counts only for writes.
        if (close(file) != 0 && writing_) error = kStreamFailed;
        file = -1;
    }
    if (!temporary_.empty()) {
        // Any earlier failure or a failed rename discards the temporary, leaving the target
        // untouched.
        if (error != kStreamOk || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            error = kStreamFailed;
            unlink(temporary_.c_str());
        }
        temporary_.clear();
    }
    return error != kStreamOk ? 1 : 0;
}

int REAL4_RYXSTREAM::GetChar() {
    return GetCharFromChunks();
}

char* REAL4_RYXSTREAM::Get(int* error) {
    return GetFromChunks(error);
}

char* REAL4_RYXSTREAM::NextChunk(int* error) {
    *error = kStreamOk;
    // A write stream or ended input gives no chunk.
    if (endOfInput != 0 || writing_) return nullptr;
    for (;;) {
        std::string piece;
        switch (FetchPiece(&piece)) {
            case Fetch::Failed:
                endOfInput = 1;
                *error = this->error;
                return nullptr;
            // A skipped piece fetches the next one.
            case Fetch::Skip:
                continue;
            case Fetch::End: {
                endOfInput = 1;
                // Plain text has nothing held back to flush.
                if (plainText != 0) return nullptr;
                std::size_t length = 0;
                // Flushes what `rest` still holds; a null answer ends the input.
                char* last = rest.PrepareRealRtf(nullptr, 0, &length);
                if (last != nullptr) SetChunk(last, length);
                return last;
            }
            case Fetch::Piece:
                break;
        }
        // Plain text is handed on uncut.
        if (plainText != 0) return CopyChunk(piece);
        std::size_t length = 0;
        char* next = rest.PrepareRealRtf(piece.data(), piece.size(), &length);
        // A null answer gives no chunk yet, and the loop fetches the next piece.
        if (next != nullptr) {
            SetChunk(next, length);
            return next;
        }
    }
}

char* REAL4_RYXSTREAM::CopyChunk(const std::string& piece) {
    // A failed allocation ends the input as failed.
    char* copy = new (std::nothrow) char[piece.size() + 1];
    if (copy == nullptr) {
        endOfInput = 1;
        error = kStreamFailed;
        return nullptr;
    }
    // The terminator is copied with the text.
    std::memcpy(copy, piece.c_str(), piece.size() + 1);
    SetChunk(copy, piece.size());
    return copy;
}

REAL4_RYXSTREAM::Fetch REAL4_RYXSTREAM::FetchPiece(std::string* piece) {
    if (mode == kModeEvents) return AskHost(nullptr, 0, piece);
    char block[kFileBlock];
    ssize_t got;
    do {
        got = read(file, block, kFileBlock);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        error = kStreamFailed;
        return Fetch::Failed;
    }
    const auto length = static_cast<std::size_t>(got);
    // With both sources, each block (or null at end of file) goes to the host, whose answer is the
    // piece.
    if (mode == kModeFileAndEvents) return AskHost(length > 0 ? block : nullptr, length, piece);
    // Zero bytes read means end of file.
    if (length == 0) return Fetch::End;
    piece->assign(block, length);
    return Fetch::Piece;
}

// The host's answer to a file block (or, with none, to a request for more input): an empty answer
// to a block skips it, Flag 0 ends the input.
REAL4_RYXSTREAM::Fetch REAL4_RYXSTREAM::AskHost(const char* block, std::size_t length, std::string* piece) {
    // A destroyed control ends the input.
    if (control == nullptr) return Fetch::End;
    int destroyed = 0;
    std::optional<std::string> answer =
        FireRYXGET(control, block, length, block != nullptr ? 1 : 0, &destroyed);
    AfterEvent(destroyed);
    if (destroyed != 0) {
        // A control destroyed by the event cancels the stream.
        error = kStreamCancelled;
        return Fetch::Failed;
    }
    if (!answer) return Fetch::End;
    if (answer->empty()) return Fetch::Skip;
    *piece = std::move(*answer);
    return Fetch::Piece;
}

void REAL4_RYXSTREAM::AfterEvent(int destroyed) {
    if (destroyed != 0) {
        control = nullptr;
        document = nullptr;
        return;
    }
    // Read again after each event that left the control alive.
    document = CtrlEngineBlock(control)->document;
}

int REAL4_RYXSTREAM::RYXput(char* text, long n) {
    // A negative count means NUL-terminated text.
    const std::size_t length = n >= 0 ? static_cast<std::size_t>(n) : std::strlen(text);
    if (mode == kModeFile) return WriteAll(text, length) ? 0 : 1;
    if (control == nullptr) return 1;
    // The host hears of output only when there is some.
    if (length == 0) return 0;
    std::string answer;
    int destroyed = 0;
    const int flag = FireRYXPUT(control, 1, text, length, &answer, &destroyed);
    AfterEvent(destroyed);
    // Flag 0 from the host fails the write.
    if (flag == 0) return 1;
    // With events alone, or an empty answer, nothing goes to the file.
    if (mode == kModeEvents || answer.empty()) return 0;
    return WriteAll(answer.data(), answer.size()) ? 0 : 1;
}

bool REAL4_RYXSTREAM::WriteAll(const char* text, std::size_t n) {
    while (n > 0) {
        const ssize_t written = write(file, text, n);
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin.
        if (written <= 0) return false;
        text += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

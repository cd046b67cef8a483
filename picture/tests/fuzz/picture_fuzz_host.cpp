#include "picture/tests/fuzz/picture_fuzz_host.h"

#include <climits>

#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/testing/fuzz_support.h"

namespace fuzzing {

namespace {

// Takes what a picture writes and keeps none of it: a large bitmap is tens of megabytes of hex.
class DiscardingStream : public RYXSTREAM {
  public:
    DiscardingStream() : RYXSTREAM(nullptr, nullptr) { AllocOutBuffer(); }
    int RYXput(char*, long) override { return 0; }
};

}  // namespace

PictureObject* NewFuzzPicture() {
    if (!hostWindow) {
        StartFuzzProcess();
        hostWindow = MakeHostWindow();
        BindHostEntries();
    }
    return static_cast<PictureObject*>(New_EXTOBJ(hostWindow, "RYXpic", 3));
}

void DrawWriteAndDispose(PictureObject* picture) {
    {
        MemoryCanvas canvas(64, 64);
        ExtObject* object = picture;
        // Also where a frame's offset meets the end of the coordinates.
        for (int at : {2, INT_MAX - 2, INT_MIN}) {
            object->Draw(canvas.dc(), at, at);
            object->DrawToDevice(canvas.dc(), at, at);
        }
        DiscardingStream stream;
        object->WriteRtf(&stream, nullptr);
        stream.Flush();
    }
    ExtObjectDispose(picture);
}

}  // namespace fuzzing

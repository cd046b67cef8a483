#include "picture/tests/fuzz/picture_fuzz_host.h"

#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/testing/fuzz_support.h"

namespace fuzzing {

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
        object->Draw(canvas.dc(), 2, 2);
        object->DrawToDevice(canvas.dc(), 2, 2);
        StringStream stream;
        object->WriteRtf(&stream, nullptr);
        stream.Output();
    }
    ExtObjectDispose(picture);
}

}  // namespace fuzzing

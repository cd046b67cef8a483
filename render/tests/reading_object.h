// An embedded object for reader tests, as an extension module makes it: it reads its RTF group from
// the stream up to and including the group's closing brace, and refuses data that says "bad".
#pragma once

#include <string>

#include "engine/ext_object.h"
#include "render/ryx_stream.h"
#include "render/tests/test_module_scope.h"

namespace readertest {

struct ReadingObject : ExtObject {
    std::string data;  // what the object read of its group

    static std::int32_t Read(ExtObject* self, RYXSTREAM* stream, const char*) {
        auto* object = static_cast<ReadingObject*>(self);
        int depth = 0;
        for (int c = stream->GetChar(); c > 0; c = stream->GetChar()) {
            if (c == '}' && depth-- == 0) break;
            if (c == '{') ++depth;
            object->data.push_back(static_cast<char>(c));
        }
        return object->data.find("bad") == std::string::npos ? 1 : 0;
    }

    static const ExtObjectOps* Ops() {
        static const ExtObjectOps ops = [] {
            ExtObjectOps table = kExtObjectDefaultOps;
            table.Destroy = ExtObjectDestroyAs<ReadingObject>;
            table.ReadRtf = Read;
            return table;
        }();
        return &ops;
    }

    ReadingObject() { ops = Ops(); }
};

// The module's constructor; none for the name "none", as a module that refuses.
inline ExtObject* NewReadingObject(win::HINSTANCE, win::HWND, const char* name, std::int32_t) {
    if (!TestModulesLive() || (name != nullptr && std::string(name) == "none")) return nullptr;
    return new ReadingObject;
}

}  // namespace readertest

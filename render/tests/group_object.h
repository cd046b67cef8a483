// An embedded object for writer tests: it answers a fixed number and writes itself as a group that
// names the format word it was asked for.
#pragma once

#include <string>

#include "engine/ext_object.h"
#include "render/ryx_stream.h"

struct GroupObject : ExtObject {
    std::int32_t number;

    explicit GroupObject(std::int32_t objectNumber);
    ~GroupObject() = default;
};

namespace groupobject {

inline std::int32_t Number(ExtObject* self) {
    return static_cast<GroupObject*>(self)->number;
}

inline std::int32_t WriteGroup(ExtObject* self, RYXSTREAM* stream, const char* formatName) {
    // The stream was flushed before the object is asked: it must find the buffer empty.
    const std::string group = "{\\object " + std::string(formatName) + " " + std::to_string(Number(self)) +
                              (stream->outLength == 0 ? "" : " unflushed") + "}";
    return stream->Put(group.c_str(), -1);
}

inline ExtObject* Destroy(ExtObject* self, std::int32_t flags) {
    return ExtObjectDestroyAs<GroupObject>(self, flags);
}

inline ExtObjectOps Ops() {
    ExtObjectOps ops = kExtObjectDefaultOps;
    ops.Destroy = Destroy;
    ops.GetNumber = Number;
    ops.WriteRtf = WriteGroup;
    return ops;
}

inline const ExtObjectOps kOps = Ops();

}  // namespace groupobject

inline GroupObject::GroupObject(std::int32_t objectNumber) : number(objectNumber) {
    ops = &groupobject::kOps;
    kind = kExtObjectKindModule;
}

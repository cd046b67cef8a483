// An embedded object for writer tests, as an extension module makes it: it answers its number and
// writes itself as a group "{\\*\\RYXgrp <format word> <number>}", which it also reads back.
#pragma once

#include <string>

#include "engine/ext_object.h"
#include "render/ryx_stream.h"
#include "render/tests/test_module_scope.h"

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
    const std::string group = "{\\*\\RYXgrp " + std::string(formatName) + " " + std::to_string(Number(self)) +
                              (stream->outLength == 0 ? "" : " unflushed") + "}";
    return stream->Put(group.c_str(), -1);
}

// Reads the rest of the group, up to its closing brace, and takes the number at its end.
inline std::int32_t ReadGroup(ExtObject* self, RYXSTREAM* stream, const char*) {
    std::string data;
    for (int c = stream->GetChar(); c > 0 && c != '}'; c = stream->GetChar())
        data.push_back(static_cast<char>(c));
    const std::size_t space = data.rfind(' ');
    if (space == std::string::npos) return 0;
    static_cast<GroupObject*>(self)->number = std::stoi(data.substr(space + 1));
    return 1;
}

// The module's constructor.
inline ExtObject* NewGroupObject(win::HINSTANCE, win::HWND, const char*, std::int32_t);

inline ExtObject* Destroy(ExtObject* self, std::int32_t flags) {
    return ExtObjectDestroyAs<GroupObject>(self, flags);
}

inline ExtObjectOps Ops() {
    ExtObjectOps ops = kExtObjectDefaultOps;
    ops.Destroy = Destroy;
    ops.GetNumber = Number;
    ops.WriteRtf = WriteGroup;
    ops.ReadRtf = ReadGroup;
    return ops;
}

inline const ExtObjectOps kOps = Ops();

}  // namespace groupobject

inline GroupObject::GroupObject(std::int32_t objectNumber) : number(objectNumber) {
    ops = &groupobject::kOps;
    kind = kExtObjectKindModule;
}

inline ExtObject* groupobject::NewGroupObject(win::HINSTANCE, win::HWND, const char*, std::int32_t) {
    if (!readertest::TestModulesLive()) return nullptr;
    return new GroupObject(0);
}

// The object header and the default operations. This file depends on nothing else of the engine, so
// an extension module can build its own copy of the defaults from it.
#include "engine/ext_object.h"

namespace {

std::int32_t AnswerOne(ExtObject*, const char*) {
    return 1;
}

void DrawNothing(ExtObject*, win::HDC, std::int32_t, std::int32_t) {}

std::int32_t NotDrawn(ExtObject*, win::HDC, std::int32_t, std::int32_t) {
    return 0;
}

void PlaceNowhere(ExtObject*, win::HWND, std::int32_t, std::int32_t) {}

// Callers read width and height from the rectangle, so it is always written.
void EmptyExtent(ExtObject*, win::RECT* extent) {
    if (extent != nullptr) *extent = win::RECT{0, 0, 0, 0};
}

void NoAction(ExtObject*, win::HWND, std::int32_t) {}

void IgnoreTwo(ExtObject*, std::int32_t, std::int32_t) {}

const char* NoName(ExtObject*) {
    return nullptr;
}

std::int32_t AnswerZero(ExtObject*) {
    return 0;
}

std::int32_t StreamDone(ExtObject*, RYXSTREAM*, const char*) {
    return 1;
}

void Nothing(ExtObject*) {}

void DetachNothing(ExtObject*, ParRecord*) {}

std::int32_t UnknownSet(ExtObject*, const char*, std::int32_t, const char*, std::int32_t) {
    return -1;
}

// The out string is the receiver's to free, so it is set to none rather than left as it came.
std::int32_t UnknownGet(ExtObject*, const char*, std::int32_t, ole::BSTR* value, std::int32_t) {
    if (value != nullptr) *value = nullptr;
    return -1;
}

std::int32_t NoParamName(ExtObject*, const char*, std::int32_t, ole::BSTR* name) {
    if (name != nullptr) *name = nullptr;
    return -1;
}

std::int32_t UnknownType(ExtObject*, const char*, const char*, ParamTypeRecord*) {
    return -1;
}

void IgnoreOne(ExtObject*, std::int32_t) {}

std::int32_t SameObject(ExtObject* self, ExtObject* other) {
    return self == other ? 1 : 0;
}

void NotInterested(ExtObject*, std::uint16_t) {}

}  // namespace

const ExtObjectOps kExtObjectDefaultOps = {
    ExtObjectDestroyAs<ExtObject>,
    AnswerOne,
    AnswerOne,
    DrawNothing,
    NotDrawn,
    DrawNothing,
    PlaceNowhere,
    EmptyExtent,
    NoAction,
    IgnoreTwo,
    NoName,
    AnswerZero,
    StreamDone,
    StreamDone,
    Nothing,
    DetachNothing,
    AnswerZero,
    UnknownSet,
    UnknownGet,
    NoParamName,
    UnknownType,
    IgnoreOne,
    SameObject,
    NotInterested,
};

ExtObject::ExtObject()
    : ops(&kExtObjectDefaultOps),
      version(kExtObjectVersion),
      x(0),
      y(0),
      descent(0),
      kind(kExtObjectKindModule) {}

void ExtObjectDispose(ExtObject* object) {
    if (object == nullptr) return;
    object->Detach(nullptr);
    object->Destroy(kExtObjectFree);
}

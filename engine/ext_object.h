// An embedded object: anything the text holds as one character, a picture made by an extension
// module or a folded stretch of hidden text. Modules built apart implement it, so the operations are
// a plain C table of function pointers whose slot order is fixed; the engine only calls through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/ole/types.h"
#include "platform/win/types.h"
#include "ryx32.h"

struct ExtObject;
struct ParRecord;
struct RYXSTREAM;

constexpr std::int16_t kExtObjectVersion = 3;
constexpr std::int32_t kExtObjectKindModule = 1000;  // objects made by extension modules
constexpr std::int32_t kExtObjectKindFragment = 1;   // folded hidden text and undo fragments
constexpr std::int32_t kExtObjectUnplaced = -32000;  // x and y before layout or painting placed it

// Bit 0 of Destroy's flags: free the object's memory after destructing it.
constexpr std::int32_t kExtObjectFree = 1;

// ParamTypeRecord, what an object tells about one of its parameters, crosses the public interface
// and is declared there; its text is an OLE string that the record owns.

// What ReadRtf answers for an object that the document cannot take.
constexpr std::int32_t kReadRefused = -1;

// What the objects of a document cost as a read adds to it, for the modules whose objects hold large
// data (a picture's bitmap). The reader lists the objects that the document's text holds, shown and
// folded, when the read meets its first object; those that undo steps keep are not listed, so text
// replaced by text of the same size fits again. The module counts its own objects among them once,
// then adds what each object it reads takes. A read from a stream without one counts only its own
// objects.
struct ReadBudget {
    const ExtObject* const* held = nullptr;  // not owned: sorted by address
    std::size_t heldCount = 0;
    bool counted = false;          // the module has counted what the held objects take
    long long pixels = 0;          // of bitmaps
    long long unbackedPixels = 0;  // of bitmap groups whose data did not hold them
};

// The 24 operations in slot order. Each receives the object first. OLE strings handed out through
// GetParam and GetParamName belong to the receiver.
struct ExtObjectOps {
    // Destructs, and frees when flags bit 0 is set; answers the object only when it was not freed.
    ExtObject* (*Destroy)(ExtObject* self, std::int32_t flags);
    std::int32_t (*Create)(ExtObject* self, const char* text);  // nonzero keeps the object
    std::int32_t (*LoadFromFile)(ExtObject* self, const char* text);
    void (*DrawToDevice)(ExtObject* self, win::HDC dc, std::int32_t x, std::int32_t y);
    std::int32_t (*BeforeDraw)(ExtObject* self, win::HDC dc, std::int32_t x, std::int32_t y);
    void (*Draw)(ExtObject* self, win::HDC dc, std::int32_t x, std::int32_t y);
    void (*PlaceInWindow)(ExtObject* self, win::HWND window, std::int32_t x, std::int32_t y);
    void (*GetExtent)(ExtObject* self, win::RECT* extent);  // right and bottom: width and height
    void (*DoAction)(ExtObject* self, win::HWND window, std::int32_t verb);
    void (*Reserved9)(ExtObject* self, std::int32_t a, std::int32_t b);
    const char* (*GetName)(ExtObject* self);  // kept by the object
    std::int32_t (*GetNumber)(ExtObject* self);
    std::int32_t (*WriteRtf)(ExtObject* self, RYXSTREAM* stream, const char* formatName);
    // 1 read, 0 refused (the object is dropped); kReadRefused: the object would make the document
    // larger than it may grow, and the whole read fails.
    std::int32_t (*ReadRtf)(ExtObject* self, RYXSTREAM* stream, const char* formatName);
    void (*Release)(ExtObject* self);
    void (*Detach)(ExtObject* self, ParRecord* par);  // none: the object is about to be destroyed
    std::int32_t (*GetKind)(ExtObject* self);
    std::int32_t (*SetParam)(ExtObject* self, const char* typeName, std::int32_t index, const char* value,
                             std::int32_t kind);
    std::int32_t (*GetParam)(ExtObject* self, const char* typeName, std::int32_t index, ole::BSTR* value,
                             std::int32_t kind);
    std::int32_t (*GetParamName)(ExtObject* self, const char* typeName, std::int32_t index, ole::BSTR* name);
    std::int32_t (*GetParamType)(ExtObject* self, const char* typeName, const char* paramName,
                                 ParamTypeRecord* record);
    void (*Reserved21)(ExtObject* self, std::int32_t value);
    std::int32_t (*IsSame)(ExtObject* self, ExtObject* other);
    void (*NotifyInView)(ExtObject* self, std::uint16_t running);
};

// Modules built apart rely on the slot positions.
static_assert(sizeof(ExtObjectOps) == 24 * sizeof(void (*)()), "24 slots, nothing else");

// The common header; an object's own fields follow it. The members below only call through the table,
// so an object behaves as its module made it wherever it is handled.
struct ExtObject {
    const ExtObjectOps* ops;  // not owned: a static table of the object's module
    std::int16_t version;
    std::int32_t x;        // relative to the paragraph's left edge
    std::int32_t y;        // relative to the paragraph's top
    std::int32_t descent;  // how far the object reaches below the baseline
    std::int32_t kind;

    ExtObject();
    ~ExtObject() = default;  // the base owns nothing; Destroy puts the base table back
    ExtObject(const ExtObject&) = delete;
    ExtObject& operator=(const ExtObject&) = delete;

    ExtObject* Destroy(std::int32_t flags) { return ops->Destroy(this, flags); }
    std::int32_t Create(const char* text) { return ops->Create(this, text); }
    std::int32_t LoadFromFile(const char* text) { return ops->LoadFromFile(this, text); }
    void DrawToDevice(win::HDC dc, std::int32_t atX, std::int32_t atY) {
        ops->DrawToDevice(this, dc, atX, atY);
    }
    std::int32_t BeforeDraw(win::HDC dc, std::int32_t atX, std::int32_t atY) {
        return ops->BeforeDraw(this, dc, atX, atY);
    }
    void Draw(win::HDC dc, std::int32_t atX, std::int32_t atY) { ops->Draw(this, dc, atX, atY); }
    void PlaceInWindow(win::HWND window, std::int32_t atX, std::int32_t atY) {
        ops->PlaceInWindow(this, window, atX, atY);
    }
    void GetExtent(win::RECT* extent) { ops->GetExtent(this, extent); }
    void DoAction(win::HWND window, std::int32_t verb) { ops->DoAction(this, window, verb); }
    const char* GetName() { return ops->GetName(this); }
    std::int32_t GetNumber() { return ops->GetNumber(this); }
    std::int32_t WriteRtf(RYXSTREAM* stream, const char* formatName) {
        return ops->WriteRtf(this, stream, formatName);
    }
    std::int32_t ReadRtf(RYXSTREAM* stream, const char* formatName) {
        return ops->ReadRtf(this, stream, formatName);
    }
    void Release() { ops->Release(this); }
    void Detach(ParRecord* par) { ops->Detach(this, par); }
    std::int32_t GetKind() { return ops->GetKind(this); }
    std::int32_t SetParam(const char* typeName, std::int32_t index, const char* value,
                          std::int32_t valueKind) {
        return ops->SetParam(this, typeName, index, value, valueKind);
    }
    std::int32_t GetParam(const char* typeName, std::int32_t index, ole::BSTR* value,
                          std::int32_t valueKind) {
        return ops->GetParam(this, typeName, index, value, valueKind);
    }
    std::int32_t GetParamName(const char* typeName, std::int32_t index, ole::BSTR* name) {
        return ops->GetParamName(this, typeName, index, name);
    }
    std::int32_t GetParamType(const char* typeName, const char* paramName, ParamTypeRecord* record) {
        return ops->GetParamType(this, typeName, paramName, record);
    }
    std::int32_t IsSame(ExtObject* other) { return ops->IsSame(this, other); }
    void NotifyInView(std::uint16_t running) { ops->NotifyInView(this, running); }
};

// The default operations: what an object gets for every slot its module does not replace. A module
// builds its table from this one and replaces the slots it implements.
extern const ExtObjectOps kExtObjectDefaultOps;

// The Destroy slot of an object type T made with new: runs T's destructor and, with bit 0, frees.
// Without it the storage stays and holds a base object again, so that a call through it reaches the
// default operations rather than the module's code for an object that is gone. The base table is put
// back by constructing that object, not by a store in the destructor: such a store ends with the
// object's lifetime and the optimiser may drop it.
template <typename T>
ExtObject* ExtObjectDestroyAs(ExtObject* self, std::int32_t flags) {
    void* header = self;
    auto* object = static_cast<T*>(self);
    void* allocation = object;
    object->~T();
    if ((flags & kExtObjectFree) != 0) {
        ::operator delete(allocation);
        return nullptr;
    }
    return ::new (header) ExtObject;
}

// Tells the object that it leaves its paragraph for good, then destroys and frees it.
void ExtObjectDispose(ExtObject* object);

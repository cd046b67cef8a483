// Parameter operations on the embedded objects of the selection: collecting their parameter names,
// reading, writing and describing one parameter, and checking for folded text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ext_object.h"

struct CallContext;
struct ItemRecord;
struct ParRecord;
struct RYXTEXT;

enum class ObjParamMode { Names = 0, Get = 1, Set = 2, Type = 3, Check = 4 };

// What one operation carries from object to object.
struct ObjParamVisitor {
    // Hands one item to the operation: nonzero ends the walk (-3 when an object aborted it).
    int Visit(RYXTEXT* document, ParRecord* par, ItemRecord* item);
    // Whether the last visited objects changed size; clears the mark.
    bool TakeChanged();

    bool changed = false;
    bool anyChanged = false;
    bool valueSet = false;
    const char* typeName = nullptr;  // not owned
    std::vector<std::string> typeList;
    std::vector<std::string> nameList;
    ObjParamMode mode = ObjParamMode::Names;
    const char* paramName = nullptr;  // not owned
    std::string value;
    bool hasValue = false;
    bool done = false;
    ParamTypeRecord* typeRecord = nullptr;  // not owned
    std::int32_t kind = 0;

  private:
    int CollectNames(ExtObject* object);
    int GetValue(ExtObject* object);
    int SetValue(RYXTEXT* document, ExtObject* object);
};

// Walks the selection (an empty one counts the object right behind the caret) and hands every object
// item to the visitor; paragraphs whose objects changed size are laid out anew. The first nonzero
// answer of Visit, or 0.
int VisitSelObjects(CallContext* context, ObjParamVisitor* visitor);

// Finds the object in the document by ExtObject::IsSame: true with its paragraph and offset.
bool FindObjectLocation(CallContext* context, ExtObject* object, std::int32_t* paragraph,
                        std::int32_t* offset);

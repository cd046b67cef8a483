// The embedded objects of a paragraph whose item list is not built: they sit in its object list in
// text order, the n-th object belonging to the n-th object mark ("\n") of the text. An empty entry
// stands for an object that was moved out (into a fragment) while its mark is still in the text.
#pragma once

#include <cstdint>

#include "engine/dyn_array.h"

struct ExtObject;
struct ParRecord;

// The object list index of the object whose mark stands at the offset: the number of marks before it.
std::uint32_t ParObjectIndexAt(const ParRecord* par, std::int32_t offset);
// The object whose mark stands at the offset; none when the character there is not a mark.
ExtObject* ParObjectAt(const ParRecord* par, std::int32_t offset);
// Moves the entries of [from, to) to the end of the destination list (empty ones too, so that the
// destination's entries keep matching its marks) and leaves empty entries in their place. False when
// memory ran out; nothing has moved then.
bool ParMoveObjects(ParRecord* par, std::int32_t from, std::int32_t to, DynArray* destination);
// Takes the object at the offset out of the paragraph, leaving an empty entry; none when there is none.
ExtObject* ParTakeObjectAt(ParRecord* par, std::int32_t offset);
// A paragraph record whose object marks are still "\r" (as a fragment carries them) takes them as
// its own: each becomes "\n" while its list has an entry for it, "?" otherwise.
void ParBindMarks(ParRecord* par);
// Tells every object of the object list that it leaves the paragraph, destroys it and empties the list.
void ParReleaseObjects(ParRecord* par);

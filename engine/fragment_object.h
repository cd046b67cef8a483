// A fragment: an embedded object that carries copied paragraphs. Undo keeps the text a step replaced
// in a chain of them, and folding replaces each stretch of hidden text by one, so that the stretch
// takes a single character position.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ext_object.h"
#include "engine/text_pos.h"

struct CallContext;
struct FragmentObject;
struct ParRecord;
struct RYXTEXT;

// The object table with the four chain operations behind the 24 common slots.
struct FragmentObjectOps {
    ExtObjectOps base;
    void (*LinkBefore)(FragmentObject* self, FragmentObject* other);
    void (*LinkAfter)(FragmentObject* self, FragmentObject* other);
    void (*Unlink)(FragmentObject* self);
    void (*ClearLinks)(FragmentObject* self);
};

extern const FragmentObjectOps kFragmentObjectOps;

// Hidden text made hidden through the font carries this level.
constexpr std::int32_t kHiddenLevelFont = 32000;

struct FragmentObject : ExtObject {
    FragmentObject* next = nullptr;
    FragmentObject* previous = nullptr;  // none marks the head of a chain
    ParRecord* paragraph = nullptr;      // owned
    std::int32_t partial = 0;            // 1: the paragraph is a piece of one
    std::int32_t breakFlag = 0;          // 1: a paragraph break follows the piece
    std::int32_t level = 0;              // the lowest hidden value of a folded stretch
    // Where the carried paragraph's table stood when it was copied: whether the table also held the
    // paragraph before it, the one after it, and the range's end paragraph. Marks alone cannot tell a
    // cell of a neighbouring table from a new table with the same marks; these can.
    bool tableNoted = false;  // the paragraph stood in a table, linked or released, when it was copied
    bool tableBefore = false;
    bool tableNext = false;
    bool tableAtEnd = false;

    FragmentObject();
    // Releases the carried paragraph with its objects; a head takes the rest of its chain with it.
    ~FragmentObject();

    // This fragment goes in front of `other` (none: it leaves every chain); the link from the fragment
    // that came before `other` is the caller's to set.
    void LinkBefore(FragmentObject* other) { Ops()->LinkBefore(this, other); }
    // This fragment goes behind `other`; the link back from the fragment after it is the caller's.
    void LinkAfter(FragmentObject* other) { Ops()->LinkAfter(this, other); }
    // Takes the fragment out of its chain, joining its neighbours.
    void Unlink() { Ops()->Unlink(this); }
    void ClearLinks() { Ops()->ClearLinks(this); }

  private:
    const FragmentObjectOps* Ops() const { return reinterpret_cast<const FragmentObjectOps*>(ops); }
};

// The object as a fragment, or none when it is some other kind of object.
FragmentObject* AsFragment(ExtObject* object);

// Destroys a whole chain from its head; none does nothing.
void FragmentChainDestroy(FragmentObject* head);

// The lowest hidden value the last search for visible text met; fragments made for undo take it too.
extern std::int32_t FoldLevelTracker;

// A new paragraph record with the text, runs and objects of [from, to) of a paragraph, or none for an
// empty or reversed range. The objects of the range move into the copy's object list; the source keeps
// an empty entry in their place, so that its remaining objects still match its text.
ParRecord* CopyParFragment(RYXTEXT* document, ParRecord* par, std::int32_t from, std::int32_t to);

// Copies a range of the document into a new chain of fragments, one per paragraph or piece, moving the
// range's objects into them. None for an empty range.
FragmentObject* CopyRangeToFragment(CallContext* context, std::int32_t startPar, std::int32_t startOffset,
                                    std::int32_t startHint, std::int32_t endPar, std::int32_t endOffset,
                                    std::int32_t endHint);

// Adds to a chain that ends in a break the document's last paragraph whole, when it is empty: a step
// that removes that paragraph with the break in front of it then gives it back with its own format,
// runs and table place, where the break alone would give it those of the paragraph it was split from.
void CarryLastPar(RYXTEXT* document, FragmentObject* chain);

// A position counted from the end of the document: it stays valid while text before it is inserted or
// removed.
struct EndDistance {
    std::int32_t pars;   // paragraphs behind the position's paragraph
    std::int32_t chars;  // characters behind the position in its paragraph
};
EndDistance DistanceToEnd(const RYXTEXT* document, TextPos position);
TextPos PosFromEnd(const RYXTEXT* document, EndDistance distance);

// Inserts the paragraphs of a chain at a position, the first of them in place of `removal` characters,
// and destroys the chain; the objects the fragments carried belong to the document afterwards. An end
// position behind the insertion is moved along with the text.
// True when the paragraph at the index stands outside a table whose first paragraph follows it.
bool StandsInFrontOfTable(RYXTEXT* document, std::int32_t index);
// An unlinked paragraph with table marks made a paragraph outside tables, at its own indent from the
// left margin.
void LeaveTableMarks(const RYXTEXT* document, ParRecord* par);
// Joins such a paragraph to that table paragraph: its characters, runs and objects go to the start of
// the table paragraph, which keeps its format and cell; a delete refuses this join. False when memory
// ran out and nothing changed.
bool JoinInFrontOfTable(CallContext* context, std::int32_t index);
void UnfoldObjects(CallContext* context, FragmentObject* chain, TextPos position, std::int32_t removal,
                   TextPos* end);

// The paragraph formats, table notes and shape of a chain, without its text or objects: an unfold
// keeps them, so that folding the same text again gives back the fragments it took out, even where
// the text came back inside a table its mark had been moved into. None when memory ran out.
FragmentObject* CopyChainFormats(RYXTEXT* document, const FragmentObject* chain);
// Gives each fragment of the chain the format and notes of its counterpart in `formats`, when both
// chains have the same shape (as many fragments, the same pieces and breaks); else changes nothing.
void RestoreChainFormats(RYXTEXT* document, FragmentObject* chain, const FragmentObject* formats);

// Every paragraph that fragments carry outside the text: those of the undo steps, newest first, then
// those folded into the document's paragraphs, nested fragments included.
void ForEachCarriedPar(RYXTEXT* document, const std::function<void(ParRecord*)>& visit);
// Every paragraph record kept outside the text: the carried ones, and the formats unfold steps keep
// for folding their text again.
void ForEachHeldPar(RYXTEXT* document, const std::function<void(ParRecord*)>& visit);

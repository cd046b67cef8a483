// The writer's hold on a rich-text control on one of its forms: properties set and read by name,
// and the control's tag search of its C interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace ole {
class ControlSite;
class IUnknown;
}  // namespace ole

namespace writer {

// Loads the control's library beside the program (or where it was built), registers it and keeps
// it loaded. False when the library is missing or refuses to register.
bool RegisterRichTextControl(const std::string& appDir);

// An export of the control's library by name; nullptr when the library or the export is missing.
void* ControlExport(const char* name);

inline constexpr std::int32_t kPhraseNotFound = -4096;

class PlanControl {
  public:
    explicit PlanControl(ole::ControlSite& site) : site_(site) {}

    // Each answers false when the control has no such member or raised an error; the error's text
    // is kept in LastError().
    bool Set(std::string_view name, long value);
    bool SetText(std::string_view name, std::string_view text);
    long Get(std::string_view name);
    std::string GetText(std::string_view name);
    bool Call(std::string_view name);
    const std::string& LastError() const { return lastError_; }

    // Writes the selection to FileName in the DataType format; false when the control could not,
    // whether it raised an error or only answers the failure when FileSave is read back.
    bool SaveSelection();

    // Searches forward from the caret for text of run tag value and selects it; true when found.
    bool FindHTag(std::int32_t value);
    // One of the control's tag searches (FIND_HTAG, FIND_NTAG, FIND_PTAG) as it answers; 0 when the
    // library does not offer it.
    std::int32_t TagSearch(const char* exportName, std::int32_t value, std::int32_t count);

    // The start of a paragraph in twips, in the origin of DocHeight and ScrollVert; false when the
    // library does not offer the conversion.
    bool ParagraphXY(std::int32_t paragraph, std::int32_t& x, std::int32_t& y);
    // The same for a character of a paragraph: the top of its line and its left edge.
    bool PositionXY(std::int32_t paragraph, std::int16_t character, std::int32_t& x, std::int32_t& y);
    // The control's phrase search from the caret (the caret stays): the linear offset of the match,
    // or kPhraseNotFound.
    std::int32_t FindPhrase(const std::string& text, bool down, bool matchCase);

    // Sets the control's painting protection (the WriteProtect levels) without the repaint and scroll
    // bar update that the property makes; answers the level it had.
    std::int16_t SetWriteProtectQuietly(std::int16_t level);

    // Opens (true) or closes a group of edits that the control's undo takes back as one step.
    bool UndoGroup(bool open);

    // The automation pointer that the C interface takes by address.
    ole::IUnknown** Handle();

  private:
    ole::ControlSite& site_;
    ole::IUnknown* handle_ = nullptr;
    std::string lastError_;
};

}  // namespace writer

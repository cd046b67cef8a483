// The plan catalogue "kv3.ini" in the data folder: the list of plans in [titles], one section of
// details per plan, and in [counter] the number that names the next new plan's file. Every call
// opens the file and closes it again.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace writer {

inline constexpr char kCatalogueFile[] = "kv3.ini";
inline constexpr char kPlanExtension[] = ".kv3";

// The eleven detail keys of a plan's section, each also the name of the plan dialog's edit box that
// shows it, in the order that the plan dialog writes them.
inline constexpr std::array<const char*, 11> kPlanDetailKeys = {"coname",  "coaddr1",  "coaddr2", "coaddr3",
                                                                "coaddr4", "coaddr5",  "cotel",   "cofax",
                                                                "codate",  "coauthor", "comd"};

// The report of a catalogue entry whose file is not a file of the user-data folder.
inline constexpr char kOutsidePlanFile[] =
    "This plan's file is not a file of the user data folder, so the plan cannot be opened.";

// The longest name the new-plan dialog takes.
inline constexpr int kMaxPlanNameLength = 60;

// The report of a new plan's name that is one of the catalogue's own sections or keys.
inline constexpr char kReservedName[] =
    "This name is used by the plan catalogue itself - please choose another.";

struct PlanDetail {
    std::string key;
    std::string value;
};

std::string CataloguePath();

// The plans in list order.
std::vector<std::string> CataloguePlanNames();
// Whether the catalogue lists a plan of that name (without regard to case).
bool IsCataloguePlan(std::string_view planName);
// The plan's details in the order of kPlanDetailKeys; missing ones are empty.
std::vector<PlanDetail> ReadPlanDetails(std::string_view planName);
// Lists the plan in [titles] and writes its details. False when the catalogue cannot be written.
bool WritePlanEntry(std::string_view planName, const std::vector<PlanDetail>& details);
// The plan's file name within the user-data folder ("" when the entry has none).
std::string PlanFileName(std::string_view planName);
// Shown when the counter cannot name another file: its next value would not fit its number.
inline constexpr char kCounterFullMessage[] = "The plan catalogue has no file number left for a new plan.";
// Whether the counter can still name a new plan's file.
bool NewPlanFileLeft();
// A catalogue file name that names a file of the user-data folder itself: a bare name, not "." or
// "..". Anything else (a folder, a drive, a way out with "..") is never opened, written or deleted.
bool IsPlanFileName(std::string_view fileName);
// Gives the plan the next file of the counter and advances the counter; answers the file name,
// or "" when the catalogue cannot be written or the counter is spent (so that no two plans ever
// share a file).
std::string TakeNewPlanFile(std::string_view planName);
// Removes the plan's entry and its file; remaining is the list without it, in list order.
void DeletePlan(std::string_view planName, const std::vector<std::string>& remaining);

// A name that the catalogue can hold: not empty, no brackets, no "=" and no leading ";", unique
// without regard to case, and
// neither one of the catalogue's own sections nor one of its keys (a plan's section would merge
// with it). Answers the message of the last check that fails, or "" when none does.
std::string CheckNewPlanName(std::string_view name, const std::vector<std::string>& existing);

}  // namespace writer

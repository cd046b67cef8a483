#include "writer/plan_catalogue.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

#include "platform/win/codepage.h"
#include "platform/win/ini_file.h"
#include "platform/win/paths.h"
#include "writer/globals.h"

namespace writer {

namespace {

constexpr char kTitles[] = "titles";
constexpr char kCounter[] = "counter";
constexpr char kCounterKey[] = "no";
constexpr char kFileNameKey[] = "filename";

win::IniFile Catalogue() {
    return win::IniFile(CataloguePath());
}

int Counter(const win::IniFile& catalogue) {
    return catalogue.ReadInteger(kCounter, kCounterKey, -1);
}

// The catalogue's own sections and keys, which no plan may be named after.
bool IsReservedName(std::string_view name) {
    const std::string upper = win::ToUpperBytes(name);
    for (const char* reserved : {kTitles, kCounter, kCounterKey, kFileNameKey})
        if (upper == win::ToUpperBytes(reserved)) return true;
    for (const char* key : kPlanDetailKeys)
        if (upper == win::ToUpperBytes(key)) return true;
    return false;
}

}  // namespace

std::string CataloguePath() {
    return DataDir + kCatalogueFile;
}

std::vector<std::string> CataloguePlanNames() {
    return Catalogue().ReadSection(kTitles);
}

bool IsCataloguePlan(std::string_view planName) {
    const std::string upper = win::ToUpperBytes(planName);
    for (const std::string& name : CataloguePlanNames())
        if (win::ToUpperBytes(name) == upper) return true;
    return false;
}

std::vector<PlanDetail> ReadPlanDetails(std::string_view planName) {
    // The section read once for all eleven keys: a catalogue of thousands of plans is read once.
    const std::vector<std::pair<std::string, std::string>> entries = Catalogue().ReadSectionValues(planName);
    std::vector<PlanDetail> details;
    for (const char* key : kPlanDetailKeys) {
        std::string value;
        for (const auto& [name, text] : entries) {
            if (win::CompareNoCase(name, key) == 0) {
                value = text;
                break;
            }
        }
        details.push_back({key, value});
    }
    return details;
}

bool WritePlanEntry(std::string_view planName, const std::vector<PlanDetail>& details) {
    win::IniFile catalogue = Catalogue();
    bool written = catalogue.WriteString(kTitles, planName, planName);
    for (const PlanDetail& detail : details)
        written = catalogue.WriteString(planName, detail.key, detail.value) && written;
    return written;
}

std::string PlanFileName(std::string_view planName) {
    return Catalogue().ReadString(planName, kFileNameKey, "");
}

bool NewPlanFileLeft() {
    return Counter(Catalogue()) < std::numeric_limits<int>::max();
}

bool IsPlanFileName(std::string_view fileName) {
    return !fileName.empty() && win::IsBareFileName(fileName) && fileName != "." && fileName != "..";
}

std::string TakeNewPlanFile(std::string_view planName) {
    win::IniFile catalogue = Catalogue();
    const int counter = Counter(catalogue);
    if (counter == std::numeric_limits<int>::max()) return {};
    const std::string fileName = std::to_string(counter) + kPlanExtension;
    if (!catalogue.WriteInteger(kCounter, kCounterKey, counter + 1)) return {};
    if (!catalogue.WriteString(planName, kFileNameKey, fileName)) return {};
    return fileName;
}

void DeletePlan(std::string_view planName, const std::vector<std::string>& remaining) {
    win::IniFile catalogue = Catalogue();
    // Only a file of the user-data folder itself is ever deleted, whatever the entry says.
    const std::string fileName = catalogue.ReadString(planName, kFileNameKey, "");
    if (IsPlanFileName(fileName)) {
        const QString path = QString::fromStdString(win::ResolvePath(UserDataDir + fileName));
        if (QFileInfo(path).isFile()) QFile::remove(path);
    }
    // The list is written anew without the plan, and its section goes, in one write of the
    // catalogue: one write per plan left would make deleting from a long list take minutes.
    std::vector<std::pair<std::string, std::string>> titles;
    titles.reserve(remaining.size());
    for (const std::string& name : remaining) titles.emplace_back(name, name);
    catalogue.EraseAndWrite({kTitles, std::string(planName)}, kTitles, titles);
}

std::string CheckNewPlanName(std::string_view name, const std::vector<std::string>& existing) {
    std::string message;
    if (name.find('[') != std::string_view::npos) message = "Illegal character in plan name - '['.";
    if (name.find(']') != std::string_view::npos) message = "Illegal character in plan name - ']'.";
    // The catalogue is an INI file: "=" would end the plan's key in [titles], and a leading ";"
    // would make its line a comment.
    if (name.find('=') != std::string_view::npos) message = "Illegal character in plan name - '='.";
    if (name.starts_with(';')) message = "Illegal character in plan name - ';'.";
    if (name.empty()) message = "You must enter a name for your plan.";
    if (IsReservedName(name)) message = kReservedName;
    const std::string upper = win::ToUpperBytes(name);
    for (const std::string& plan : existing)
        if (win::ToUpperBytes(plan) == upper) message = "Plan name already exists";
    return message;
}

}  // namespace writer

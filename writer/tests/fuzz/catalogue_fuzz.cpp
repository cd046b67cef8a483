// libFuzzer target: a plan catalogue read as the plan dialog reads it (the list, each plan's details
// and file), then a new plan entered, which advances the counter.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/fuzz_support.h"
#include "platform/win/paths.h"
#include "writer/globals.h"
#include "writer/plan_catalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartFuzzProcess();
    writer::SetFolders(fuzzing::TempPath("writer"));
    std::filesystem::create_directories(win::ResolvePath(writer::DataDir));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteInput(win::ResolvePath(writer::CataloguePath()), data, size);
    const std::vector<std::string> names = writer::CataloguePlanNames();
    std::size_t read = 0;
    for (const std::string& name : names) {
        if (++read > 8) break;
        writer::ReadPlanDetails(name);
        writer::PlanFileName(name);
    }
    if (writer::CheckNewPlanName("Fuzz plan", names).empty()) writer::TakeNewPlanFile("Fuzz plan");
    return 0;
}

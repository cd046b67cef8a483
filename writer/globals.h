// The writer's state that lives as long as the program: its folders, the plan being opened or
// edited, its page margins and the settings read at start-up.
#pragma once

#include <array>
#include <string>

namespace writer {

// The program's caption and the settings file of the suite.
inline constexpr char kProgramTitle[] = "Kelvor Business Plan 3.1";
inline constexpr char kSettingsFile[] = "Kelvor.INI";
inline constexpr char kWriterSection[] = "Kv3";

// Page margins in inches, in the order left, right, top, bottom.
struct Margins {
    float left = 1;
    float right = 1;
    float top = 1;
    float bottom = 1;
};

// The folder of the program file and the two beside it, each with its closing backslash.
extern std::string AppDir;
extern std::string DataDir;
extern std::string UserDataDir;

extern bool PrinterPresent;
extern bool ShowTips;
extern bool StartFlag;
extern bool PlanModified;

extern float MarginL;
extern float MarginR;
extern float MarginT;
extern float MarginB;
extern Margins DefaultMargins;
extern float TextWidthIn;
extern float TextHeightIn;
// Screen pixels per 1/16 inch, the ruler's grid.
extern float RulerStep;

extern std::string WebHome;
extern std::string WebExe;

extern std::string PlanName;
extern std::string PlanPath;
extern bool NewPlanFlag;
extern std::string NewPlanSource;

// The integer nearest to value, halves going to the even neighbour.
int Nearest(double value);

// Fixes AppDir and the data and user-data folders under it; appDir is given with or without its
// closing separator.
void SetFolders(const std::string& appDir);

// The current margins of the open plan as one record, and setting them from one.
Margins PlanMargins();
void SetPlanMargins(const Margins& margins);

}  // namespace writer

// The fixed unit numbers of the program's files, shared by every layer that
// opens or writes them.
#pragma once

namespace gralvo {

inline constexpr int kInputUnit = 14;          // the raw file and the pith-offset file
inline constexpr int kReportUnit = 16;         // the report file, open for the whole run
inline constexpr int kCurveUnit = 17;          // the RCS file
inline constexpr int kClassCurveUnit = 17;     // the class curves with their standard errors
inline constexpr int kAgeClassSaveUnit = 18;   // the age-class save files
inline constexpr int kAgeClassSaveUnit24 = 37; // the same in the earlier release
inline constexpr int kSeriesSaveUnit = 26;     // the series save files

}  // namespace gralvo

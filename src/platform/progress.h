// Progress reports of a run, handed to the host's observer when one is set.
#pragma once

#include <string_view>

namespace tqs {

bool ProgressWanted();
// Reports a stage; `total` 0 when the amount of work is unknown.
void ReportProgress(std::string_view stage, long long done = 0, long long total = 0);

}  // namespace tqs

namespace tqs::stage {
// The stage names a run reports, in the order they come.
inline constexpr std::string_view kPreflight = "preflight";
inline constexpr std::string_view kReadingParts = "reading parts";
inline constexpr std::string_view kTraversingNodes = "traversing nodes";  // done/total: nodes
inline constexpr std::string_view kReadingMode = "reading mode";          // done/total: modes
inline constexpr std::string_view kGrading = "grading";
inline constexpr std::string_view kWriting = "writing";
}  // namespace tqs::stage

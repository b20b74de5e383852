// The stage names a run reports to the progress observer, in the order they come; the tools show
// them as they are.
#pragma once

#include <string_view>

namespace tqs::stage {

inline constexpr std::string_view kPreflight = "preflight";
inline constexpr std::string_view kReadingParts = "reading parts";
inline constexpr std::string_view kTraversingNodes = "traversing nodes";  // done/total: nodes
inline constexpr std::string_view kReadingMode = "reading mode";          // done/total: modes
inline constexpr std::string_view kGrading = "grading";
inline constexpr std::string_view kWriting = "writing";

}  // namespace tqs::stage

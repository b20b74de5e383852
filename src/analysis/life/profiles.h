// The built-in profiles, each with its breakpoints, the overall level its source quotes and the
// source, so that `--profile NAME` means the same load on every machine.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/life/psd.h"

namespace tqs::life {

struct BuiltInProfile {
  std::string_view name;
  std::string_view title;
  std::string_view source;
  // The overall level the source quotes (or the one integrated from its breakpoints where the
  // source rounds it), in g rms.
  double quotedGrms = 0.0;
  std::vector<PsdPoint> points;
};

std::span<const BuiltInProfile> BuiltInProfiles();
const BuiltInProfile* FindBuiltInProfile(std::string_view name);
// The names, separated by ", ", for messages and help.
std::string BuiltInProfileNames();

}  // namespace tqs::life

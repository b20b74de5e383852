// The exported profile and duration helpers, over the layer's own.
#include "analysis/life/exposure.h"
#include "analysis/life/profiles.h"
#include "analysis/life/steinberg.h"
#include "tqsolver/life.h"

namespace tqs {

// Passes the built-in profiles, package constants and duration parsing of the internal layer to
// outside callers, as owned strings and plain result types in place of the layer's own. Unknown
// names and words come back as an empty optional, without a report from these functions.
std::vector<std::string> LifeProfileNames() {
  std::vector<std::string> names;
  for (const auto& profile : life::BuiltInProfiles()) names.emplace_back(profile.name);
  return names;
}

std::optional<LifeProfileInfo> LifeProfile(const std::string& name) {
  const auto* profile = life::FindBuiltInProfile(name);
  if (profile == nullptr) return std::nullopt;
  // The rms here is the figure quoted in the profile table, whereas ComputeLife integrates its own
  // from the points.
  LifeProfileInfo info{std::string(profile->name),
                       std::string(profile->title),
                       std::string(profile->source),
                       profile->quotedGrms,
                       {}};
  for (const auto& p : profile->points) info.points.push_back({p.frequencyHz, p.g2PerHz});
  return info;
}

std::optional<double> LifePackageConstant(const std::string& packageClass) {
  const auto parsed = life::ParsePackageClass(packageClass);
  if (!parsed) return std::nullopt;
  return life::SteinbergC(*parsed);
}

std::string LifePackageClassWords() { return std::string(life::PackageClassWords()); }

std::optional<double> ParseLifeDuration(const std::string& text) {
  return life::ParseDuration(text);
}

}  // namespace tqs

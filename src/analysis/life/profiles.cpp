// The built-in profiles. Only profiles whose breakpoints are published in a source named here
// are built in; any other is given as a CSV file.
#include "analysis/life/profiles.h"

#include <string>

namespace tqs::life {

std::span<const BuiltInProfile> BuiltInProfiles() {
  static const std::vector<BuiltInProfile> profiles = {
      {"navmat",
       "NAVMAT P-9492 random screening",
       "NAVMAT P-9492, Navy Manufacturing Screening Program (1979), random vibration spectrum: "
       "+3 dB/octave from 20 to 80 Hz, 0.04 g2/Hz from 80 to 350 Hz, -3 dB/octave to 2000 Hz; "
       "the source rounds the overall level to 6.0 grms",
       6.06,
       {{20.0, 0.01}, {80.0, 0.04}, {350.0, 0.04}, {2000.0, 0.007}}},
      {"flat",
       "flat 0.04 g2/Hz, 20 to 2000 Hz",
       "white noise of 0.04 g2/Hz over 20-2000 Hz, the common flat screening level; "
       "sqrt(0.04 x 1980) = 8.90 grms",
       8.90,
       {{20.0, 0.04}, {2000.0, 0.04}}},
  };
  return profiles;
}

const BuiltInProfile* FindBuiltInProfile(std::string_view name) {
  for (const BuiltInProfile& profile : BuiltInProfiles()) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

std::string BuiltInProfileNames() {
  std::string names;
  for (const BuiltInProfile& profile : BuiltInProfiles()) {
    if (!names.empty()) names += ", ";
    names += profile.name;
  }
  return names;
}

}  // namespace tqs::life

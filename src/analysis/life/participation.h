// The modal data a response needs beside the shapes, from the analysis directory's
// modal_participation.txt: per mode the frequency, the participation factors and effective masses
// in x, y and z, and the total mass (the model's units).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tqs::life {

inline constexpr std::string_view kParticipationFile = "modal_participation.txt";

struct ModeParticipation {
  int mode = 0;
  double frequencyHz = 0.0;
  std::array<double, 3> gamma{};
  std::array<double, 3> effectiveMass{};
};

struct Participation {
  std::vector<ModeParticipation> modes;
  double totalMass = 0.0;
};

// Every fault is an error naming the file and the line and saying which command writes the file.
std::optional<Participation> ReadParticipation(const std::string& path);

}  // namespace tqs::life

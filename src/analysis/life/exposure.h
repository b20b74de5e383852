// The exposure of a life calculation: the axis the base shakes in and for how long.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tqs::life {

enum class Axis { X = 0, Y = 1, Z = 2 };

std::optional<Axis> ParseAxis(std::string_view text);
char AxisName(Axis axis);

// "30min", "2h", "1.5h", "90s", "1h30min", "2d": numbers each followed by a unit (s, min, h, d),
// their sum in seconds. Nothing for an empty text, a number without its unit, an unknown unit, or
// a total that is not above zero.
std::optional<double> ParseDuration(std::string_view text);
// The seconds as "2 h", "30 min", "45 s".
std::string DurationText(double seconds);

struct Exposure {
  Axis axis = Axis::Z;
  double seconds = 0.0;
};

}  // namespace tqs::life

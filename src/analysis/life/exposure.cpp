// Axis and duration words.
#include "analysis/life/exposure.h"

#include <cctype>
#include <cmath>

#include "text/diagnostics.h"
#include "text/text_scanner.h"

namespace tqs::life {

// Parses axis letters and duration texts, and turns both back into words. ParseDuration adds up
// pairs of number and unit from left to right: "1h30min" is 3600 + 1800 = 5400 seconds, which
// DurationText gives as "1.5 h". That text holds a space, which ParseDuration rejects, so it
// cannot be parsed back.
std::optional<Axis> ParseAxis(std::string_view text) {
  if (text == "x" || text == "X") return Axis::X;
  if (text == "y" || text == "Y") return Axis::Y;
  if (text == "z" || text == "Z") return Axis::Z;
  return std::nullopt;
}

// Relies on the enum values 0 to 2 as indexes.
char AxisName(Axis axis) { return "xyz"[static_cast<int>(axis)]; }

std::optional<double> ParseDuration(std::string_view text) {
  double total = 0.0;
  std::size_t at = 0;
  if (text.empty()) return std::nullopt;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
      ++end;
    const auto number = ParseWholeDouble(text.substr(at, end - at));
    // A sign or a blank ends the scan at once, so "-5s" stops here; "1e3s" fails below, on the
    // unit "e".
    if (end == at || !number) return std::nullopt;
    std::size_t unitEnd = end;
    while (unitEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[unitEnd])))
      ++unitEnd;
    const std::string_view unit = text.substr(end, unitEnd - end);
    double scale = 0.0;
    if (unit == "s")
      scale = 1.0;
    else if (unit == "min")
      scale = 60.0;
    else if (unit == "h")
      scale = 3600.0;
    else if (unit == "d")
      scale = 86400.0;
    else
      return std::nullopt;
    total += *number * scale;
    at = unitEnd;
  }
  // Very long numbers can add up to infinity, and "0s" has valid parts but no duration.
  if (!std::isfinite(total) || total <= 0.0) return std::nullopt;
  return total;
}

std::string DurationText(double seconds) {
  if (seconds >= 3600.0) return NumberText(seconds / 3600.0) + " h";
  if (seconds >= 60.0) return NumberText(seconds / 60.0) + " min";
  return NumberText(seconds) + " s";
}

}  // namespace tqs::life

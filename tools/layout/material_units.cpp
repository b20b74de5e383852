// The plausible ranges and the units a misplaced number is tried in.
#include "layout/material_units.h"

#include <span>
#include <string_view>

#include "layout/text_fields.h"
#include "text/diagnostics.h"

namespace tqs::layout {

namespace {

// Tests a number against a range and, when it lies outside, tries it in other common units and
// names those that would bring it inside. The two public functions supply the range and the unit
// table, and Implausible does the work for both.
struct Unit {
  std::string_view name;
  double factor;  // one of it in the file's unit
};

std::optional<std::string> Implausible(double value, double least, double greatest,
                                       std::string_view quantity, std::string_view fileUnit,
                                       std::span<const Unit> units) {
  // Both ends of the range count as plausible.
  if (value >= least && value <= greatest) return std::nullopt;
  std::string message = NumberText(value) + " is not " + std::string(quantity) + " in " +
                        std::string(fileUnit) + " (" + NumberText(least) + " to " +
                        NumberText(greatest) + ")";
  std::string guesses;
  for (const Unit& u : units) {
    const double converted = value * u.factor;
    // Several units can fit, and each is named: a density of 0.3 becomes 3e-10 t/mm³ from g/cm³
    // and about 8.3e-9 from lb/in³, both within the range.
    if (converted < least || converted > greatest) continue;
    guesses += (guesses.empty() ? "" : ", or ") + std::string(u.name) + ": " + NumberText(value) +
               " " + std::string(u.name) + " is " + NumberText(converted) + " " +
               std::string(fileUnit);
  }
  // Zero and negative numbers fit in no unit, so their message ends without a guess.
  if (!guesses.empty()) message += "; it looks like " + guesses;
  return message;
}

}  // namespace

std::optional<std::string> ImplausibleModulus(double mpa) {
  // A modulus of 3500000 is 3.5 MPa if read in Pa and about 24132 MPa if read in psi, so the
  // message offers both.
  static constexpr Unit kUnits[] = {{"Pa", 1e-6}, {"GPa", 1e3}, {"psi", 6.894757e-3}};
  return Implausible(mpa, kLeastModulusMPa, kGreatestModulusMPa, "a modulus", "MPa", kUnits);
}

std::optional<std::string> ImplausibleDensity(double tonnesPerMm3) {
  static constexpr Unit kUnits[] = {
      {"kg/m³", 1e-12}, {"g/cm³", 1e-9}, {"kg/mm³", 1e-3}, {"lb/in³", 2.767990e-8}};
  return Implausible(tonnesPerMm3, kLeastDensity, kGreatestDensity, "a density", "t/mm³", kUnits);
}

}  // namespace tqs::layout

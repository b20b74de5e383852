// Whether a material's modulus and density are plausible in the board file's units (MPa, t/mm³),
// and, when they are not, which common unit the number was probably written in.
#pragma once

#include <optional>
#include <string>

namespace tqs::layout {

// The plausible ranges, wide enough for every solid a board or a part is made of: from soft
// foams and rubbers to diamond, and from foams to the densest metals.
inline constexpr double kLeastModulusMPa = 0.1;
inline constexpr double kGreatestModulusMPa = 1.2e6;
inline constexpr double kLeastDensity = 5e-11;      // t/mm³, 50 kg/m³
inline constexpr double kGreatestDensity = 2.5e-8;  // t/mm³, 25000 kg/m³

// Nothing for a modulus in MPa within the range; otherwise what is wrong with it, with the
// units it reads plausibly in ("24000000000 is not a modulus in MPa (0.1 to 1.2e+06); it looks
// like Pa: 24000000000 Pa is 24000 MPa").
std::optional<std::string> ImplausibleModulus(double mpa);
// The same for a density in t/mm³.
std::optional<std::string> ImplausibleDensity(double tonnesPerMm3);

}  // namespace tqs::layout

// The Steinberg criterion and its life curve.
#include "analysis/life/steinberg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace tqs::life {

namespace {

// Estimates the vibration fatigue life of a part on a board. The package class supplies the factor
// c, which with the board and part dimensions gives an allowable displacement; CyclesToFailure
// places an amplitude on the life curve through that allowable, and ThreeBandDamage sums the
// damage of a random response from three points of the curve. The functions keep no state, and
// lengths enter and leave in mm.
std::string Lower(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::optional<PackageClass> ParsePackageClass(std::string_view text) {
  const std::string word = Lower(text);
  if (word == "bga") return PackageClass::Bga;
  if (word == "leadless" || word == "lccc" || word == "qfn" || word == "dfn")
    return PackageClass::Leadless;
  if (word == "leaded" || word == "dip" || word == "qfp" || word == "soic")
    return PackageClass::Leaded;
  if (word == "axial" || word == "fine-pitch") return PackageClass::Axial;
  return std::nullopt;
}

std::string_view PackageClassWords() {
  return "bga, leadless (lccc, qfn, dfn), leaded (dip, qfp, soic), axial (fine-pitch)";
}

std::string_view PackageClassName(PackageClass packageClass) {
  switch (packageClass) {
    case PackageClass::Bga:
      return "bga";
    case PackageClass::Leadless:
      return "leadless";
    case PackageClass::Leaded:
      return "leaded";
    case PackageClass::Axial:
      return "axial";
  }
  // Reached only by a value outside the enumerators; SteinbergC falls back to the leaded factor in
  // the same way.
  return "leaded";
}

double SteinbergC(PackageClass packageClass) {
  switch (packageClass) {
    case PackageClass::Bga:
      return 1.75;
    case PackageClass::Leadless:
      return 2.25;
    case PackageClass::Leaded:
      return 1.0;
    case PackageClass::Axial:
      return 0.75;
  }
  return 1.0;
}

double AllowableDisplacementMm(double boardEdgeMm, double thicknessMm, double lengthMm, double c) {
  const double b = boardEdgeMm / kMmPerInch;
  const double h = thicknessMm / kMmPerInch;
  const double l = lengthMm / kMmPerInch;
  constexpr double r = 1.0;
  // The lengths do not cancel, so the constant holds only for inches. A 254 mm edge, 2.54 mm
  // thickness, 25.4 mm part and c = 1 give 0.00022·10/(0.1·1) = 0.022 in, or about 0.559 mm.
  return 0.00022 * b / (c * h * r * std::sqrt(l)) * kMmPerInch;
}

double CyclesToFailure(double allowableMm, double amplitudeMm) {
  // No movement means unlimited life, and dividing by this infinity makes the damage terms zero.
  if (!(amplitudeMm > 0.0)) return std::numeric_limits<double>::infinity();
  // The steep exponent dominates: at twice the allowable the life falls by 2^6.4, about 84, to
  // some 237,000 cycles.
  return kReferenceCycles * std::pow(allowableMm / amplitudeMm, kLifeExponent);
}

double ThreeBandDamage(double upCrossingRate, double seconds, double sigmaMm, double allowableMm) {
  const double cycles = upCrossingRate * seconds;
  // With sigma at a third of the allowable, the 3σ term is 0.0433/2·10⁷ per cycle, about two
  // thirds of the total although it covers the fewest cycles. The shares add up to 0.9974, so
  // peaks beyond 3σ are not counted.
  return cycles * (0.6831 / CyclesToFailure(allowableMm, sigmaMm) +
                   0.2710 / CyclesToFailure(allowableMm, 2.0 * sigmaMm) +
                   0.0433 / CyclesToFailure(allowableMm, 3.0 * sigmaMm));
}

}  // namespace tqs::life

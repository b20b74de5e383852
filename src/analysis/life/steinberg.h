// Steinberg's allowable board displacement under a part, the displacement-life curve through it
// and the three-band Miner damage of a Gaussian response. Lengths are mm at this interface; the
// formula itself is evaluated in inches, the units its constant 0.00022 belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tqs::life {

enum class PackageClass { Bga, Leadless, Leaded, Axial };

// "bga"; "leadless", "lccc", "qfn", "dfn"; "leaded", "dip", "qfp", "soic"; "axial",
// "fine-pitch" (any case).
std::optional<PackageClass> ParsePackageClass(std::string_view text);
std::string_view PackageClassName(PackageClass packageClass);
// BGA 1.75, leadless chip carrier 2.25, leaded or DIP 1.0, axial-leaded or fine pitch 0.75.
double SteinbergC(PackageClass packageClass);
// The words ParsePackageClass takes, for messages.
std::string_view PackageClassWords();

inline constexpr double kMmPerInch = 25.4;
// N = 2·10⁷ cycles at Z = Z_allow; N ∝ Z^−6.4.
inline constexpr double kReferenceCycles = 2.0e7;
inline constexpr double kLifeExponent = 6.4;

// Z_allow = 0.00022·B/(c·h·r·√L) inches with r = 1 (the displacement it is compared with is the
// local one under the part), returned in mm: B the board edge parallel to the part, h the board
// thickness, L the part's length, all in mm.
double AllowableDisplacementMm(double boardEdgeMm, double thicknessMm, double lengthMm, double c);

// N(Z) = 2·10⁷·(Z_allow/Z)^6.4, for a single-amplitude displacement Z.
double CyclesToFailure(double allowableMm, double amplitudeMm);

// D = ν₀⁺·T·[0.6831/N(1σ) + 0.2710/N(2σ) + 0.0433/N(3σ)]: the share of a Gaussian response's
// cycles in the bands up to 1σ, 2σ and 3σ, each counted at its upper level.
double ThreeBandDamage(double upCrossingRate, double seconds, double sigmaMm, double allowableMm);

}  // namespace tqs::life

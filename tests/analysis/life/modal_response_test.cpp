// The modal response against closed forms: one mode under white noise (Miles' equation for the
// relative displacement, σ² = W·Q/(4ωₙ³), and ν₀⁺ = fₙ), the coupling of two modes against a
// brute-force integral of |ΣcH|²W, and the transmissibility at resonance.
#include "analysis/life/modal_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using tqs::life::ModalSpectrum;
using tqs::life::ModeDamping;
using tqs::life::Psd;

namespace {

constexpr double kG = 9806.65;  // mm/s² per g
constexpr double kPi = std::numbers::pi;

}  // namespace

TEST(ModalResponse, OneModeUnderWhiteNoiseMatchesMilesEquation) {
  // The band reaches far enough either side that the closed form over 0..∞ holds to 1e-5;
  // every damping from a lightly to a heavily damped board.
  for (const double fn : {50.0, 634.0, 1800.0}) {
    for (const double q : {5.0, std::sqrt(fn), 100.0}) {
      const double w = 0.04 * kG * kG;  // (mm/s²)²/Hz
      const Psd psd = *Psd::Make({{fn / 1e4, 0.04}, {fn * 1e4, 0.04}});
      const ModalSpectrum spectrum(psd, {{fn, 1.0 / (2.0 * q)}}, kG);
      const double c[] = {1.0};
      const auto m = spectrum.Of(c);
      const double wn = 2.0 * kPi * fn;
      const double miles = w * q / (4.0 * wn * wn * wn);
      EXPECT_NEAR(m.m0, miles, 1e-3 * miles) << fn << " Hz, Q " << q;
      EXPECT_NEAR(m.Rms(), std::sqrt(miles), 5e-3 * std::sqrt(miles));
      // ∫f²|H|²W df = W/(4ζωₙ·4π²)·... gives ν₀⁺ = fₙ exactly for white noise.
      EXPECT_NEAR(m.UpCrossingRate(), fn, 1e-3 * fn);
    }
  }
}

TEST(ModalResponse, ThePlateOfTheResearchNotesUnderTheFlatProfile) {
  // 634 Hz, Q = √634, φΓ = 16/π² at the centre of a simply supported plate, 0.04 g²/Hz over
  // 20-2000 Hz: Miles gives 0.0196 mm for the single degree of freedom, 1.62 times that at
  // the centre (checked by hand from σ² = W·Q/(4ωₙ³)).
  const double fn = 634.0;
  const Psd psd = *Psd::Make({{20, 0.04}, {2000, 0.04}});
  const ModalSpectrum spectrum(psd, {{fn, tqs::life::DefaultZeta(fn)}}, kG);
  const double c[] = {16.0 / (kPi * kPi)};
  EXPECT_NEAR(spectrum.Of(c).Rms(), 0.0317, 0.0005);
}

TEST(ModalResponse, TwoCoupledModesMatchABruteForceIntegral) {
  // Close modes of opposite sign interfere; the cross terms of the quadratic form must equal
  // the integral of |c₁H₁ + c₂H₂|²·W over a uniform grid a thousand times finer.
  const std::vector<ModeDamping> modes = {{300.0, 0.02}, {330.0, 0.04}};
  const Psd psd = *Psd::Make({{20, 0.01}, {80, 0.04}, {350, 0.04}, {2000, 0.007}});
  const ModalSpectrum spectrum(psd, modes, kG);
  const double c[] = {1.3, -0.7};
  double m0 = 0.0;
  double m2 = 0.0;
  const int steps = 2'000'000;
  const double df = (2000.0 - 20.0) / steps;
  for (int i = 0; i < steps; ++i) {
    const double f = 20.0 + (i + 0.5) * df;
    const double g = std::norm(tqs::life::Receptance(modes, c, f)) * psd.At(f) * kG * kG;
    m0 += g * df;
    m2 += g * f * f * df;
  }
  const auto m = spectrum.Of(c);
  EXPECT_NEAR(m.m0, m0, 1e-3 * m0);
  EXPECT_NEAR(m.m2, m2, 1e-3 * m2);
  EXPECT_NEAR(spectrum.ResponsePsd(c, 310.0),
              std::norm(tqs::life::Receptance(modes, c, 310.0)) * 0.04 * kG * kG, 1e-12);
}

TEST(ModalResponse, TransmissibilityIsOneBelowResonanceAndAboutQAtIt) {
  // One mode with c = 1: |1 + ω²H| is 1 at low frequency and |1 − jQ| = √(1 + Q²) at fₙ.
  const std::vector<ModeDamping> modes = {{500.0, 0.02}};
  const double c[] = {1.0};
  EXPECT_NEAR(tqs::life::Transmissibility(modes, c, 1.0), 1.0, 1e-5);
  EXPECT_NEAR(tqs::life::Transmissibility(modes, c, 500.0), std::sqrt(1.0 + 25.0 * 25.0), 1e-9);
}

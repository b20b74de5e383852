// The random response of a point of the board to base acceleration, by modal superposition:
// w(f) = Σᵢ cᵢ Hᵢ(f) a(f), Hᵢ = 1/(ωᵢ² − ω² + 2jζᵢωᵢω), where cᵢ = φᵢ(x)·Γᵢ is the mode's share
// at the point (mass-normalised shape times participation factor; any other quantity linear in
// the shapes, such as a curvature, superposes the same way). The response PSD is
// |Σ cᵢHᵢ|²·W(f) and its spectral moments m_k = ∫ f^k G df. Each moment is a quadratic form in c,
// so the integrals over the frequency grid are done once per profile and set of modes, and a
// point costs a few hundred multiplications however fine the grid.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "analysis/life/psd.h"

namespace tqs::life {

struct ModeDamping {
  double frequencyHz = 0.0;
  double zeta = 0.0;
};

// Q = √fₙ, the rule of thumb for boards: ζ = 1/(2√fₙ).
double DefaultZeta(double frequencyHz);

struct Moments {
  double m0 = 0.0;
  double m2 = 0.0;
  double m4 = 0.0;
  double Rms() const;
  // ν₀⁺ = √(m₂/m₀), zero up-crossings per second; 0 for a point that does not move.
  double UpCrossingRate() const;
};

// The sampling points of the integration: the profile's breakpoints, a log grid over its band,
// and around every mode points at fₙ(1 ± kζ) for k from 1/8 to far beyond the half-power band,
// so that every resonance peak is resolved by many points whatever its damping.
std::vector<double> FrequencyGrid(const Psd& psd, std::span<const ModeDamping> modes);

// Σᵢ cᵢHᵢ(f), in the model's length per unit of acceleration (s²) when cᵢ is φᵢΓᵢ.
std::complex<double> Receptance(std::span<const ModeDamping> modes,
                                std::span<const double> coefficients, double frequencyHz);

// The absolute acceleration at the point over the base acceleration, |1 + ω² Σ cᵢHᵢ| (the
// relative acceleration is −ω² times the relative displacement, which lags the base).
double Transmissibility(std::span<const ModeDamping> modes, std::span<const double> coefficients,
                        double frequencyHz);

class ModalSpectrum {
 public:
  // `accelerationPerG` is g in the model's units (9806.65 for mm/s²), by which the profile's
  // g²/Hz become the model's acceleration² per Hz.
  ModalSpectrum(const Psd& psd, std::vector<ModeDamping> modes, double accelerationPerG);

  // The moments of the response whose modal coefficients are `c` (one per mode).
  Moments Of(std::span<const double> c) const;
  std::size_t Modes() const { return modes_.size(); }
  const std::vector<ModeDamping>& Damping() const { return modes_; }
  const std::vector<double>& Grid() const { return grid_; }
  // The response PSD at f, in the model's length² per Hz.
  double ResponsePsd(std::span<const double> c, double frequencyHz) const;

 private:
  Psd psd_;
  std::vector<ModeDamping> modes_;
  double scale_;
  std::vector<double> grid_;
  // a[k][i * n + j] = ∫ f^(2k) Re(Hᵢ conj Hⱼ) W df · scale, for k = 0, 1, 2.
  std::vector<double> a_[3];
};

}  // namespace tqs::life

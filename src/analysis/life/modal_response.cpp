// Modal superposition of the relative response, integrated on a grid refined at every resonance
// with five-point Gauss-Legendre on each interval.
#include "analysis/life/modal_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tqs::life {

namespace {

// Turns a base acceleration profile and a set of damped modes into the spectral moments of a
// point's relative displacement. The ModalSpectrum constructor does the costly part once: it
// refines a frequency grid around the resonances and integrates the products of mode pairs into
// three n by n matrices. Of then weights those matrices with a point's coefficients, while
// ResponsePsd and Transmissibility evaluate the modal sum directly at one frequency through
// Receptance. Coefficients are matched to modes by index, so both must keep the same order.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// At resonance the real part of the denominator vanishes and the magnitude is 1/(2·zeta·wn²), so
// the damping term alone keeps the peak finite.
std::complex<double> ModeReceptance(const ModeDamping& mode, double frequencyHz) {
  const double wn = kTwoPi * mode.frequencyHz;
  const double w = kTwoPi * frequencyHz;
  return 1.0 / std::complex<double>(wn * wn - w * w, 2.0 * mode.zeta * wn * w);
}

// Five-point Gauss-Legendre on [-1, 1].
constexpr std::array<double, 5> kNodes = {-0.9061798459386640, -0.5384693101056831, 0.0,
                                          0.5384693101056831, 0.9061798459386640};
constexpr std::array<double, 5> kWeights = {0.2369268850561891, 0.4786286704993665,
                                            0.5688888888888889, 0.4786286704993665,
                                            0.2369268850561891};

}  // namespace

// Needs a frequency above zero; 100 Hz gives 1/(2·10) = 0.05.
double DefaultZeta(double frequencyHz) { return 1.0 / (2.0 * std::sqrt(frequencyHz)); }

// Of adds signed products, so rounding can leave a tiny negative m0; clamping it keeps the root
// from becoming NaN.
double Moments::Rms() const { return std::sqrt(std::max(m0, 0.0)); }

// The moments are taken over f and not ω, so the root is already in hertz and needs no division by
// 2π.
double Moments::UpCrossingRate() const {
  return m0 > 0.0 ? std::sqrt(std::max(m2, 0.0) / m0) : 0.0;
}

std::vector<double> FrequencyGrid(const Psd& psd, std::span<const ModeDamping> modes) {
  const double low = psd.LowestHz();
  const double high = psd.HighestHz();
  std::vector<double> grid;
  for (const PsdPoint& p : psd.Points()) grid.push_back(p.frequencyHz);
  constexpr int kPerDecade = 60;
  // A profile from 20 to 2000 Hz spans two decades and gets 120 steps; the loop adds the 119
  // interior points, the ends being breakpoints already.
  const int steps = static_cast<int>(std::ceil(std::log10(high / low) * kPerDecade));
  for (int i = 1; i < steps; ++i) grid.push_back(low * std::pow(high / low, double(i) / steps));
  for (const ModeDamping& mode : modes) {
    // The floor keeps the offsets of an undamped mode from collapsing onto its centre. A 100 Hz
    // mode with zeta 0.05 has a band of 5 Hz, so its first pair lies at 99.375 and 100.625 Hz.
    const double band = std::max(mode.zeta, 1e-6) * mode.frequencyHz;
    grid.push_back(mode.frequencyHz);
    // 1/8 of the half-power band apart near the peak, growing geometrically beyond it.
    for (double k = 0.125; k * band < mode.frequencyHz && k <= 4096.0; k *= 1.25) {
      grid.push_back(mode.frequencyHz + k * band);
      grid.push_back(mode.frequencyHz - k * band);
    }
  }
  // Points around a mode near or outside the band's edge fall where the profile is zero. The
  // negated test also drops NaN, which would break the ordering the sort relies on.
  std::erase_if(grid, [&](double f) { return !(f >= low && f <= high); });
  std::sort(grid.begin(), grid.end());
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  return grid;
}

std::complex<double> Receptance(std::span<const ModeDamping> modes,
                                std::span<const double> coefficients, double frequencyHz) {
  std::complex<double> sum = 0.0;
  // The shorter span sets the count, so a mode without a coefficient contributes nothing.
  for (std::size_t i = 0; i < modes.size() && i < coefficients.size(); ++i)
    sum += coefficients[i] * ModeReceptance(modes[i], frequencyHz);
  return sum;
}

double Transmissibility(std::span<const ModeDamping> modes, std::span<const double> coefficients,
                        double frequencyHz) {
  const double w = kTwoPi * frequencyHz;
  return std::abs(1.0 + w * w * Receptance(modes, coefficients, frequencyHz));
}

ModalSpectrum::ModalSpectrum(const Psd& psd, std::vector<ModeDamping> modes,
                             double accelerationPerG)
    : psd_(psd),
      modes_(std::move(modes)),
      scale_(accelerationPerG * accelerationPerG),
      grid_(FrequencyGrid(psd_, modes_)) {
  const std::size_t n = modes_.size();
  for (auto& a : a_) a.assign(n * n, 0.0);
  std::vector<std::complex<double>> h(n);
  for (std::size_t g = 1; g < grid_.size(); ++g) {
    // Each interval is mapped from [-1, 1] by its midpoint and half width. Since the breakpoints
    // are grid points, no interval straddles a change of slope in the profile.
    const double mid = 0.5 * (grid_[g] + grid_[g - 1]);
    const double half = 0.5 * (grid_[g] - grid_[g - 1]);
    for (std::size_t q = 0; q < kNodes.size(); ++q) {
      const double f = mid + half * kNodes[q];
      const double weight = half * kWeights[q] * psd_.At(f) * scale_;
      for (std::size_t i = 0; i < n; ++i) h[i] = ModeReceptance(modes_[i], f);
      const double f2 = f * f;
      const double powers[3] = {weight, weight * f2, weight * f2 * f2};
      for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n; ++j) {
          // The imaginary parts of the pairs (i, j) and (j, i) are opposite and cancel in a
          // quadratic form with real coefficients, so the real part suffices.
          const double re = (h[i] * std::conj(h[j])).real();
          for (int k = 0; k < 3; ++k) a_[k][i * n + j] += powers[k] * re;
        }
      }
    }
  }
  // Symmetric: the upper triangle was summed, the lower is its mirror.
  for (auto& a : a_) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < i; ++j) a[i * n + j] = a[j * n + i];
  }
}

Moments ModalSpectrum::Of(std::span<const double> c) const {
  const std::size_t n = modes_.size();
  double m[3] = {0.0, 0.0, 0.0};
  for (std::size_t i = 0; i < n && i < c.size(); ++i) {
    if (c[i] == 0.0) continue;
    for (std::size_t j = 0; j < n && j < c.size(); ++j) {
      const double cc = c[i] * c[j];
      for (int k = 0; k < 3; ++k) m[k] += cc * a_[k][i * n + j];
    }
  }
  return {m[0], m[1], m[2]};
}

double ModalSpectrum::ResponsePsd(std::span<const double> c, double frequencyHz) const {
  // std::norm is the squared magnitude, which a power density needs; std::abs would give only its
  // root.
  return std::norm(Receptance(modes_, c, frequencyHz)) * psd_.At(frequencyHz) * scale_;
}

}  // namespace tqs::life

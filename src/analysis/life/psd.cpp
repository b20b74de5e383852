// Log-log interpolation and the exact mean square of a breakpoint profile.
#include "analysis/life/psd.h"

#include <algorithm>
#include <cmath>

#include "text/diagnostics.h"

namespace tqs::life {

namespace {

// The exponent n of the segment's power law W = W1 (f/f1)^n.
double SlopeOf(const PsdPoint& a, const PsdPoint& b) {
  // From 20 Hz at 0.01 to 80 Hz at 0.04 both ratios are 4, so the exponent is 1. Positive levels
  // and strictly rising frequencies keep the logarithms finite and the divisor nonzero.
  return std::log(b.g2PerHz / a.g2PerHz) / std::log(b.frequencyHz / a.frequencyHz);
}

// ∫ W df over one segment: W1 f1/(n+1) ((f2/f1)^(n+1) − 1), or W1 f1 ln(f2/f1) when n = −1.
double SegmentArea(const PsdPoint& a, const PsdPoint& b) {
  const double n = SlopeOf(a, b);
  const double ratio = b.frequencyHz / a.frequencyHz;
  // Near n = −1 the general formula tends to 0/0, so the logarithmic form takes over. From 350 Hz
  // at 0.04 to 2000 Hz at 0.007 the exponent is −1 and the area 0.04·350·ln(5.714), about 24.4 g².
  if (std::abs(n + 1.0) < 1e-9) return a.g2PerHz * a.frequencyHz * std::log(ratio);
  return a.g2PerHz * a.frequencyHz / (n + 1.0) * (std::pow(ratio, n + 1.0) - 1.0);
}

}  // namespace

// Finiteness is tested explicitly because NaN would pass the comparisons with zero. The order test
// comes last, when both values of this point are known to be usable.
std::optional<std::string> BreakpointFault(const PsdPoint* before, const PsdPoint& p) {
  if (!std::isfinite(p.frequencyHz) || p.frequencyHz <= 0.0)
    return "the frequency " + NumberText(p.frequencyHz) + " Hz is not above zero";
  if (!std::isfinite(p.g2PerHz) || p.g2PerHz <= 0.0)
    return "the level " + NumberText(p.g2PerHz) +
           " g²/Hz is not above zero (log-log interpolation needs positive levels)";
  if (before != nullptr && p.frequencyHz <= before->frequencyHz)
    return "the frequency " + NumberText(p.frequencyHz) +
           " Hz does not increase from the one before it (" + NumberText(before->frequencyHz) +
           " Hz)";
  return std::nullopt;
}

// The constructor is private, so a profile is built only through these checks; the other methods
// rely on them when they take the front and back points or a slope. The reason is written only on
// failure, and a null pointer discards it.
std::optional<Psd> Psd::Make(std::vector<PsdPoint> points, std::string* why) {
  const auto fail = [why](std::string text) -> std::optional<Psd> {
    if (why != nullptr) *why = std::move(text);
    return std::nullopt;
  };
  if (points.size() < 2) return fail("a profile needs at least two breakpoints");
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (auto fault = BreakpointFault(i > 0 ? &points[i - 1] : nullptr, points[i]))
      return fail(std::move(*fault));
  }
  return Psd(std::move(points));
}

double Psd::At(double frequencyHz) const {
  // Written as a negation so that a NaN frequency also gives zero.
  if (!(frequencyHz >= points_.front().frequencyHz) || frequencyHz > points_.back().frequencyHz)
    return 0.0;
  // Finds the first breakpoint strictly above f. Since f is not below the first one, there is
  // always a point before the result to start the segment.
  const auto upper =
      std::upper_bound(points_.begin(), points_.end(), frequencyHz,
                       [](double f, const PsdPoint& p) { return f < p.frequencyHz; });
  // Reached when f equals the last breakpoint, which has no segment above it.
  if (upper == points_.end()) return points_.back().g2PerHz;
  const PsdPoint& a = *(upper - 1);
  const PsdPoint& b = *upper;
  return a.g2PerHz * std::pow(frequencyHz / a.frequencyHz, SlopeOf(a, b));
}

double Psd::MeanSquare() const {
  double sum = 0.0;
  for (std::size_t i = 1; i < points_.size(); ++i) sum += SegmentArea(points_[i - 1], points_[i]);
  return sum;
}

double Psd::Grms() const { return std::sqrt(MeanSquare()); }

}  // namespace tqs::life

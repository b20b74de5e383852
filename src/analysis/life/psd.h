// The base-acceleration load: a one-sided power spectral density in g²/Hz given by breakpoints,
// interpolated log-log between them as test standards define a profile, zero outside them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tqs::life {

struct PsdPoint {
  double frequencyHz = 0.0;
  double g2PerHz = 0.0;
};

// What is wrong with breakpoint `p` after `before` (null for the first), if anything: a frequency
// or level that is not a positive finite number, a frequency not above the one before it.
std::optional<std::string> BreakpointFault(const PsdPoint* before, const PsdPoint& p);

class Psd {
 public:
  // The profile through `points`, or the reason it cannot be one: fewer than two points, a
  // frequency that is not above the one before it, a frequency or level that is not a positive
  // finite number.
  static std::optional<Psd> Make(std::vector<PsdPoint> points, std::string* why = nullptr);

  // The level at f, log-log between the breakpoints; 0 below the first and above the last.
  double At(double frequencyHz) const;
  // The mean square over the whole profile, in g², integrated exactly segment by segment (each
  // segment is a power law W = W1 (f/f1)^n).
  double MeanSquare() const;
  double Grms() const;
  double LowestHz() const { return points_.front().frequencyHz; }
  double HighestHz() const { return points_.back().frequencyHz; }
  const std::vector<PsdPoint>& Points() const { return points_; }

 private:
  explicit Psd(std::vector<PsdPoint> points) : points_(std::move(points)) {}
  std::vector<PsdPoint> points_;
};

}  // namespace tqs::life

// The SVG bar chart of the mode frequencies.
#include "report/mode_chart.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Draws one bar per mode on a linear axis from zero, as an SVG of fixed size. The highest usable
// frequency sets a round grid step, the step sets the top of the axis, and bars and grid lines are
// both scaled to that top. Modes without a usable frequency keep their slot, so positions still
// follow the mode order.
constexpr double kWidth = 640;
constexpr double kHeight = 220;
constexpr double kLeft = 64;
constexpr double kRight = 12;
constexpr double kTop = 14;
constexpr double kBottom = 40;
// A target for choosing the step; rounding the step up can leave fewer lines.
constexpr int kGridLines = 4;
// More modes than this and only every few mode numbers are written under the bars.
constexpr std::size_t kLabelledModes = 30;
constexpr const char* kBarFill = "#4a6fa5";

// Chart numbers to two decimals, as the board map writes its own.
double Px(double v) { return std::round(v * 100) / 100; }

// The smallest of 1, 2 and 5 times a power of ten that is at least `raw`.
double NiceStep(double raw) {
  // `raw` must be above zero for the logarithm. For 312.5 the magnitude is 100; 100 and 200 are
  // too small, so 500 is returned.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // The factor 10 serves values above 5 times the magnitude: 7 gives 10.
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * magnitude >= raw) return factor * magnitude;
  }
  return 10 * magnitude;
}

// Used for both the scale and the bars, so that a bar is drawn only if it was counted in the
// scale.
bool Drawn(const ModeRow& m) { return m.frequency && std::isfinite(*m.frequency); }

}  // namespace

void WriteModeChart(std::ostream& out, const std::vector<ModeRow>& modes) {
  double highest = 0;
  bool any = false;
  for (const ModeRow& m : modes) {
    if (!Drawn(m)) continue;
    any = true;
    highest = std::max(highest, *m.frequency);
  }
  if (!any) return;
  // The fallback of 1 avoids the logarithm of zero when no frequency is positive.
  const double step = highest > 0 ? NiceStep(highest / kGridLines) : 1;
  // Taking at least one step keeps `top` above zero. A highest frequency of 1250 gives step 500, 3
  // lines and a top of 1500.
  const int lines = static_cast<int>(std::ceil(std::max(highest, step) / step));
  const double top = step * lines;
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  const double slot = plotWidth / static_cast<double>(modes.size());
  const double base = kTop + plotHeight;
  // Rounded up so that at most 30 labels appear: 45 modes label every second one, 100 every
  // fourth.
  const std::size_t labelEvery =
      modes.size() <= kLabelledModes
          ? 1
          : static_cast<std::size_t>(std::ceil(static_cast<double>(modes.size()) / kLabelledModes));

  out << "<svg class=\"mode-chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth
      << "\" height=\"" << kHeight << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
      << "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"11\" "
         "role=\"img\" aria-label=\"Frequency of every mode\">\n";
  for (int k = 0; k <= lines; ++k) {
    const double value = step * k;
    const double y = Px(base - value / top * plotHeight);
    out << "<line x1=\"" << kLeft << "\" y1=\"" << y << "\" x2=\"" << kWidth - kRight << "\" y2=\""
        << y << "\" stroke=\"#cccccc\" stroke-width=\"1\"/>\n"
        << "<text x=\"" << kLeft - 6 << "\" y=\"" << Px(y + 4) << "\" text-anchor=\"end\">"
        << NumberText(value) << "</text>\n";
  }
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const ModeRow& m = modes[i];
    const double x = kLeft + slot * static_cast<double>(i);
    if (Drawn(m)) {
      // A negative frequency gets a bar of height zero, as SVG allows no negative height; its
      // tooltip still shows the real value.
      const double h = std::max(0.0, *m.frequency) / top * plotHeight;
      out << "<rect x=\"" << Px(x + slot * 0.15) << "\" y=\"" << Px(base - h) << "\" width=\""
          << Px(slot * 0.7) << "\" height=\"" << Px(h) << "\" fill=\"" << kBarFill
          << "\"><title>mode " << m.number << ": " << NumberText(*m.frequency)
          << " Hz</title></rect>\n";
    }
    // Outside the test above, so a mode without a bar can still be labelled.
    if (i % labelEvery == 0) {
      out << "<text x=\"" << Px(x + slot / 2) << "\" y=\"" << base + 14
          << "\" text-anchor=\"middle\">" << m.number << "</text>\n";
    }
  }
  // Drawn last so that the axis covers the pale zero line and the feet of the bars.
  out << "<line x1=\"" << kLeft << "\" y1=\"" << base << "\" x2=\"" << kWidth - kRight << "\" y2=\""
      << base << "\" stroke=\"#333333\" stroke-width=\"1\"/>\n"
      << "<text x=\"" << kLeft + plotWidth / 2 << "\" y=\"" << kHeight - 6
      << "\" text-anchor=\"middle\">mode</text>\n"
      << "<text transform=\"translate(14 " << kTop + plotHeight / 2
      << ") rotate(-90)\" text-anchor=\"middle\">frequency (Hz)</text>\n"
      << "</svg>\n";
}

}  // namespace tqs::cli

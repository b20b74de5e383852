// A simply supported plate whose one mode is known in closed form, written as an analysis
// directory: 100 × 80 × 1.6 mm, ρ = 1.9e-9 t/mm³, the (1,1) mode φ = A·sin(πx/a)·sin(πy/b) at
// 634 Hz, mass-normalised (A = 2/√M) with its participation factor Γ = 4·A·M/π², so that
// φΓ = 16/π² at the centre and the effective mass is 64/π⁴ of the plate's. Nodes on a 2 mm grid
// on both faces.
#pragma once

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "support/test_files.h"

namespace tqs_test {

struct LifePlate {
  static constexpr double a = 100.0, b = 80.0, h = 1.6, rho = 1.9e-9, fn = 634.0;
  static double Mass() { return rho * a * b * h; }
  static double Amplitude() { return 2.0 / std::sqrt(Mass()); }
  static double Gamma() {
    return 4.0 * Amplitude() * Mass() / (std::numbers::pi * std::numbers::pi);
  }

  // The files of the directory; the tests change one before writing to show a fault.
  std::string model, displacements, participation, bbox, simplified, bodies;

  LifePlate() {
    std::ostringstream m, d;
    const int nx = 51, ny = 41;
    m << 2 * nx * ny << "\nid x y z\n";
    d << "Displacements of mode 1 " << 2 * nx * ny << " 3 1 mass-normalised\n";
    int id = 1;
    for (const double z : {0.0, -h}) {
      for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix, ++id) {
          const double x = a * ix / (nx - 1), y = b * iy / (ny - 1);
          m << id << ' ' << x << ' ' << y << ' ' << z << '\n';
          d.precision(12);
          d << id << " 0 0 "
            << Amplitude() * std::sin(std::numbers::pi * x / a) * std::sin(std::numbers::pi * y / b)
            << '\n';
        }
      }
    }
    model = m.str();
    displacements = d.str();
    std::ostringstream p;
    p.precision(12);
    p << "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n"
      << "1 " << fn << " 0 0 " << Gamma() << " 0 0 " << Gamma() * Gamma() << "\n"
      << "total_mass " << Mass() << "\n";
    participation = p.str();
    // U1 at the centre, 6 × 4 mm along x; C1 near a corner on the bottom face, 2 × 1 mm.
    bbox =
        "U1 QFN32 - 1 Top 1 (47,38,0) (53,38,0) (53,42,0) (47,42,0)\n"
        "C1 C0402 - 1 Bottom 1 (9,9,-1.6) (11,9,-1.6) (11,10,-1.6) (9,10,-1.6)\n";
    simplified = "board_outline board - - 0 0 100 80 1.6 -\n";
    bodies =
        "refdes,material,lead_height,lead_modulus,package_class,steinberg_c\n"
        "U1,fr4,0,0,qfn,\nC1,ceramic,0,0,,\n";
  }

  void Write(const TempDir& dir) const {
    dir.write("model.qmod", model);
    dir.write(".d01", displacements);
    dir.write("modal_participation.txt", participation);
    dir.write("bbox.txt", bbox);
    dir.write("bbox_simplified.txt", simplified);
    dir.write("part_bodies.csv", bodies);
  }
};

}  // namespace tqs_test

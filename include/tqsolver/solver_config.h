// The host's settings record: solver epsilon, which analysis runs, and a sensitivity grade.
#pragma once

#include <iosfwd>

#include "tqsolver/export.h"
#include "tqsolver/types.h"

// Filled by the host before it constructs a TQS_Solver2, and kept alive as long as the solver:
// the analysis parameters consult it during Calculate. Setters store any value unchecked.
class TQS_API TQSSolverConfig {
 public:
  // Takes the default epsilon from the process settings and logs it. Construct it before the
  // solver: it destroys the process logger after its entry.
  TQSSolverConfig();
  ~TQSSolverConfig();
  TQSSolverConfig(const TQSSolverConfig&) = default;
  TQSSolverConfig& operator=(const TQSSolverConfig& other);

  double get_SolverEpsilon() const;
  void set_SolverEpsilon(double epsilon);
  _tq_solver_value get_SolverValue() const;
  void set_SolverValue(_tq_solver_value value);
  _tq_sensitivity get_Solver_Sens() const;
  void set_Solver_Sens(_tq_sensitivity sensitivity);

  // The framed information block that closes the parameters file.
  void Write(std::ostream& out) const;
  // The three settings without the frame.
  void WriteIntostrm(std::ostream& out) const;

 private:
  double mSolverEpsilon;
  _tq_solver_value mSolverValue;
  _tq_sensitivity mSensitivity;
};

// The texts of a component's transition log that the grading steps write.
#pragma once

#include <iosfwd>
#include <string_view>

class TQS_Plane_Vector;

namespace tqs::transition_log {

// "----------- <refdes> -----------": the first line of the log.
void WriteHeader(std::ostream& log, std::string_view refdes);
// The component's grade and threat sum, followed by two empty lines.
void WriteFailureStatus(std::ostream& log, int fp, double athw);
// A plane's title line, then the plane when there is one.
void WritePlane(std::ostream& out, std::string_view title, const TQS_Plane_Vector* plane);

}  // namespace tqs::transition_log

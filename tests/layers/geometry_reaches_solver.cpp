// Geometry stands below the solver: it can include its own layer and those below, not the solver's
// findings about parts, however convenient.
#include "geometry/plane.h"
#include "text/files.h"
#if defined(TQS_REACH_UP)
#include "solver/part_findings.h"
#endif

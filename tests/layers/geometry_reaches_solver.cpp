// Geometry stands below the solver: it can include its own layer and those below, not the run
// that the solver layer builds on top of it, however convenient.
#include "geometry/plane.h"
#include "text/files.h"
#if defined(TQS_REACH_UP)
#include "solver/run.h"
#endif

// One analysis does not reach into another: the stress analysis sees the input layer below it,
// never the transition analysis beside it.
#include "analysis/stress/sma.h"
#include "input/pre_read.h"
#if defined(TQS_REACH_UP)
#include "analysis/transition/dma.h"
#endif

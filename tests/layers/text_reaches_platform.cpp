// The text layer holds no state: it cannot include the logger of the platform above it.
#include "text/line_reader.h"
#if defined(TQS_REACH_UP)
#include "platform/logger.h"
#endif

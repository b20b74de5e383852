// A tool reaches the library as a host does: through the exported API and the text layer, never
// through the layers behind the API.
#include "text/files.h"
#include "tqsolver/board_files.h"
#if defined(TQS_REACH_UP)
#include "input/pre_read.h"
#endif

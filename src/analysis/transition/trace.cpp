// The process-wide trace of one part's transition checks, and the host's switch for it.
#include "analysis/transition/trace.h"

#include "platform/strings.h"
#include "tqsolver/host.h"

tqs::AtomicOutputFile theTrace;
char theTracedRefdes[52] = {};
bool theTraceOn = false;

void TQS_SetTransitionTrace(const std::string& refdes, const std::string& path) {
  // A trace already written is committed before the stream is reused.
  ZN_CloseFile(theTrace);
  theTraceOn = false;
  theTracedRefdes[0] = '\0';
  if (refdes.empty() || path.empty()) return;
  // A trace file that cannot be opened is reported by ZN_OpenFile; the part is then not traced.
  if (ZN_OpenFile(path.c_str(), EZN_Write, theTrace) != EZN_File_OK) return;
  ZN_strcpy(theTracedRefdes, sizeof theTracedRefdes, refdes.c_str());
}

// The trace of one part's transition checks, and the host's switch for it.
#include "analysis/transition/trace.h"

#include <utility>

#include "tqsolver/host.h"

namespace {

// The host names the part before any analysis exists, so the request waits here until a
// transition run takes it; the trace itself belongs to that run.
std::optional<tqs::TraceRequest>& PendingRequest() {
  static std::optional<tqs::TraceRequest> request;
  return request;
}

}  // namespace

void TQS_SetTransitionTrace(const std::string& refdes, const std::string& path) {
  if (refdes.empty() || path.empty()) {
    PendingRequest().reset();
    return;
  }
  PendingRequest() = tqs::TraceRequest{refdes, path};
}

namespace tqs {

std::optional<TraceRequest> TakeTraceRequest() { return std::exchange(PendingRequest(), {}); }

void TransitionTrace::Start(const TraceRequest& request) {
  Commit();
  // A trace file that cannot be opened is reported by ZN_OpenFile; the part is then not traced.
  if (ZN_OpenFile(request.path.c_str(), EZN_Write, mStream) != EZN_File_OK) return;
  mRefdes = request.refdes;
}

void TransitionTrace::Commit() {
  ZN_CloseFile(mStream);
  mRefdes.clear();
  mActive = false;
}

void TransitionTrace::Check::Begin(TransitionTrace* trace, std::string_view refdes,
                                   std::string_view header) {
  if (!trace->Follows(refdes)) return;
  mTrace = trace;
  mTrace->mStream << '\n' << header << '\n';
  mTrace->mActive = true;
}

}  // namespace tqs

// TransitionTrace: the trace of one chosen part's transition checks, owned by the analysis.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "text/files.h"

namespace tqs {

// The part and file a host named with TQS_SetTransitionTrace, waiting for the next transition
// run to take them.
struct TraceRequest {
  std::string refdes;
  std::string path;
};

// Hands out the request set last and forgets it: one request traces one run. Empty when the
// host asked for none, or turned the trace off.
std::optional<TraceRequest> TakeTraceRequest();

class TransitionTrace {
 public:
  // Opens the request's file; when it cannot be opened the host is told and nothing is traced.
  void Start(const TraceRequest& request);
  // The traversal is over, so the trace is complete: it is committed, and nothing more is traced.
  void Commit();

  // Whether the checks of `refdes` are traced.
  bool Follows(std::string_view refdes) const { return !mRefdes.empty() && refdes == mRefdes; }
  const std::string& Refdes() const { return mRefdes; }
  // True during a traced check, while its steps are written.
  bool Active() const { return mActive; }
  std::ostream& Out() { return mStream; }

  // Marks one check of a part; while it lasts, the check's steps are written when the part is the
  // traced one. The header names the check. Made for every node a part considers, so without a
  // trace it costs two tests and nothing else.
  class Check {
   public:
    Check(TransitionTrace* trace, const char* refdes, std::string_view header) {
      if (trace != nullptr && !trace->mRefdes.empty()) Begin(trace, refdes, header);
    }
    ~Check() {
      if (mTrace != nullptr) mTrace->mActive = false;
    }
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;

   private:
    void Begin(TransitionTrace* trace, std::string_view refdes, std::string_view header);

    TransitionTrace* mTrace = nullptr;
  };

 private:
  AtomicOutputFile mStream;
  std::string mRefdes;
  bool mActive = false;
};

}  // namespace tqs

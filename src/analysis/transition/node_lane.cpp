// NodeLane: batches of nodes through a queue, so that the traversal's thread takes the lock once
// per batch.
#include "analysis/transition/node_lane.h"

#include "text/diagnostics.h"

namespace tqs {
namespace {

// Nodes per batch, and batches waiting at most. The traversal runs far ahead of a lane that has
// much to do: a mesh lists one face's nodes before the other's, and the lane of the second face
// can only start once the traversal reaches them. A million nodes take 40 MB.
constexpr std::size_t kBatch = 4096;
constexpr std::size_t kBatchesAhead = (std::size_t{1} << 20) / kBatch;

}  // namespace

NodeLane::NodeLane(std::function<void(const Node&)> work, std::function<void()> idle)
    : work_(std::move(work)), idle_(std::move(idle)) {
  filling_.reserve(kBatch);
  thread_ = std::thread([this] { Work(); });
}

NodeLane::~NodeLane() {
  Hand();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  hasWork_.notify_one();
  thread_.join();
}

void NodeLane::Push(const TQS_Vertex& vertex, int tag, long long place) {
  filling_.push_back({vertex.GetX(), vertex.GetY(), vertex.GetZ(), vertex.GetID(), tag, place});
  if (filling_.size() >= kBatch) Hand();
}

void NodeLane::Hand() {
  if (filling_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  hasRoom_.wait(lock, [&] { return queue_.size() < kBatchesAhead; });
  queue_.push_back(std::exchange(filling_, {}));
  lock.unlock();
  hasWork_.notify_one();
  filling_.reserve(kBatch);
}

std::vector<NodeLane::Findings> NodeLane::Settle() {
  Hand();
  std::unique_lock<std::mutex> lock(mutex_);
  settled_.wait(lock, [&] { return queue_.empty() && !busy_; });
  return std::exchange(findings_, {});
}

std::exception_ptr NodeLane::TakeError() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(error_, nullptr);
}

void NodeLane::Work() {
  // What the work reports here is held back, to reach the host on the traversal's thread.
  DiagnosticCapture capture;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      lock.unlock();
      idle_();
      lock.lock();
      settled_.notify_all();
    }
    hasWork_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    std::vector<Node> batch = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    const bool failed = error_ != nullptr;
    lock.unlock();
    hasRoom_.notify_one();
    std::exception_ptr error;
    std::vector<Findings> found;
    if (!failed) {
      try {
        for (const Node& node : batch) {
          work_(node);
          std::vector<TQS_Diagnostic> held = capture.Take();
          if (!held.empty()) found.push_back({node.place, std::move(held)});
        }
      } catch (...) {
        error = std::current_exception();
      }
    }
    lock.lock();
    busy_ = false;
    if (error) error_ = error;
    for (Findings& f : found) findings_.push_back(std::move(f));
  }
}

}  // namespace tqs

// NodeLane: a share of the node traversal's work done on a thread of its own: the traversal's
// thread hands the nodes on in batches, and the lane works through them there in the order they
// came, holding back what the work reports with the place of its node.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "tqsolver/host.h"

namespace tqs {

class NodeLane {
 public:
  // One node handed on, with a number for the work (`tag`) and its place in the traversal: its
  // id and coordinates alone, so that a lane far behind holds little.
  struct Node {
    double x = 0, y = 0, z = 0;
    int id = 0;
    int tag = -1;
    long long place = 0;

    TQS_Vertex Vertex() const { return TQS_Vertex(id, x, y, z); }
  };
  // The findings reported on the lane's thread by the work of one node, and that node's place.
  struct Findings {
    long long place = 0;
    std::vector<TQS_Diagnostic> findings;
  };

  // Starts the thread, which runs work(node) for every node handed on and `idle` whenever it
  // has none left to do. Throws std::system_error when no thread can be started.
  NodeLane(std::function<void(const Node&)> work, std::function<void()> idle);
  // Works through the nodes handed on, then stops the thread.
  ~NodeLane();
  NodeLane(const NodeLane&) = delete;
  NodeLane& operator=(const NodeLane&) = delete;

  // Hands a node on; the caller waits only when the lane is a million nodes behind.
  void Push(const TQS_Vertex& vertex, int tag, long long place);
  // Waits until the work of every node handed on is done, and takes the findings it made.
  std::vector<Findings> Settle();
  // What the work threw, once the lane is settled (the nodes after it were not worked on).
  std::exception_ptr TakeError();

 private:
  void Hand();
  void Work();

  std::function<void(const Node&)> work_;
  std::function<void()> idle_;
  std::vector<Node> filling_;
  std::mutex mutex_;
  std::condition_variable hasWork_;
  std::condition_variable hasRoom_;
  std::condition_variable settled_;
  std::deque<std::vector<Node>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::vector<Findings> findings_;
  std::thread thread_;
};

}  // namespace tqs

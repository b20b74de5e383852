// What the layout tools have to say about their inputs: findings that name the file and the line.
#pragma once

#include <string>
#include <vector>

namespace tqs::layout {

struct Finding {
  // A note says once what many findings have in common, and what the likely cause is.
  enum class Kind { Error, Warning, Note };
  Kind kind = Kind::Error;
  std::string file;
  long line = 0;  // 0 when the finding concerns no particular line
  std::string message;
};

// Collected findings; an operation that has any error writes nothing.
class Findings {
 public:
  void Error(std::string file, long line, std::string message) {
    items_.push_back({Finding::Kind::Error, std::move(file), line, std::move(message)});
  }
  void Warning(std::string file, long line, std::string message) {
    items_.push_back({Finding::Kind::Warning, std::move(file), line, std::move(message)});
  }
  void Note(std::string file, long line, std::string message) {
    items_.push_back({Finding::Kind::Note, std::move(file), line, std::move(message)});
  }
  bool HasErrors() const {
    for (const Finding& f : items_)
      if (f.kind == Finding::Kind::Error) return true;
    return false;
  }
  const std::vector<Finding>& Items() const { return items_; }

 private:
  std::vector<Finding> items_;
};

}  // namespace tqs::layout

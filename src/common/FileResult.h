#pragma once
// The outcome of a file operation, as a value: no exceptions cross the engine.

#include <string>
#include <utility>

namespace common {

struct FileResult {
  bool Ok = true;
  std::string Message;  // names the file and what went wrong; empty when Ok

  static FileResult Success() { return {}; }
  static FileResult Failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return Ok; }
};

}  // namespace common

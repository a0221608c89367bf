#pragma once
// The outcome of a network operation that can fail. Errors are values: the
// operation returns one, the caller shows its message.

#include <string>
#include <utility>

namespace neural {

enum class TNetErrorCode {
  None,             // success
  InvalidArgument,  // a size, layer or index outside what the network allows
  Overflow,         // floating point overflow in a learning step
  FileOpen,         // the file could not be opened or created
  FileRead,         // reading failed or the file ended early
  FileWrite,        // writing, flushing or renaming failed
  DamagedFile,      // the file's contents cannot be a network
};

struct [[nodiscard]] TNetStatus {
  TNetErrorCode Code = TNetErrorCode::None;
  std::string Message;  // empty on success; otherwise one line for the user

  bool Ok() const { return Code == TNetErrorCode::None; }
  explicit operator bool() const { return Ok(); }

  static TNetStatus Success() { return {}; }
  static TNetStatus Fail(TNetErrorCode code, std::string message) {
    return {code, std::move(message)};
  }
};

}  // namespace neural

#include "neural/Input.h"

#include <stdexcept>

#include "neural/Limits.h"

namespace neural {

double TInputSimple::InputValue(std::int32_t) const {
  throw std::logic_error("abstract call: TInputSimple has no InputValue");
}

std::string TInputSimple::InputName(std::int32_t) const {
  throw std::logic_error("abstract call: TInputSimple has no InputName");
}

std::string TInputSingleForFindWeight::InputName(std::int32_t) const {
  throw std::logic_error("abstract call: TInputSingleForFindWeight has no InputName");
}

std::int32_t TInputBytes::InputCount() const {
  // More bytes than a network can take are cut at a count it can still
  // report; the network reads at most MaxNeurons of them anyway.
  return bytes_.size() > static_cast<std::size_t>(INT32_MAX)
             ? INT32_MAX
             : static_cast<std::int32_t>(bytes_.size());
}

double TInputBytes::InputValue(std::int32_t i) const {
  if (i < 1 || static_cast<std::size_t>(i) > bytes_.size()) return 0.0;
  return bytes_[static_cast<std::size_t>(i) - 1];
}

}  // namespace neural

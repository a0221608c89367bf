/*
 * Exposes a natal person's computed factors as network inputs, input i reading factor i - 1, and
 * offers the factors directly as bytes when they cover the whole model.
 */
#include "workflow/NatalPersonInput.h"

namespace workflow {

std::int32_t TNatalPersonInput::InputCount() const {
  return person_.Model != nullptr ? person_.Model->Count() : 0;
}

double TNatalPersonInput::InputValue(std::int32_t i) const {
  if (i < 1 || static_cast<std::size_t>(i) > person_.Factors.size()) return 0.0;
  return person_.Factors[static_cast<std::size_t>(i - 1)];
}

std::string TNatalPersonInput::InputName(std::int32_t) const { return "Test"; }

const std::uint8_t* TNatalPersonInput::InputBytes() const {
  const std::int32_t n = InputCount();
  if (n <= 0 || person_.Factors.size() < static_cast<std::size_t>(n)) return nullptr;
  return person_.Factors.data();
}

}  // namespace workflow

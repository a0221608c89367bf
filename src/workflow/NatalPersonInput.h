#pragma once
// The network's input source over a natal person (where the natal model
// meets the network, so that neither knows the other): one input per event of the
// person's model, the value of input i being factor i - 1 (0.0 or 1.0).

#include "natal/NatalPerson.h"
#include "neural/Input.h"

namespace workflow {

class TNatalPersonInput final : public neural::TInputAbstract {
 public:
  // The person is not owned and must outlive the source.
  explicit TNatalPersonInput(const natal::TNatalPerson& person) : person_(person) {}

  // The number of events of the person's model (0 without a model), even
  // when the factors have not yet been computed for it.
  std::int32_t InputCount() const override;
  // Factor i - 1 as a double; 0 for an i outside the computed factors.
  double InputValue(std::int32_t i) const override;
  // "Test" for every input.
  std::string InputName(std::int32_t i) const override;
  // The factor bytes when they cover every input, else null (the network
  // then asks InputValue, which checks the index).
  const std::uint8_t* InputBytes() const override;

 private:
  const natal::TNatalPerson& person_;
};

}  // namespace workflow

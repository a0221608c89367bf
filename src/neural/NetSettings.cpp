/*
 * Names an activation-kind byte or applies it to a weighted sum. A byte that is no kind matches no
 * case and falls through both switches, giving "" or s unchanged.
 */
#include "neural/NetSettings.h"

#include <cmath>

namespace neural {

std::string_view ActivationKindName(std::uint8_t kind) {
  switch (static_cast<TActivationKind>(kind)) {
    case TActivationKind::Sigmoid:
      return "Sigmoid";
    case TActivationKind::Linear:
      return "Linear";
    case TActivationKind::SigmoidLinear:
      return "Sigmoid-Linear";
  }
  return {};
}

double Activate(std::uint8_t kind, double s, double c) {
  switch (static_cast<TActivationKind>(kind)) {
    case TActivationKind::Sigmoid:
      return 1.0 / (1.0 + std::exp(-c * s));
    case TActivationKind::Linear:
      return 0.25 * s + 0.5;
    case TActivationKind::SigmoidLinear:
      // Both branches give 0.5 at s = 0, so the curve has no jump where they meet.
      return s >= 0 ? 0.25 * s + 0.5 : 1.0 / (1.0 + std::exp(-c * s));
  }
  return s;
}

}  // namespace neural

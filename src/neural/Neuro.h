#pragma once
// One neuron in its record form: the form of the network file and the form
// in which the network hands a neuron to a caller. (Inside the network the
// connections of a layer are kept in per-layer arrays; see NeuroNet.h.)
//
// Stored as 44 + 21 x ConnectionCapacity bytes, little-endian:
// ConnectionCount (int32), ConnectionCapacity (int32), Output, Sum (doubles),
// Reserved (20 bytes), then every slot, used or not, as a TConnection.

#include <array>
#include <cstdint>
#include <vector>

#include "common/Random.h"
#include "neural/ByteIO.h"
#include "neural/Connection.h"
#include "neural/NetStatus.h"

namespace neural {

// A uniform random number in [-halfWidth, halfWidth): (u - 0.5) x 2 halfWidth
// keeps the upper end out after rounding.
inline double RandomWeight(common::TRandom& random, double halfWidth) {
  return (random.Uniform() - 0.5) * (2 * halfWidth);
}

inline constexpr double BuildWeightRange = 0.4;      // weights of a new network: [-0.4, 0.4)
inline constexpr double RandomizeWeightRange = 0.1;  // Randomize: [-0.1, 0.1)

struct TNeuro {
  std::vector<TConnection> Connections;  // ConnectionCapacity slots; 1..ConnectionCount used
  std::int32_t ConnectionCount = 0;
  std::int32_t ConnectionCapacity = 0;
  double Output = 0;  // value after activation (input neurons: the input value)
  double Sum = 0;     // weighted sum before activation, from the last forward pass
  std::array<std::uint8_t, 20> Reserved{};  // carried by the file only

  static constexpr std::size_t HeaderSize = 44;

  TNeuro() = default;
  // An empty neuron with `capacity` zero-filled slots (a negative capacity gives none).
  explicit TNeuro(std::int32_t capacity);

  std::uint64_t StoredSize() const {
    return HeaderSize + TConnection::StoredSize * static_cast<std::uint64_t>(ConnectionCapacity);
  }

  // Every used slot gets a weight uniform in [-0.1, 0.1) and a Change of 0,
  // drawn in slot order.
  void RandomizeWeights(common::TRandom& random);

  // Writes the record; slots missing from Connections are written as zeros.
  void SaveToStream(TByteWriter& out) const;

  // Reads one record. The capacity must lie in 0..maxCapacity and the count
  // in 0..capacity, and the slots must all be there; otherwise the result is
  // DamagedFile or FileRead with a message (without a file name; the caller
  // adds where) and this neuron is left as it was.
  TNetStatus LoadFromStream(TByteReader& in, std::int32_t maxCapacity);

  friend bool operator==(const TNeuro&, const TNeuro&) = default;
};

}  // namespace neural

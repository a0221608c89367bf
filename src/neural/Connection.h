#pragma once
// One incoming connection of a neuron. In memory the network keeps these
// fields in per-layer arrays; this record is the form callers see and the
// form of the network file: 21 bytes, packed, little-endian.

#include <cstdint>
#include <span>

#include "neural/ByteIO.h"

namespace neural {

struct TConnection {
  double Weight = 0;
  double Change = 0;              // the last change applied to Weight (momentum)
  std::uint8_t Active = 0;        // 1: takes part in the computation
  std::uint16_t SourceLayer = 0;  // layer of the feeding neuron, from 1
  std::uint16_t SourceIndex = 0;  // its index in that layer, from 1

  static constexpr std::size_t StoredSize = 21;

  void Encode(std::uint8_t* p) const {
    PutF64(p, Weight);
    PutF64(p + 8, Change);
    p[16] = Active;
    PutU16(p + 17, SourceLayer);
    PutU16(p + 19, SourceIndex);
  }
  static TConnection Decode(const std::uint8_t* p) {
    return {GetF64(p), GetF64(p + 8), p[16], GetU16(p + 17), GetU16(p + 19)};
  }
  friend bool operator==(const TConnection&, const TConnection&) = default;
};

}  // namespace neural

/*
 * Creates, randomizes, writes and reads the record form of one neuron. SaveToStream writes a
 * 44-byte header and then ConnectionCapacity slots of 21 bytes each. LoadFromStream reads the same
 * layout and checks the capacity against the layer below and the count against the capacity. It
 * assigns the neuron only once everything is read and decoded, so any failure leaves it unchanged.
 */
#include "neural/Neuro.h"

#include <algorithm>
#include <string>

namespace neural {

// A non-positive capacity yields no slots and a capacity of 0, which keeps the two in step.
TNeuro::TNeuro(std::int32_t capacity)
    : Connections(static_cast<std::size_t>(capacity > 0 ? capacity : 0)),
      ConnectionCapacity(capacity > 0 ? capacity : 0) {}

void TNeuro::RandomizeWeights(common::TRandom& random) {
  // Capping the count at the vector size keeps a count larger than the slots held from indexing
  // past them.
  const std::int32_t used =
      std::min<std::int32_t>(ConnectionCount, static_cast<std::int32_t>(Connections.size()));
  for (std::int32_t s = 0; s < used; ++s) {
    Connections[s].Weight = RandomWeight(random, RandomizeWeightRange);
    Connections[s].Change = 0;
  }
}

void TNeuro::SaveToStream(TByteWriter& out) const {
  // Header layout: count at byte 0, capacity at 4, Output at 8, Sum at 16 and Reserved at 24..43.
  std::uint8_t head[HeaderSize] = {};
  PutI32(head, ConnectionCount);
  PutI32(head + 4, ConnectionCapacity);
  PutF64(head + 8, Output);
  PutF64(head + 16, Sum);
  std::copy(Reserved.begin(), Reserved.end(), head + 24);
  out.Write(head);

  // Slots go out in blocks so that a large neuron needs no buffer of its size.
  constexpr std::size_t Block = 512;
  // The block buffer holds 512 x 21 = 10752 bytes. A capacity of 1200 goes out as blocks of 512,
  // 512 and 176 slots.
  std::uint8_t buffer[Block * TConnection::StoredSize];
  const std::size_t capacity =
      ConnectionCapacity > 0 ? static_cast<std::size_t>(ConnectionCapacity) : 0;
  for (std::size_t first = 0; first < capacity; first += Block) {
    const std::size_t n = std::min(Block, capacity - first);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t s = first + k;
      const TConnection c = s < Connections.size() ? Connections[s] : TConnection{};
      c.Encode(buffer + k * TConnection::StoredSize);
    }
    out.Write({buffer, n * TConnection::StoredSize});
  }
}

TNetStatus TNeuro::LoadFromStream(TByteReader& in, std::int32_t maxCapacity) {
  std::uint8_t head[HeaderSize];
  if (!in.Read(head)) {
    return TNetStatus::Fail(TNetErrorCode::FileRead, "the file ends inside the neuron record (" +
                                                         std::to_string(in.Remaining()) +
                                                         " of its 44 header bytes left)");
  }
  const std::int32_t count = GetI32(head);
  const std::int32_t capacity = GetI32(head + 4);
  // The capacity is checked first because it decides how many bytes the slots take.
  if (capacity < 0 || capacity > maxCapacity) {
    return TNetStatus::Fail(TNetErrorCode::DamagedFile,
                            "connection capacity " + std::to_string(capacity) + " is outside 0.." +
                                std::to_string(maxCapacity) + " (what the layer below allows)");
  }
  if (count < 0 || count > capacity) {
    return TNetStatus::Fail(TNetErrorCode::DamagedFile,
                            "connection count " + std::to_string(count) + " is outside 0.." +
                                std::to_string(capacity) + " (its capacity)");
  }
  // This is compared with the bytes left before anything is allocated, so a damaged capacity ends
  // as FileRead rather than a large allocation. The 64-bit product cannot overflow for any int32.
  const std::uint64_t slotBytes = TConnection::StoredSize * static_cast<std::uint64_t>(capacity);
  if (slotBytes > in.Remaining()) {
    return TNetStatus::Fail(TNetErrorCode::FileRead,
                            "the file ends inside the connections: " + std::to_string(slotBytes) +
                                " bytes needed, " + std::to_string(in.Remaining()) + " left");
  }
  std::vector<std::uint8_t> bytes(slotBytes);
  if (!in.Read(bytes)) {
    return TNetStatus::Fail(TNetErrorCode::FileRead, "reading the connections failed");
  }
  std::vector<TConnection> connections(static_cast<std::size_t>(capacity));
  for (std::size_t s = 0; s < connections.size(); ++s) {
    connections[s] = TConnection::Decode(bytes.data() + s * TConnection::StoredSize);
  }
  // Members are assigned only here, after every check and read, so an earlier return leaves the
  // neuron as it was.
  Connections = std::move(connections);
  ConnectionCount = count;
  ConnectionCapacity = capacity;
  Output = GetF64(head + 8);
  Sum = GetF64(head + 16);
  std::copy(head + 24, head + 44, Reserved.begin());
  return TNetStatus::Success();
}

}  // namespace neural

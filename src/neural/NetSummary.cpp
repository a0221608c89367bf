/*
 * Packs the nine summary doubles and the Linear byte into the 73-byte file header and reads them
 * back. Encode and Decode list the fields in the same order, so each field lands where the other
 * looks for it.
 */
#include "neural/NetSummary.h"

#include "neural/ByteIO.h"

namespace neural {

std::array<std::uint8_t, TNetSummary::StoredSize> TNetSummary::Encode() const {
  std::array<std::uint8_t, StoredSize> b{};
  const double fields[] = {LearnYesW,     TestYesW,         LearnNoW,
                           TestNoW,       LearnReliability, TestReliability,
                           DontKnowLevel, DontKnowMin,      DontKnowMax};
  for (int i = 0; i < 9; ++i) PutF64(b.data() + 8 * i, fields[i]);
  b[72] = Linear;
  return b;
}

TNetSummary TNetSummary::Decode(const std::uint8_t* p) {
  TNetSummary s;
  double* fields[] = {&s.LearnYesW,     &s.TestYesW,         &s.LearnNoW,
                      &s.TestNoW,       &s.LearnReliability, &s.TestReliability,
                      &s.DontKnowLevel, &s.DontKnowMin,      &s.DontKnowMax};
  // Field i is read from bytes 8 i to 8 i + 7 and Linear from byte 72, all unchecked, so p must
  // have StoredSize bytes behind it.
  for (int i = 0; i < 9; ++i) *fields[i] = GetF64(p + 8 * i);
  s.Linear = p[72];
  return s;
}

}  // namespace neural

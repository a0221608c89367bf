// The network pair: the first four bytes (little-endian) give the length of
// the network file (.NN1), the rest after it is the model (.NN2). Read as
// "Read NN" reads it; on success the network computes an answer.

#include <algorithm>

#include "FuzzSupport.h"
#include "workflow/Study.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::size_t networkSize =
      data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t{data[3]} << 24);
  networkSize = std::min(networkSize, size - 4);
  const std::string_view all = fuzz::AsText(data + 4, size - 4);
  const std::string network = fuzz::InputFile(all.substr(0, networkSize), ".NN1");
  const std::string model = fuzz::InputFile(all.substr(networkSize), ".NN2");
  FUZZ_CHECK(workflow::WithExtension(network, ".NN2") == model);
  workflow::TStudy study(1);
  if (!study.ReadNN(network)) return 0;
  FUZZ_CHECK(study.FNet && study.FNet->LayerSize(1) == study.FModel.Count());
  if (study.FModel.Count() <= 64 && study.FNet->LayerSize(2) <= 64) study.InputWeights();
  return 0;
}

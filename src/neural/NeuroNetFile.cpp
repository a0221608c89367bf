// The network file (.NN1): a flat little-endian stream without signature.
//
//   offset 0   73 bytes   the study summary (TNetSummary)
//   offset 73   4 bytes   the activation kinds: hidden, output, fourth layer, spare
//   offset 77   int32     number of layers, always 3 (read and not used)
//   offset 81   int32     N, the inputs
//   offset 85   int32     H, the hidden neurons
//   offset 89             the neuron records (TNeuro): N inputs, H hidden, one output
//   then, optionally     "NN2-FNV1" and an 8-byte tag of the model (.NN2) text
//
// A network of this system makes 89 + 65 N + H (44 + 21 N) + (44 + 21 H) bytes.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/AtomicFile.h"
#include "common/NumberText.h"
#include "neural/NeuroNet.h"

namespace neural {

namespace {

constexpr std::size_t HeaderSize = TNetSummary::StoredSize + 4 + 3 * 4;  // 89
constexpr std::uint64_t SlackBytes = 64u << 20;
// What may follow the neuron records: the mark and the tag of the model.
constexpr std::string_view ModelTagMark = "NN2-FNV1";
constexpr std::size_t ModelTagSize = 16;

std::string Quoted(const std::string& fileName) { return "'" + fileName + "'"; }

// The size of a network file of this system for N inputs and H hidden neurons.
std::uint64_t NetworkFileSize(std::uint64_t n, std::uint64_t h) {
  return HeaderSize + (TNeuro::HeaderSize + TConnection::StoredSize) * n +
         h * (TNeuro::HeaderSize + TConnection::StoredSize * n) +
         (TNeuro::HeaderSize + TConnection::StoredSize * h);
}

const char* NeuronKind(int layer) {
  return layer == 1 ? "input neuron" : layer == 2 ? "hidden neuron" : "output neuron";
}

}  // namespace

TNetStatus TNeuroNet::SaveToFile(const std::string& fileName, const TNetSummary& summary,
                                 std::optional<std::uint64_t> modelTag) const {
  std::vector<std::uint8_t> bytes;
  if (TNetStatus st = EncodeFile(fileName, summary, modelTag, bytes); !st) return st;
  const common::FileResult written = common::WriteFileAtomically(
      fileName, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!written) return TNetStatus::Fail(TNetErrorCode::FileWrite, written.Message);
  return TNetStatus::Success();
}

TNetStatus TNeuroNet::EncodeFile(const std::string& fileName, const TNetSummary& summary,
                                 std::optional<std::uint64_t> modelTag,
                                 std::vector<std::uint8_t>& bytes) const {
  // The file keeps N and H only; refuse what could not be read back as written.
  if (layerCount_ != 3 || layers_[2].size != 1) {
    return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                            "cannot write network file " + Quoted(fileName) +
                                ": only a network of three layers with one output can be stored");
  }
  for (int layer = 1; layer <= 3; ++layer) {
    const int allowed = layer == 1 ? 1 : layers_[layer - 2].size;
    const TLayer& l = layers_[layer - 1];
    for (int j = 0; j < l.size; ++j) {
      if (l.slots[j] > allowed) {
        return TNetStatus::Fail(TNetErrorCode::InvalidArgument,
                                "cannot write network file " + Quoted(fileName) + ": " +
                                    NeuronKind(layer) + " " + std::to_string(j + 1) +
                                    " has room for " + std::to_string(l.slots[j]) +
                                    " connections, more than the " + std::to_string(allowed) +
                                    " a network file can hold");
      }
    }
  }

  TMemoryWriter out;
  out.Write(summary.Encode());
  out.Write(settings_->ActivationKinds);
  std::uint8_t sizes[12];
  PutI32(sizes, 3);
  PutI32(sizes + 4, layers_[0].size);
  PutI32(sizes + 8, layers_[1].size);
  out.Write(sizes);
  for (int layer = 1; layer <= 3; ++layer) {
    for (int j = 1; j <= layers_[layer - 1].size; ++j) GetNeuro(layer, j).SaveToStream(out);
  }
  if (modelTag) {
    std::uint8_t tag[ModelTagSize];
    std::memcpy(tag, ModelTagMark.data(), ModelTagMark.size());
    for (int i = 0; i < 8; ++i) tag[8 + i] = static_cast<std::uint8_t>(*modelTag >> (8 * i));
    out.Write(tag);
  }
  bytes = out.Bytes();
  return TNetStatus::Success();
}

TNetStatus TNeuroNet::CreateFromFile(const std::string& fileName, TNetSummary& summary,
                                     common::TRandom& random,
                                     std::optional<std::uint64_t>* modelTag) {
  const auto fail = [&](TNetErrorCode code, const std::string& what) {
    return TNetStatus::Fail(code, "network file " + Quoted(fileName) + ": " + what);
  };
  // A pipe or a device is refused before it could block or hand out bytes
  // without end.
  int fd = -1;
  if (const common::FileResult opened = common::OpenRegularFile(fileName, fd); !opened) {
    const std::size_t colon = opened.Message.rfind("\": ");
    return TNetStatus::Fail(TNetErrorCode::FileOpen,
                            "cannot open network file " + Quoted(fileName) + ": " +
                                opened.Message.substr(colon == std::string::npos ? 0 : colon + 3));
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    ::close(fd);
    return TNetStatus::Fail(
        TNetErrorCode::FileOpen,
        "cannot open network file " + Quoted(fileName) + ": " + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) {
    return fail(TNetErrorCode::FileOpen, "not a regular file");
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  TFileReader in(file.get(), size);

  std::uint8_t head[HeaderSize];
  if (!in.Read(head)) {
    return fail(TNetErrorCode::FileRead, "too short: " + std::to_string(size) +
                                             " bytes, the header alone takes " +
                                             std::to_string(HeaderSize));
  }
  const TNetSummary fileSummary = TNetSummary::Decode(head);
  std::array<std::uint8_t, 4> kinds;
  std::copy(head + 73, head + 77, kinds.begin());
  const std::int32_t n = GetI32(head + 81);
  const std::int32_t h = GetI32(head + 85);

  if (n < 0 || n > MaxNeurons) {
    return fail(TNetErrorCode::DamagedFile, "the number of inputs " + std::to_string(n) +
                                                " is outside 0.." + std::to_string(MaxNeurons));
  }
  if (h < 0 || h > MaxNeurons) {
    return fail(TNetErrorCode::DamagedFile, "the number of hidden neurons " + std::to_string(h) +
                                                " is outside 0.." + std::to_string(MaxNeurons));
  }
  for (int i = 0; i < 2; ++i) {
    if (kinds[i] >= ActivationKindCount) {
      return fail(TNetErrorCode::DamagedFile, std::string("unknown activation kind ") +
                                                  std::to_string(kinds[i]) + " of the " +
                                                  (i == 0 ? "hidden" : "output") + " layer");
    }
  }
  // The network is built at full size before its records are read; a short
  // file that declares a huge one must not make us allocate it.
  const std::uint64_t expected =
      NetworkFileSize(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(h));
  if (expected > 4 * size + SlackBytes) {
    return fail(TNetErrorCode::FileRead,
                "too short for " + std::to_string(n) + " inputs and " + std::to_string(h) +
                    " hidden neurons: " + std::to_string(size) + " bytes, such a network takes " +
                    std::to_string(expected));
  }

  const TInputSimple counter(n);
  TNeuroNet fresh(3, &counter, *settings_);
  if (TNetStatus st = fresh.BuildNetwork(h, 1, random); !st) return fail(st.Code, st.Message);
  if (TNetStatus st = fresh.LoadNeurons(in, fileName); !st) return st;
  // After the records comes nothing or exactly the model's fingerprint; any
  // other length means a damaged or appended file, whose fingerprint (if
  // any) cannot be trusted to tie it to its model.
  std::optional<std::uint64_t> tag;
  const std::uint64_t after = in.Remaining();
  std::uint8_t bytes[ModelTagSize];
  if (after == ModelTagSize && in.Read(bytes) &&
      std::memcmp(bytes, ModelTagMark.data(), ModelTagMark.size()) == 0) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    tag = v;
  } else if (after != 0) {
    return fail(TNetErrorCode::DamagedFile,
                std::to_string(after) + " bytes after the neuron records (byte " +
                    std::to_string(size - after) + " on), neither none nor the " +
                    std::to_string(ModelTagSize) + "-byte fingerprint of the model");
  }
  if (modelTag) *modelTag = tag;
  fresh.input_ = nullptr;
  fresh.kernel_ = kernel_;

  *this = std::move(fresh);
  settings_->ActivationKinds = kinds;
  summary = fileSummary;
  return TNetStatus::Success();
}

TNetStatus TNeuroNet::LoadNeurons(TByteReader& in, const std::string& fileName) {
  TNeuro neuro;
  for (int layer = 1; layer <= 3; ++layer) {
    const int allowed = layer == 1 ? 1 : layers_[layer - 2].size;
    for (int j = 1; j <= layers_[layer - 1].size; ++j) {
      const std::string where = "network file " + Quoted(fileName) + ", " + NeuronKind(layer) +
                                " " + std::to_string(j) + " (layer " + std::to_string(layer) +
                                ", byte " + std::to_string(in.Offset()) + "): ";
      if (TNetStatus st = neuro.LoadFromStream(in, allowed); !st) {
        return TNetStatus::Fail(st.Code, where + st.Message);
      }
      for (int s = 0; s < neuro.ConnectionCount; ++s) {
        const TConnection& c = neuro.Connections[s];
        if (c.Active == 1 && !(std::fabs(c.Weight) <= MaxStoredWeight)) {
          return TNetStatus::Fail(TNetErrorCode::DamagedFile,
                                  where + "connection " + std::to_string(s + 1) +
                                      " has the weight " + common::Fixed(c.Weight, 6) +
                                      ", not a number of magnitude at most 1e9");
        }
        if (c.Active == 1 && !ValidSource(layer, c)) {
          return TNetStatus::Fail(TNetErrorCode::DamagedFile,
                                  where + "connection " + std::to_string(s + 1) +
                                      " comes from neuron " + std::to_string(c.SourceIndex) +
                                      " of layer " + std::to_string(c.SourceLayer) +
                                      ", not from one of the " + std::to_string(allowed) +
                                      " neurons of layer " + std::to_string(layer - 1));
        }
      }
      PutNeuro(layer, j, neuro);
    }
  }
  return TNetStatus::Success();
}

}  // namespace neural

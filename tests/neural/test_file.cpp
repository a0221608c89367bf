// The network file: its byte layout, the round trip, the shared activation
// kinds, damaged files and failed saves.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "NetTestSupport.h"
#include "neural/ByteIO.h"
#include "neural/NeuroNet.h"

namespace neural {
namespace {

using testing_support::AllNeurons;
using testing_support::BuildNet;
using testing_support::ReadBytes;
using testing_support::SetWeights;
using testing_support::TempFolder;
using testing_support::TInputValues;
using testing_support::WriteBytes;

// Each field gets its own value, so a field written at the wrong offset fails the decode and byte
// checks.
TNetSummary SampleSummary() {
  TNetSummary s;
  s.LearnYesW = 71.5;
  s.TestYesW = 58.25;
  s.LearnNoW = 30.5;
  s.TestNoW = 44;
  s.LearnReliability = 0.41;
  s.TestReliability = 0.1425;
  s.DontKnowLevel = 49.5;
  s.DontKnowMin = 12;
  s.DontKnowMax = 88;
  s.Linear = 0;
  return s;
}

// A 2-3-1 network after a few learning steps, so that changes, outputs and
// sums are not zero.
TNeuroNet TrainedNet(TNetSettings& settings, int n = 2, int h = 3) {
  TNeuroNet net = BuildNet(settings, n, h, 17);
  common::TRandom random(5);
  double out[1];
  std::vector<double> values(static_cast<std::size_t>(n), 0.0);
  for (int step = 0; step < 5; ++step) {
    // Inputs are switched on one at a time and stay on. With n = 2, step 0 gives {1, 0} and every
    // later step gives {1, 1}.
    values[static_cast<std::size_t>(step) % values.size()] = 1.0;
    net.Compute(TInputValues(values), out, random);
    // Targets alternate 0, 1, 0, 1, 0, so the learning steps leave non-zero changes in the
    // connections.
    const double target[] = {step % 2 ? 1.0 : 0.0};
    EXPECT_TRUE(net.Learn(out, target, 0.1, 0.9).Ok());
  }
  return net;
}

TEST(NetworkFile, TwoThreeOneMakes584BytesInTheDocumentedLayout) {
  TempFolder folder;
  TNetSettings settings;
  settings.ActivationKinds = {0, 1, 2, 7};
  const TNeuroNet net = TrainedNet(settings);
  const std::string path = folder.File("study.NN1");
  ASSERT_TRUE(net.SaveToFile(path, SampleSummary()).Ok());

  const std::vector<std::uint8_t> b = ReadBytes(path);
  ASSERT_EQ(b.size(), 584u);  // 89 + 130 + 3 x 86 + 107
  EXPECT_EQ(TNetSummary::Decode(b.data()), SampleSummary());
  // Bytes 0 to 71 come before the Linear byte at 72, and the four activation kinds follow at 73 to
  // 76.
  EXPECT_EQ(GetF64(b.data() + 8), 58.25) << "TestYesW at 8";
  EXPECT_EQ(b[72], 0) << "Linear at 72";
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 73, b.begin() + 77),
            (std::vector<std::uint8_t>{0, 1, 2, 7}));
  EXPECT_EQ(GetI32(b.data() + 77), 3);
  // Byte 81 holds the input count and 85 the hidden count, the same fields the damaged-file cases
  // edit. The header ends at 89.
  EXPECT_EQ(GetI32(b.data() + 81), 2);
  EXPECT_EQ(GetI32(b.data() + 85), 3);

  struct Record {
    std::size_t offset;
    int layer, index, count, capacity;
  };
  // Each record takes 44 bytes plus 21 per slot of capacity: 65 for an input (capacity 1), 86 for
  // a hidden neuron (2, one per input) and 107 for the output (3, one per hidden neuron). The
  // offsets therefore run 89, 154, 219, 305, 391, 477 and end at 584.
  const Record records[] = {{89, 1, 1, 1, 1},  {154, 1, 2, 1, 1}, {219, 2, 1, 2, 2},
                            {305, 2, 2, 2, 2}, {391, 2, 3, 2, 2}, {477, 3, 1, 3, 3}};
  for (const Record& r : records) {
    SCOPED_TRACE(testing::Message() << "neuron " << r.layer << "/" << r.index);
    const std::uint8_t* p = b.data() + r.offset;
    EXPECT_EQ(GetI32(p), r.count);
    EXPECT_EQ(GetI32(p + 4), r.capacity);
    EXPECT_EQ(GetF64(p + 8), net.NeuronOutput(r.layer, r.index));
    EXPECT_EQ(GetF64(p + 16), net.NeuronSum(r.layer, r.index));
    // Bytes 24 to 43 of a record are reserved and written as zeros, and the slots start at 44.
    EXPECT_EQ(std::count(p + 24, p + 44, 0), 20) << "Reserved";
    for (int s = 0; s < r.capacity; ++s) {
      EXPECT_EQ(TConnection::Decode(p + 44 + 21 * s), net.GetConnection(r.layer, r.index, s + 1));
    }
  }
  // Field order inside a connection: Weight, Change, Active, SourceLayer, SourceIndex.
  const std::uint8_t* slot2 = b.data() + 219 + 44 + 21;  // hidden 1, slot 2
  EXPECT_EQ(GetF64(slot2), net.GetConnection(2, 1, 2).Weight);
  EXPECT_EQ(GetF64(slot2 + 8), net.GetConnection(2, 1, 2).Change);
  // The learning steps make this change non-zero, so a swap of Change with Weight cannot pass
  // unnoticed.
  EXPECT_NE(GetF64(slot2 + 8), 0.0);
  // Active byte 1, source layer 1 and source index 2 mean slot 2 of hidden neuron 1 reads input
  // neuron 2.
  EXPECT_EQ(slot2[16], 1);
  EXPECT_EQ(GetU16(slot2 + 17), 1);
  EXPECT_EQ(GetU16(slot2 + 19), 2);
  EXPECT_EQ(folder.EntryCount(), 1) << "no temporary file left";
}

TEST(NetworkFile, ReadingGivesBackWhatWasWritten) {
  TempFolder folder;
  TNetSettings settings;
  // With Noise 0 the zero inputs stay 0, so both networks below compute from identical values.
  settings.Noise = 0;
  TNeuroNet net = TrainedNet(settings, 5, 4);
  const std::string path = folder.File("a.NN1");
  ASSERT_TRUE(net.SaveToFile(path, SampleSummary()).Ok());

  TNetSettings other = settings;
  TNeuroNet read(3, nullptr, other);
  TNetSummary summary;
  common::TRandom random(40), twin(40);
  const TNetStatus st = read.CreateFromFile(path, summary, random);
  ASSERT_TRUE(st.Ok()) << st.Message;
  EXPECT_EQ(summary, SampleSummary());
  EXPECT_EQ(AllNeurons(read), AllNeurons(net));
  // 20 is 4 hidden neurons times 5 inputs.
  EXPECT_EQ(read.LayerConnections(2), 20);
  EXPECT_EQ(read.Input(), nullptr);
  // The 5 + 5 x 4 + 4 = 29 draws match what a random 5-4-1 network takes before the file's
  // contents replace it.
  for (int i = 0; i < 5 + 5 * 4 + 4; ++i) twin.Uniform();
  EXPECT_EQ(random.Next(), twin.Next()) << "reading builds a random network first";

  const TInputValues input({1, 0, 0, 1, 1});
  double a[1], b[1];
  common::TRandom ra(3), rb(3);
  net.Compute(input, a, ra);
  read.Compute(input, b, rb);
  EXPECT_EQ(a[0], b[0]);

  // Learning goes on where it stopped: the stored changes carry the momentum.
  const double target[] = {1.0};
  ASSERT_TRUE(net.Learn(a, target, 0.1, 0.9).Ok());
  ASSERT_TRUE(read.Learn(b, target, 0.1, 0.9).Ok());
  // Equal records after one more step show that the Change values read back feed the next update
  // exactly as the originals do.
  EXPECT_EQ(AllNeurons(read), AllNeurons(net));
}

TEST(NetworkFile, ReadingSetsTheSharedActivationKinds) {
  TempFolder folder;
  TNetSettings saved;
  saved.ActivationKinds = {1, 1, 0, 0};  // "Simple Linear"
  const TNeuroNet linear = BuildNet(saved, 3, 1);
  const std::string path = folder.File("linear.NN1");
  // An empty summary is enough, because only the activation kinds are checked here.
  ASSERT_TRUE(linear.SaveToFile(path, {}).Ok());

  TNetSettings study;  // hidden Sigmoid
  study.SigmoidCoefficient = 3;
  study.Noise = 0.2;
  TNeuroNet other = BuildNet(study, 2, 2);
  // The reader shares study with other, so reading the file rewrites the kinds that both networks
  // use.
  TNeuroNet read(3, nullptr, study);
  TNetSummary summary;
  common::TRandom random(1);
  ASSERT_TRUE(read.CreateFromFile(path, summary, random).Ok());
  EXPECT_EQ(study.ActivationKinds, (std::array<std::uint8_t, 4>{1, 1, 0, 0}));
  EXPECT_EQ(study.SigmoidCoefficient, 3) << "not stored, kept";
  EXPECT_EQ(study.Noise, 0.2);
  EXPECT_TRUE(other.IsLinearNet()) << "every network of the study";

  // A network built afterwards computes its hidden layer linearly.
  TNeuroNet later = BuildNet(study, 1, 1);
  SetWeights(later, 2, 1, {4.0});
  double out[1];
  later.Compute(TInputValues({1.0}), out, random);
  // The hidden kind is now 1, giving 0.25 x 4 + 0.5 = 1.5, where the study's sigmoid with c = 3
  // would have given nearly 1.
  EXPECT_EQ(later.NeuronOutput(2, 1), 1.5);
}

TEST(NetworkFile, SmallerCapacitiesThanTheLayerBelowAreRead) {
  TempFolder folder;
  TNetSettings settings;
  TNeuroNet net(3, nullptr, settings);
  const int sizes[] = {3, 2, 1}, capacities[] = {1, 1, 2};
  // Hidden neurons get one slot although the layer below has three, and the output gets two, so
  // the file must carry capacities below the layer size.
  ASSERT_TRUE(net.BuildLayers(sizes, capacities).Ok());
  net.AddConnection(1, 3, 2, 1, 0.5);
  net.AddConnection(1, 1, 2, 2, -0.5);
  net.AddConnection(2, 1, 3, 1, 1.0);
  net.AddConnection(2, 2, 3, 1, 2.0);
  const std::string path = folder.File("pruned.NN1");
  ASSERT_TRUE(net.SaveToFile(path, {}).Ok());
  // With capacities 1, 1 and 2 the records are 65, 65 and 86 bytes long, after the 89-byte header.
  EXPECT_EQ(ReadBytes(path).size(), 89u + 3 * 65 + 2 * 65 + 86);

  TNeuroNet read(3, nullptr, settings);
  TNetSummary summary;
  common::TRandom random(1);
  const TNetStatus st = read.CreateFromFile(path, summary, random);
  ASSERT_TRUE(st.Ok()) << st.Message;
  EXPECT_EQ(AllNeurons(read), AllNeurons(net));
  double a[1], b[1];
  common::TRandom ra(2), rb(2);
  // Equal seeds give the zero input the same noise draw in both networks.
  net.Compute(TInputValues({1, 0, 1}), a, ra);
  read.Compute(TInputValues({1, 0, 1}), b, rb);
  EXPECT_EQ(a[0], b[0]);
}

// Damaged files: each fails with a message that names the file and the
// fault, and leaves the network, the settings and the summary as they were.
TEST(NetworkFile, DamagedFilesAreRefusedWithoutHarm) {
  TempFolder folder;
  TNetSettings writer;
  const TNeuroNet source = TrainedNet(writer);
  const std::string good = folder.File("good.NN1");
  ASSERT_TRUE(source.SaveToFile(good, SampleSummary()).Ok());
  const std::vector<std::uint8_t> bytes = ReadBytes(good);
  ASSERT_EQ(bytes.size(), 584u);

  using Edit = std::function<void(std::vector<std::uint8_t>&)>;
  const auto setI32 = [](std::size_t at, std::int32_t v) {
    return Edit([=](std::vector<std::uint8_t>& b) { PutI32(b.data() + at, v); });
  };
  const auto cut = [](std::size_t size) {
    return Edit([=](std::vector<std::uint8_t>& b) { b.resize(size); });
  };
  // code is the expected status, and says is text the message must contain besides the file name.
  struct Case {
    const char* name;
    Edit edit;
    TNetErrorCode code;
    const char* says;
  };
  // Byte 320 lies inside hidden neuron 2's record (305 to 390), and 583 is one byte short of the
  // output's last slot. Bytes 89 + 4, 219 + 4 and 305 + 4 are capacities, and 391 and 477 are
  // counts. A capacity may run 0..1 for an input and 0..N for a hidden neuron.
  const Case cases[] = {
      {"empty", cut(0), TNetErrorCode::FileRead, "too short"},
      {"header cut", cut(80), TNetErrorCode::FileRead, "too short"},
      {"cut inside a hidden record", cut(320), TNetErrorCode::FileRead, "hidden neuron 2"},
      {"cut inside the output's slots", cut(583), TNetErrorCode::FileRead, "output neuron 1"},
      {"negative N", setI32(81, -1), TNetErrorCode::DamagedFile, "number of inputs -1"},
      {"absurd N", setI32(81, 70000), TNetErrorCode::DamagedFile, "number of inputs 70000"},
      {"negative H", setI32(85, -3), TNetErrorCode::DamagedFile, "hidden neurons -3"},
      {"absurd H", setI32(85, 1 << 30), TNetErrorCode::DamagedFile, "hidden neurons 1073741824"},
      {"huge network, small file",
       [](auto& b) {
         // Both counts pass the range checks on their own, yet the file is far too short for them,
         // so the failure is a read error rather than damage.
         PutI32(b.data() + 81, 12000);
         PutI32(b.data() + 85, 12000);
       },
       TNetErrorCode::FileRead, "too short for 12000 inputs"},
      {"input capacity 2", setI32(89 + 4, 2), TNetErrorCode::DamagedFile,
       "capacity 2 is outside 0..1"},
      {"hidden capacity above N", setI32(219 + 4, 3), TNetErrorCode::DamagedFile,
       "capacity 3 is outside 0..2"},
      {"negative capacity", setI32(305 + 4, -1), TNetErrorCode::DamagedFile, "capacity -1"},
      {"count above capacity", setI32(477, 4), TNetErrorCode::DamagedFile,
       "count 4 is outside 0..3"},
      {"negative count", setI32(391, -2), TNetErrorCode::DamagedFile, "count -2"},
      {"source in the wrong layer", [](auto& b) { PutU16(b.data() + 477 + 44 + 17, 1); },
       TNetErrorCode::DamagedFile, "comes from neuron 1 of layer 1"},
      {"source beyond the layer below", [](auto& b) { PutU16(b.data() + 219 + 44 + 19, 3); },
       TNetErrorCode::DamagedFile, "comes from neuron 3 of layer 1"},
      {"unknown hidden kind", [](auto& b) { b[73] = 9; }, TNetErrorCode::DamagedFile,
       "activation kind 9 of the hidden layer"},
      {"a weight that is not a number", [](auto& b) { PutF64(b.data() + 219 + 44, std::nan("")); },
       TNetErrorCode::DamagedFile,
       "hidden neuron 1 (layer 2, byte 219): connection 1 has the weight nan"},
      {"an infinite weight", [](auto& b) { PutF64(b.data() + 477 + 44 + 21, -HUGE_VAL); },
       TNetErrorCode::DamagedFile,
       "output neuron 1 (layer 3, byte 477): connection 2 has the weight -inf"},
      {"a huge weight", [](auto& b) { PutF64(b.data() + 305 + 44 + 21, 1e12); },
       TNetErrorCode::DamagedFile, "hidden neuron 2 (layer 2, byte 305): connection 2"},
  };

  // The target network has another shape (3-2 instead of 2-3-1) and hidden kind 2, so any partial
  // read would change what the checks below compare.
  TNetSettings settings;
  settings.ActivationKinds = {2, 0, 0, 0};
  TNeuroNet net = BuildNet(settings, 3, 2);
  const std::vector<TNeuro> before = AllNeurons(net);
  const TNetSettings settingsBefore = settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = bytes;
    c.edit(damaged);
    // The same file name is rewritten for every case, which is why each message must name
    // damaged.NN1.
    const std::string path = folder.File("damaged.NN1");
    WriteBytes(path, damaged);
    TNetSummary summary;
    common::TRandom random(1);
    const TNetStatus st = net.CreateFromFile(path, summary, random);
    EXPECT_EQ(st.Code, c.code);
    EXPECT_NE(st.Message.find("damaged.NN1"), std::string::npos) << st.Message;
    EXPECT_NE(st.Message.find(c.says), std::string::npos) << st.Message;
    EXPECT_EQ(AllNeurons(net), before);
    EXPECT_EQ(net.LayerSize(1), 3);
    EXPECT_EQ(settings, settingsBefore);
    // The summary starts as default each round and must still equal the default after the failure.
    EXPECT_EQ(summary, TNetSummary{});
  }

  // An inactive connection's source is never read, so it is not checked.
  std::vector<std::uint8_t> inactive = bytes;
  // Byte 16 of the slot is the Active flag. Clearing it on hidden 1 slot 1 lets index 999 through.
  inactive[219 + 44 + 16] = 0;
  PutU16(inactive.data() + 219 + 44 + 19, 999);
  WriteBytes(folder.File("inactive.NN1"), inactive);
  TNetSummary summary;
  common::TRandom random(1);
  const TNetStatus st = net.CreateFromFile(folder.File("inactive.NN1"), summary, random);
  EXPECT_TRUE(st.Ok()) << st.Message;
  // The unchecked source index is kept exactly as read.
  EXPECT_EQ(net.GetConnection(2, 1, 1).SourceIndex, 999);
}

TEST(NetworkFile, AMissingFileIsAnErrorAndAnEmptyNetworkStaysEmpty) {
  TempFolder folder;
  TNetSettings settings;
  TNeuroNet net(3, nullptr, settings);
  TNetSummary summary;
  common::TRandom random(1);
  // A constructed but unbuilt network has layer sizes of 0, and a failed open must not build it.
  const TNetStatus st = net.CreateFromFile(folder.File("none.NN1"), summary, random);
  EXPECT_EQ(st.Code, TNetErrorCode::FileOpen);
  EXPECT_NE(st.Message.find("none.NN1"), std::string::npos);
  EXPECT_EQ(net.LayerSize(1), 0);
  EXPECT_EQ(net.LayerSize(2), 0);

  EXPECT_EQ(net.CreateFromFile(folder.File(""), summary, random).Code, TNetErrorCode::FileOpen)
      << "a folder";
}

TEST(NetworkFile, AFailedSaveLeavesTheOldFile) {
  TempFolder folder;
  TNetSettings settings;
  const std::string path = folder.File("kept.NN1");
  ASSERT_TRUE(BuildNet(settings, 2, 3).SaveToFile(path, SampleSummary()).Ok());
  const std::vector<std::uint8_t> old = ReadBytes(path);

  // 100 inputs and 40 hidden neurons make about 90 kB; allow 64 kB.
  const TNeuroNet big = BuildNet(settings, 100, 40);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ turns the over-limit write into a failed write instead of ending the test
  // process.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 65536;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit and the handler are restored on the next lines, before any assertion can stop the
  // test.
  const TNetStatus st = big.SaveToFile(path, {});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(st.Code, TNetErrorCode::FileWrite);
  EXPECT_NE(st.Message.find("kept.NN1"), std::string::npos) << st.Message;
  // The old bytes are intact, so a failed save leaves the existing file untouched.
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(folder.EntryCount(), 1) << "the temporary file is removed";

  // A folder that does not exist also gives FileWrite, not FileOpen.
  EXPECT_EQ(big.SaveToFile(folder.File("no/such/folder.NN1"), {}).Code, TNetErrorCode::FileWrite);
}

TEST(NetworkFile, OnlyNetworksThatCanBeReadBackAreWritten) {
  TempFolder folder;
  TNetSettings settings;
  const TInputValues input({1, 0});
  TNeuroNet twoOutputs(3, &input, settings);
  common::TRandom random(1);
  ASSERT_TRUE(twoOutputs.BuildNetwork(2, 2, random).Ok());
  // The network with two outputs is refused before any file is created.
  EXPECT_EQ(twoOutputs.SaveToFile(folder.File("x.NN1"), {}).Code, TNetErrorCode::InvalidArgument);

  TNeuroNet wide(3, nullptr, settings);
  const int sizes[] = {2, 2, 1}, capacities[] = {1, 5, 2};
  ASSERT_TRUE(wide.BuildLayers(sizes, capacities).Ok());
  // A hidden capacity of 5 exceeds the 2 inputs, which the reader refuses as outside 0..N, so the
  // writer refuses it as well.
  EXPECT_EQ(wide.SaveToFile(folder.File("x.NN1"), {}).Code, TNetErrorCode::InvalidArgument);
  EXPECT_EQ(folder.EntryCount(), 0);
}

TEST(NetworkFile, TheModelTagFollowsTheRecordsAndOldFilesReadWithout) {
  TempFolder folder;
  TNetSettings settings;
  const TNeuroNet net = TrainedNet(settings);
  const std::string tagged = folder.File("tagged.NN1");
  const std::string plain = folder.File("plain.NN1");
  ASSERT_TRUE(net.SaveToFile(tagged, SampleSummary(), 0x0123456789ABCDEFull).Ok());
  ASSERT_TRUE(net.SaveToFile(plain, SampleSummary()).Ok());
  const std::vector<std::uint8_t> bytes = ReadBytes(tagged);
  // The tag adds 16 bytes after the 584 bytes of records: an 8-byte marker text, then the 64-bit
  // tag.
  ASSERT_EQ(bytes.size(), 584u + 16u);
  EXPECT_EQ(std::string(bytes.begin() + 584, bytes.begin() + 592), "NN2-FNV1");
  // Byte 592 is the tag's lowest byte.
  EXPECT_EQ(bytes[592], 0xEF) << "little-endian";
  EXPECT_EQ(ReadBytes(plain).size(), 584u) << "the layout of files without a tag is unchanged";

  for (const auto& [path, expected] :
       {std::pair{tagged, std::optional<std::uint64_t>(0x0123456789ABCDEFull)},
        std::pair{plain, std::optional<std::uint64_t>()}}) {
    TNetSettings readSettings;
    TNeuroNet read(3, nullptr, readSettings);
    TNetSummary summary;
    common::TRandom random(1);
    // The tag is preset to 7 so the check shows the reader sets it, and clears it for the untagged
    // file.
    std::optional<std::uint64_t> tag = 7;
    ASSERT_TRUE(read.CreateFromFile(path, summary, random, &tag).Ok());
    EXPECT_EQ(tag, expected);
    EXPECT_EQ(AllNeurons(read), AllNeurons(net));
  }
}

}  // namespace
}  // namespace neural

/*
 * Reads chart files of the four kinds record by record through one TBDFileLoader, choosing the
 * format from the kKinds row that matches the loader's Kind. OpenChartFile opens the stream,
 * ChartFileEof peeks one byte to tell whether anything is left, and ReadChartRecord then either
 * reads a fixed-size block and converts it or reads one text line, passing over blank ones, before
 * checking the birth fields. The loader's position, finished flag and problem text are the shared
 * state: position counts the records or lines read, finished stops reading after the end or an
 * error, and problem holds the last field check's message. ReadChartFile runs this whole sequence
 * and sorts each result into the records or the unread entries.
 */
#include "chartdata/ChartFileLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "astro/BirthCheck.h"
#include "chartdata/DddLine.h"
#include "chartdata/ScrambledRecord.h"
#include "chartdata/TarvexRecord.h"
#include "common/AtomicFile.h"
#include "common/CodePages.h"

namespace chartdata {
namespace {

// One row per chart kind. A zero recordSize marks the line-based format, which Binary and
// ChartFileRecordCount use to choose between block reading and line reading.
struct KindInfo {
  int kind;
  std::string_view extension;  // upper case
  std::string_view name;
  std::size_t recordSize;  // 0 for text lines
};

constexpr KindInfo kKinds[] = {
    {ChartKindVellmarWindows, ".WDD", "Vellmar Windows", VellmarWindowsRecordSize},
    {ChartKindTarvex, ".TSJ", "Tarvex", TarvexRecordSize},
    {ChartKindVellmarDos, ".DDD", "Vellmar Dos", 0},
    {ChartKindQuintara, ".QNT", "Quintara", TChartRecord::StoredSize},
};

const KindInfo* FindKind(int kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// True for the three block formats; false for Vellmar Dos and for a kind not in the table.
bool Binary(const TBDFileLoader& loader) {
  const KindInfo* k = FindKind(loader.Kind);
  return k && k->recordSize > 0;
}

enum class LineRead { None, Ok, TooLong };

// One line without its end (LF, or CR LF). A line longer than `limit`
// characters is consumed whole and reported as TooLong; at most limit + 1
// characters are ever kept.
LineRead ReadLine(std::FILE* f, std::string& line, std::size_t limit) {
  line.clear();
  int c = std::getc(f);
  if (c == EOF) return LineRead::None;
  std::size_t length = 0;
  int last = 0;
  for (; c != EOF && c != '\n'; c = std::getc(f)) {
    ++length;
    last = c;
    // Keeping limit + 1 characters lets a line of exactly limit characters plus its CR be stored
    // before the CR is dropped: with limit 5, "abcde\r" keeps all six, length becomes 5, and
    // pop_back leaves "abcde".
    if (line.size() <= limit) line.push_back(static_cast<char>(c));
  }
  if (last == '\r') --length;  // a CR LF line end
  if (length > limit) return LineRead::TooLong;
  if (last == '\r') line.pop_back();
  return LineRead::Ok;
}

std::string UpperAscii(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

bool IsBlankLine(std::string_view line) {
  // An empty line, or one made only of spaces, tabs, CRs and 0x1A bytes, counts as blank.
  return line.find_first_not_of(" \t\r\x1A") == std::string_view::npos;
}

// Stores the check's message in the loader so that ChartFileProblem can report it; an empty
// message means the fields passed.
int CheckFields(TBDFileLoader& loader, const TChartRecord& record) {
  loader.problem = astro::BirthDataProblem(ChartRecordToBirthData(record));
  return loader.problem.empty() ? ReadOk : ReadBadRecord;
}

}  // namespace

void TBDFileLoader::FileCloser::operator()(std::FILE* f) const {
  if (f) std::fclose(f);
}

int GetChartFileKind(std::string_view fileName) {
  // The extension is looked for only in the last path component, so a dot in a folder name does
  // not count: "a.b/chart" has none, while "dir/Chart.qnt" gives ".QNT" and so Quintara.
  const std::size_t slash = fileName.find_last_of('/');
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot == std::string_view::npos) return ChartKindNone;
  const std::string ext = UpperAscii(base.substr(dot));
  for (const auto& k : kKinds)
    if (k.extension == ext) return k.kind;
  return ChartKindNone;
}

std::string_view ChartKindName(int kind) {
  const KindInfo* k = FindKind(kind);
  return k ? k->name : std::string_view("not a chart file");
}

bool OpenChartFile(TBDFileLoader& loader, const std::string& fileName, int kind) {
  CloseChartFile(loader);
  // An unknown kind is stored as ChartKindNone. Nothing is then opened and the loader stays
  // closed, so ChartFileEof is true at once.
  loader.Kind = FindKind(kind) ? kind : ChartKindNone;
  loader.FileName = fileName;
  if (loader.Kind == ChartKindNone) return true;

  int fd = -1;
  if (const common::FileResult opened = common::OpenRegularFile(fileName, fd); !opened) {
    // "cannot open FILE: it is a pipe, not a regular file"
    std::string reason = opened.Message;
    // Only the reason after the last quote-colon is kept, because ReadChartFile puts its own
    // "cannot open" and the file name in front of it. With no such separator the whole message is
    // kept.
    const std::size_t colon = reason.rfind("\": ");
    loader.problem = colon == std::string::npos ? reason : reason.substr(colon + 3);
    return false;
  }
  // Until fdopen succeeds the descriptor has no owner, so on failure it is closed here; once it
  // succeeds, closing the FILE closes the descriptor.
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    loader.problem = std::strerror(errno);
    ::close(fd);
    return false;
  }
  loader.file.reset(f);
  loader.position = 0;
  loader.finished = false;
  return true;
}

bool ChartFileEof(TBDFileLoader& loader) {
  if (!loader.file || loader.finished) return true;
  std::FILE* f = loader.file.get();
  // A one-byte peek: the byte is pushed back, so the next read still sees it.
  const int c = std::getc(f);
  if (c == EOF) {
    loader.finished = true;
    return true;
  }
  std::ungetc(c, f);
  return false;
}

int ReadChartRecord(TBDFileLoader& loader, TChartRecord& record) {
  record.Status = 0;
  if (!loader.file || loader.finished) return ReadIoError;
  // Position advances once per call and once more per blank line passed over, so for Vellmar Dos
  // it is the line number of the line just read.
  ++loader.position;
  std::FILE* f = loader.file.get();

  if (!Binary(loader)) {
    std::string line;
    LineRead got = ReadLine(f, line, DddMaxLineLength);
    // Blank lines (a trailing one is common) are no records.
    bool skipped = false;
    while (got == LineRead::Ok && IsBlankLine(line)) {
      skipped = true;
      ++loader.position;
      got = ReadLine(f, line, DddMaxLineLength);
    }
    if (got == LineRead::None && skipped && !std::ferror(f)) {
      // Only blank lines were left: the end of the file, not an error.
      loader.finished = true;
      return ReadEnd;
    }
    // An end of the file reached with no blank line before it, or any stream error, ends reading
    // as ReadIoError.
    if (got == LineRead::None || std::ferror(f)) {
      loader.finished = true;
      return ReadIoError;
    }
    // A line that is too long does not set finished, so the next call goes on with the following
    // line.
    if (got == LineRead::TooLong) return ReadBadLine;
    if (!DddLineToChartRecord(common::DosToWin(line), record)) return ReadBadLine;
    return CheckFields(loader, record);
  }

  // Only the binary kinds reach this point, so FindKind cannot return null here.
  const std::size_t recordSize = FindKind(loader.Kind)->recordSize;
  // The buffer is sized for the largest record and zeroed, so the shorter Vellmar Windows and
  // Tarvex records leave its tail zero.
  std::uint8_t buffer[TChartRecord::StoredSize] = {};
  const std::size_t got = std::fread(buffer, 1, recordSize, f);
  if (got != recordSize) {
    // A read error, or a record cut short by the end of the file: either
    // way nothing after it can be trusted to line up.
    loader.finished = true;
    return ReadIoError;
  }

  switch (loader.Kind) {
    case ChartKindQuintara:
      record = LoadChartRecord(std::span<const std::uint8_t, TChartRecord::StoredSize>(buffer));
      RestoreScrambledRecord(record);
      break;
    case ChartKindVellmarWindows:
      // The rest of the 369 bytes (e-mail and address) stays zero.
      record = LoadChartRecord(std::span<const std::uint8_t, TChartRecord::StoredSize>(buffer));
      break;
    case ChartKindTarvex:
      record = TarvexToChartRecord(
          std::span<const std::uint8_t, TarvexRecordSize>(buffer, TarvexRecordSize));
      break;
  }
  return CheckFields(loader, record);
}

const std::string& ChartFileProblem(const TBDFileLoader& loader) { return loader.problem; }

std::size_t ChartFilePosition(const TBDFileLoader& loader) { return loader.position; }

std::string UnreadReason(int result, const std::string& problem) {
  switch (result) {
    case ReadBadLine:
      return "not a chart line";
    case ReadBadRecord:
      return problem;
    default:
      return "input/output error or record cut short";
  }
}

std::size_t ChartFileRecordCount(TBDFileLoader& loader) {
  if (!loader.file) return 0;
  std::FILE* f = loader.file.get();
  std::size_t count = 0;
  std::rewind(f);
  // For the block formats the count is the file size divided by the record size, so a trailing
  // partial record is not counted: 1000 bytes of 228-byte records give 4.
  if (Binary(loader)) {
    struct stat st {};
    if (fstat(fileno(f), &st) == 0)
      count = static_cast<std::size_t>(st.st_size) / FindKind(loader.Kind)->recordSize;
  } else {
    std::string line;
    // Counts the same lines that ReadChartRecord returns a result for: every line that is too long
    // and every line that is not blank.
    for (LineRead got; (got = ReadLine(f, line, DddMaxLineLength)) != LineRead::None;)
      if (got == LineRead::TooLong || !IsBlankLine(line)) ++count;
  }
  std::rewind(f);  // also clears the error and end-of-file flags
  // The rewind undoes the reading above, so position and finished are reset to match a freshly
  // opened file.
  loader.position = 0;
  loader.finished = false;
  return count;
}

void CloseChartFile(TBDFileLoader& loader) {
  loader.file.reset();
  loader.finished = true;
  loader.position = 0;
}

TChartFileContents ReadChartFile(const std::string& fileName,
                                 const std::function<void(int percent)>& progress) {
  TChartFileContents contents;
  contents.Kind = GetChartFileKind(fileName);
  if (contents.Kind == ChartKindNone) {
    contents.Status = ChartFileStatus::NotAChartFile;
    contents.Error = "not a chart file: " + fileName + " (expected .qnt, .wdd, .tsj or .ddd)";
    return contents;
  }
  TBDFileLoader loader;
  if (!OpenChartFile(loader, fileName, contents.Kind)) {
    contents.Status = ChartFileStatus::CannotOpen;
    contents.Error = "cannot open " + fileName + ": " + loader.problem;
    return contents;
  }
  const std::size_t total = ChartFileRecordCount(loader);
  // The reservation is capped at 1 << 20 records, so a count taken from a huge file size cannot
  // demand a huge allocation up front.
  contents.Records.reserve(std::min<std::size_t>(total, 1u << 20));
  while (!ChartFileEof(loader)) {
    TChartRecord record;
    const int result = ReadChartRecord(loader, record);
    if (result == ReadOk)
      contents.Records.push_back(record);
    else if (result != ReadEnd)
      contents.Unread.push_back(
          {ChartFilePosition(loader), result, UnreadReason(result, ChartFileProblem(loader))});
    // Position also counts blank lines, which the total leaves out, so the ratio can pass 100 and
    // is capped: 3 records and 2 blank lines reach position 5, and 5 * 100 / 3 = 166 shows as 100.
    if (progress && total > 0)
      progress(static_cast<int>(std::min<std::size_t>(100, loader.position * 100 / total)));
  }
  CloseChartFile(loader);
  return contents;
}

}  // namespace chartdata

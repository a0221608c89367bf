#pragma once
// Reading chart files one record at a time, in any of the four formats,
// chosen by the file name's extension:
//
//   Kind  extension  format            unit
//     0   .WDD       Vellmar Windows   228-byte records (a chart record's first 228 bytes)
//     1   .TSJ       Tarvex            227-byte records (TarvexRecord.h)
//     2   .DDD       Vellmar Dos       text lines in the DOS code page (DddLine.h)
//     3   .QNT       Quintara          369-byte chart records (ChartRecord.h)
//    -1   other      not a chart file
//
// The calling order: GetChartFileKind, OpenChartFile, then ReadChartRecord
// while ChartFileEof is false (ChartFileRecordCount first for a progress
// indicator), then CloseChartFile. ReadChartFile does all of it.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/ChartRecord.h"

namespace chartdata {

inline constexpr int ChartKindNone = -1;
inline constexpr int ChartKindVellmarWindows = 0;
inline constexpr int ChartKindTarvex = 1;
inline constexpr int ChartKindVellmarDos = 2;
inline constexpr int ChartKindQuintara = 3;

inline constexpr std::size_t VellmarWindowsRecordSize = 228;

// Results of ReadChartRecord.
inline constexpr int ReadOk = 0;
inline constexpr int ReadIoError = 1;  // an input/output error or a truncated record
inline constexpr int ReadBadLine = 2;  // a Vellmar Dos line that does not parse
// A record (or line) read whole whose fields cannot be a chart (month 13,
// latitude 200, a time that is not a number ...); reading goes on.
inline constexpr int ReadBadRecord = 3;
// Nothing was left but blank lines: no record, and the file is finished.
inline constexpr int ReadEnd = 4;

// The open chart file. One loader serves any of the four formats; it closes
// its file when destroyed.
struct TBDFileLoader {
  int Kind = ChartKindNone;
  std::string FileName;

  TBDFileLoader() = default;
  TBDFileLoader(const TBDFileLoader&) = delete;
  TBDFileLoader& operator=(const TBDFileLoader&) = delete;
  TBDFileLoader(TBDFileLoader&&) = default;
  TBDFileLoader& operator=(TBDFileLoader&&) = default;

  // Internal state, managed by the functions below.
  struct FileCloser {
    void operator()(std::FILE* f) const;
  };
  std::unique_ptr<std::FILE, FileCloser> file;
  std::size_t position = 0;  // 1-based number of the last record or line read
  bool finished = true;      // set at the end and after an error: nothing more is read
  std::string problem;       // what was wrong with the last record, for ReadBadRecord
};

// The kind of a file name's extension (compared without regard to case);
// ChartKindNone when it is not one of the four.
int GetChartFileKind(std::string_view fileName);

// The one-line name of a kind ("Quintara" ...), "not a chart file" for -1.
std::string_view ChartKindName(int kind);

// Opens the file for reading in the given kind and stores kind and name in
// the loader. False when the file cannot be opened or is not a regular
// file. For ChartKindNone nothing is opened and the result is true.
bool OpenChartFile(TBDFileLoader& loader, const std::string& fileName, int kind);

// True at the end of the file, after an error that ends reading, and always
// for ChartKindNone or a closed loader.
bool ChartFileEof(TBDFileLoader& loader);

// Reads the next record and converts it. Status is set to 0 before anything
// else. ReadOk, or ReadIoError on an input/output error or a record cut
// short by the end of the file (reading then stops: ChartFileEof turns
// true), or ReadBadLine for a Vellmar Dos line that does not parse or is
// longer than DddMaxLineLength (the next call reads the next line), or
// ReadBadRecord for a record whose fields are impossible (see
// astro::BirthDataProblem; ChartFileProblem says which). Blank Vellmar Dos
// lines are passed over, as the record count does. On an error the record
// is not to be used.
int ReadChartRecord(TBDFileLoader& loader, TChartRecord& record);

// One line for an unread record: its result and, for ReadBadRecord, the problem.
std::string UnreadReason(int result, const std::string& problem);

// What was wrong with the record of the last ReadBadRecord.
const std::string& ChartFileProblem(const TBDFileLoader& loader);

// The 1-based record number (line number for Vellmar Dos) of the last
// ReadChartRecord, for messages.
std::size_t ChartFilePosition(const TBDFileLoader& loader);

// The number of whole records; for Vellmar Dos the number of non-empty
// lines that are not blank. Leaves the file positioned at its start. 0 when nothing is open.
std::size_t ChartFileRecordCount(TBDFileLoader& loader);

void CloseChartFile(TBDFileLoader& loader);

// A whole chart file, read in one call.
enum class ChartFileStatus { Ok, NotAChartFile, CannotOpen };

struct TUnreadRecord {
  std::size_t Position = 0;  // 1-based record number, or line number for Vellmar Dos
  int Result = ReadOk;       // ReadIoError, ReadBadLine or ReadBadRecord
  std::string Reason;        // one line: what is wrong with it
};

struct TChartFileContents {
  ChartFileStatus Status = ChartFileStatus::Ok;
  int Kind = ChartKindNone;
  std::string Error;                  // one line, when Status is not Ok
  std::vector<TChartRecord> Records;  // every record read, in file order (deleted ones too)
  std::vector<TUnreadRecord> Unread;  // the records or lines that could not be read
};

// Reads every record of a chart file. `progress`, when given, is called
// with a percentage 0..100 as the reading goes on.
TChartFileContents ReadChartFile(const std::string& fileName,
                                 const std::function<void(int percent)>& progress = {});

}  // namespace chartdata

#pragma once
// What the converter window holds and does, without the window: the charts
// of the last file read with the names and the bad lines to show, and the
// two conversions. The window only lays this out and asks for file names.

#include <string>
#include <vector>

#include "converter/ConvertedChart.h"
#include "converter/SourceFormats.h"

namespace converter {

class TConverterSession {
 public:
  // Reads `path` in the chosen format, replacing what was read before. The
  // charts read before a failure stay; the failure is in FileError().
  void ReadFile(const std::string& path, TSourceFormat chosen);

  const std::vector<TConvertedChart>& Charts() const { return result_.Charts; }
  const std::vector<TReadError>& Errors() const { return result_.Errors; }
  const std::string& FileError() const { return result_.FileError; }
  const std::string& ClickedFile() const { return clicked_; }

  // The chart names in file order; the texts of the bad lines, then
  // "record N: reason" for each unread record of a chart-file source.
  std::vector<std::string> Names() const;
  std::vector<std::string> ErrorTexts() const;
  // The number of charts read followed by " records" (and ", M deleted left
  // out" when a chart-file source held deleted records).
  std::string StatusText() const;

  // The name the save dialog proposes: the clicked file's name with the
  // given extension (empty before any file was read).
  std::string ProposedName(const std::string& extension) const;

  // Write the charts to `chosenName` with its extension replaced by ".QNT"
  // or ".ZBS"; `written` receives the name actually written. False with a
  // message when the file cannot be written or no chart was read (an existing
  // file stays as it was).
  bool ConvertToQuintara(const std::string& chosenName, std::string& written,
                         std::string& error) const;
  bool ConvertToZet(const std::string& chosenName, std::string& written, std::string& error) const;

 private:
  // True, with the message, when no chart was read: nothing is written then.
  bool NothingToWrite(const std::string& written, std::string& error) const;

  TConvertResult result_;
  std::string clicked_;
};

}  // namespace converter

/*
 * Holds the result of the last read and the path it came from, and derives the window's lists,
 * status line and the two writes from them. Before any ReadFile, the lists are empty and
 * ProposedName gives an empty string. Both conversions go through NothingToWrite first, so a read
 * with no charts never replaces a file.
 */
#include "converter/ConverterSession.h"

#include "converter/Readers.h"
#include "converter/Writers.h"

namespace converter {

void TConverterSession::ReadFile(const std::string& path, TSourceFormat chosen) {
  // If ReadSourceFile throws, the session is left empty instead of keeping the previous file's
  // charts beside the new path.
  result_ = {};
  clicked_ = path;
  result_ = ReadSourceFile(path, chosen);
}

std::vector<std::string> TConverterSession::Names() const {
  std::vector<std::string> names;
  names.reserve(result_.Charts.size());
  for (const TConvertedChart& c : result_.Charts) names.push_back(c.Name.Str());
  return names;
}

std::vector<std::string> TConverterSession::ErrorTexts() const {
  std::vector<std::string> texts;
  texts.reserve(result_.Errors.size() + result_.Skipped.size());
  for (const TReadError& e : result_.Errors) texts.push_back(e.Text);
  // The records of a chart file have no line to show: their number and why.
  for (const TReadError& e : result_.Skipped)
    texts.push_back((e.Kind == TReadError::Unit::Line ? "line " : "record ") +
                    std::to_string(e.Number) + ": " + e.Reason);
  return texts;
}

std::string TConverterSession::StatusText() const {
  // For example, 40 charts and 3 deleted records give "40 records, 3 deleted left out".
  std::string text = std::to_string(result_.Charts.size()) + " records";
  if (result_.Deleted > 0) text += ", " + std::to_string(result_.Deleted) + " deleted left out";
  return text;
}

bool TConverterSession::NothingToWrite(const std::string& written, std::string& error) const {
  if (!result_.Charts.empty()) return false;
  // Writing would replace an existing file with an empty one.
  error = "No chart was read, so \"" + written + "\" was not written.";
  return true;
}

std::string TConverterSession::ProposedName(const std::string& extension) const {
  return clicked_.empty() ? std::string() : WithExtension(clicked_, extension);
}

bool TConverterSession::ConvertToQuintara(const std::string& chosenName, std::string& written,
                                          std::string& error) const {
  written = WithExtension(chosenName, ".QNT");
  // The writer is not called when nothing was read. `written` is set first, so the refusal message
  // and the caller both name the .QNT file.
  return !NothingToWrite(written, error) && WriteQuintaraFile(written, result_.Charts, error);
}

bool TConverterSession::ConvertToZet(const std::string& chosenName, std::string& written,
                                     std::string& error) const {
  written = WithExtension(chosenName, ".ZBS");
  return !NothingToWrite(written, error) && WriteZetFile(written, result_.Charts, error);
}

}  // namespace converter

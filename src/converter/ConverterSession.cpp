#include "converter/ConverterSession.h"

#include "converter/Readers.h"
#include "converter/Writers.h"

namespace converter {

void TConverterSession::ReadFile(const std::string& path, TSourceFormat chosen) {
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
  texts.reserve(result_.Errors.size());
  for (const TReadError& e : result_.Errors) texts.push_back(e.Text);
  return texts;
}

std::string TConverterSession::StatusText() const {
  return std::to_string(result_.Charts.size()) + " records";
}

std::string TConverterSession::ProposedName(const std::string& extension) const {
  return clicked_.empty() ? std::string() : WithExtension(clicked_, extension);
}

bool TConverterSession::ConvertToQuintara(const std::string& chosenName, std::string& written,
                                          std::string& error) const {
  written = WithExtension(chosenName, ".QNT");
  return WriteQuintaraFile(written, result_.Charts, error);
}

bool TConverterSession::ConvertToZet(const std::string& chosenName, std::string& written,
                                     std::string& error) const {
  written = WithExtension(chosenName, ".ZBS");
  return WriteZetFile(written, result_.Charts, error);
}

}  // namespace converter

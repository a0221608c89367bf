#pragma once
// A small argument parser for the subcommands: `--key value`, `--flag`, and
// positional words. Unknown options and missing values are errors with a
// one-line message, never silently ignored.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli {

class Args {
 public:
  // valueOptions take one value ("--seed 7" or "--seed=7"); flags take none.
  Args(const std::vector<std::string>& args, std::set<std::string> valueOptions,
       std::set<std::string> flags);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  bool Help() const { return help_; }

  bool Has(const std::string& name) const;
  std::optional<std::string> Value(const std::string& name) const;
  const std::vector<std::string>& Positional() const { return positional_; }

  // Typed values; on a malformed number they record an error and return the fallback.
  long long Int(const std::string& name, long long fallback, long long min, long long max);
  double Double(const std::string& name, double fallback);

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::set<std::string> flagsSeen_;
  std::vector<std::string> positional_;
  std::string error_;
  bool help_ = false;
};

// Empty when `path` is a regular file; otherwise what it is instead, for a
// message after the file's name: "does not exist", "is a folder, not a file",
// "is a device, not a regular file" ...
std::string NotAFile(const std::string& path);

// Empty when `output` can be written before any work starts: it is a name,
// its folder exists and takes new files, a file already there is a regular
// file the user may replace, and it is none of the `inputs`. Otherwise the
// reason, naming the file: "the folder \"out\" does not exist", "\"c.tsj\"
// is also an input" ...
std::string OutputProblem(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace cli

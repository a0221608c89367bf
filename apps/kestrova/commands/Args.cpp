/*
 * Parses subcommand words into value options, flags and positional words, stopping at the first
 * problem and keeping its message in error_. The typed getters add their own message only when
 * none is there yet. The two free functions check paths with stat and access before any work
 * starts. They return an empty text when the path will do, and otherwise the phrase to print after
 * its name.
 */
#include "Args.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "common/AtomicFile.h"
#include "common/NumberText.h"

namespace cli {

Args::Args(const std::vector<std::string>& args, std::set<std::string> valueOptions,
           std::set<std::string> flags) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A help word anywhere is noted and parsing goes on, so "--seed 7 -h" still parses the seed.
    if (a == "--help" || a == "-h") {
      help_ = true;
      continue;
    }
    // Only words longer than "--" are options; "--" itself and single-dash words such as "-x" fall
    // through to positional.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::string name = a.substr(2);
      std::optional<std::string> inlineValue;
      if (auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
      if (valueOptions.count(name)) {
        if (inlineValue) {
          values_.emplace_back(name, *inlineValue);
        } else if (i + 1 < args.size()) {
          // The next word is taken as the value whatever it looks like, so "--out --seed" gives
          // out the value "--seed".
          values_.emplace_back(name, args[++i]);
        } else {
          error_ = "option --" + name + " needs a value";
          return;
        }
      } else if (flags.count(name) && !inlineValue) {
        flagsSeen_.insert(name);
      } else {
        error_ = "unknown option --" + name;
        return;
      }
    } else {
      positional_.push_back(a);
    }
  }
}

bool Args::Has(const std::string& name) const {
  if (flagsSeen_.count(name)) return true;
  for (const auto& [k, v] : values_)
    if (k == name) return true;
  return false;
}

std::optional<std::string> Args::Value(const std::string& name) const {
  std::optional<std::string> found;
  for (const auto& [k, v] : values_)
    if (k == name) found = v;  // the last one given wins
  return found;
}

long long Args::Int(const std::string& name, long long fallback, long long min, long long max) {
  auto v = Value(name);
  if (!v) return fallback;
  errno = 0;
  char* end = nullptr;
  // Base 10 only. end must reach the terminator, so "7x" fails, and ERANGE catches values beyond
  // long long. Both bounds are inclusive.
  long long n = std::strtoll(v->c_str(), &end, 10);
  if (v->empty() || *end != '\0' || errno != 0 || n < min || n > max) {
    if (error_.empty())
      error_ = "--" + name + " expects a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", got \"" + *v + "\"";
    return fallback;
  }
  return n;
}

double Args::Double(const std::string& name, double fallback) {
  auto v = Value(name);
  if (!v) return fallback;
  double d = 0;
  if (!common::ParseNumber(*v, d)) {
    if (error_.empty()) error_ = "--" + name + " expects a number, got \"" + *v + "\"";
    return fallback;
  }
  return d;
}

std::string OutputProblem(const std::string& output, const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  if (output.empty()) return "expects a file name, got \"\"";
  const std::string quoted = "\"" + output + "\"";
  // Folder of the output: "out/c.tsj" gives "out", "/c.tsj" gives "/", and "c.tsj" gives ".".
  const std::size_t slash = output.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : output.substr(0, slash);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return quoted + " cannot be written: the folder \"" + folder + "\" does not exist";
  if (!S_ISDIR(st.st_mode))
    return quoted + " cannot be written: \"" + folder + "\" is not a folder";
  // Creating a file needs both write and search permission on the folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return quoted + " cannot be written: the folder \"" + folder + "\" is not writable";
  if (::stat(output.c_str(), &st) != 0) return {};  // a new file
  if (!S_ISREG(st.st_mode)) return quoted + " is " + common::NotARegularFile(st.st_mode);
  for (const std::string& input : inputs) {
    std::error_code ec;
    // An error from equivalent, such as an input that does not exist, counts as a different file.
    if (!input.empty() && fs::equivalent(output, input, ec) && !ec)
      return quoted + " is also an input (\"" + input + "\"); an output must not replace it";
  }
  if (::access(output.c_str(), W_OK) != 0) return quoted + " is read-only: you may not replace it";
  return {};
}

std::string NotAFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "does not exist";
  if (S_ISREG(st.st_mode)) return {};
  return "is " + common::NotARegularFile(st.st_mode);
}

}  // namespace cli

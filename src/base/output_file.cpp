#include "base/output_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

// The input score's identity; known once protectInput has found it.
static bool inputKnown = false;
static dev_t inputDevice = 0;
static ino_t inputInode = 0;

void protectInput(const std::string& name) {
  struct stat st;
  inputKnown = ::stat(name.c_str(), &st) == 0;
  inputDevice = inputKnown ? st.st_dev : 0;
  inputInode = inputKnown ? st.st_ino : 0;
}

// True when name leads to the input score: the same file under another
// name, through a hard link or a symbolic link.
static bool isInput(const std::string& name) {
  struct stat st;
  return inputKnown && ::stat(name.c_str(), &st) == 0 && st.st_dev == inputDevice && st.st_ino == inputInode;
}

// A fuzzing build writes every output into the working directory, whatever
// directory the score names, so that no input can place files elsewhere.
static std::string placed(const std::string& name) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
#else
  return name;
#endif
}

// A new file gets the permissions an ordinary create would give it
// (mkstemp makes it readable by its owner only).
static mode_t creationMode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

OutputResult openOutput(OutputFile& out, const std::string& name) {
  out = OutputFile{};
  out.name = placed(name);
  if (isInput(out.name)) return OutputResult::IsInput;
  // The temporary file lies beside the name, so the rename never crosses a file system.
  std::size_t slash = out.name.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : out.name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? out.name : out.name.substr(slash + 1);
  out.temp = dir + "." + base + ".XXXXXX";
  int fd = ::mkstemp(out.temp.data());
  if (fd < 0) return OutputResult::CannotCreate;
  if (::fchmod(fd, creationMode()) != 0 || !(out.file = ::fdopen(fd, "wb"))) {
    ::close(fd);
    ::unlink(out.temp.c_str());
    return OutputResult::CannotCreate;
  }
  return OutputResult::Written;
}

void writeOutput(OutputFile& out, std::string_view bytes) {
  if (!out.file || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) out.failed = true;
}

OutputResult commitOutput(OutputFile& out) {
  if (!out.file) return OutputResult::CannotWrite;
  bool ok = !out.failed && !std::ferror(out.file) && std::fflush(out.file) == 0;
  ok = std::fclose(out.file) == 0 && ok;
  out.file = nullptr;
  ok = ok && std::rename(out.temp.c_str(), out.name.c_str()) == 0;
  if (!ok) ::unlink(out.temp.c_str());
  return ok ? OutputResult::Written : OutputResult::CannotWrite;
}

void discardOutput(OutputFile& out) {
  if (!out.file) return;
  std::fclose(out.file);
  out.file = nullptr;
  ::unlink(out.temp.c_str());
}

OutputResult writeWholeFile(const std::string& name, std::string_view bytes) {
  OutputFile out;
  OutputResult opened = openOutput(out, name);
  if (opened != OutputResult::Written) return opened;
  writeOutput(out, bytes);
  return commitOutput(out);
}

std::string outputFailure(OutputResult result, std::string_view what, const std::string& name) {
  std::string file = std::string(what) + " " + name;
  switch (result) {
    case OutputResult::IsInput: return "Cannot write the " + file + ": it is the input score";
    case OutputResult::CannotCreate: return "Cannot create the " + file;
    case OutputResult::CannotWrite: return "Cannot write the " + file;
    case OutputResult::Written: break;
  }
  return std::string();
}

}  // namespace base

#include "pdf/format_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pdf/files.h"
#include "pdf/processes.h"

namespace pdf {

// "<path> <size> <seconds>.<nanoseconds>", or "<path> missing".
static std::string fileStamp(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return path + " missing";
  return path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// FNV-1a, 64 bits: enough to tell one version of a text from another.
static std::string textHash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string formatKey(const Engine& engine, const std::string& zubTex, const std::vector<std::string>& env) {
  std::string key = "engine " + fileStamp(findProgram(engine.program)) + "\n";
  // One kpsewhich run finds the base format and MusiXTeX as the engine will.
  Command which{{"kpsewhich", "-engine=pdftex", engine.baseFormat + ".fmt", "musixtex.tex"}, env, false, true};
  std::string found;
  runCapture(which, found);
  std::istringstream lines(found);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > 4 && line.compare(line.size() - 4, 4, ".fmt") == 0) {
      key += "base " + fileStamp(line) + "\n";
    } else if (!line.empty()) {
      std::string dir = directoryOf(line);
      std::vector<std::string> names;
      if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
          if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
      }
      std::sort(names.begin(), names.end());
      for (const std::string& n : names) key += "musixtex " + fileStamp(dir + "/" + n) + "\n";
    }
  }
  key += "zub.tex " + zubTex + " " + textHash(readText(zubTex)) + "\n";
  return key;
}

std::string cacheDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zub";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/zub";
  return "";
}

static bool makeDirectories(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static void removeTree(const std::string& dir) {
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") ::unlink((dir + "/" + n).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(dir.c_str());
}

FormatResult cachedFormat(const Engine& engine, const std::string& key, const std::vector<std::string>& env) {
  FormatResult r;
  std::string dir = cacheDirectory();
  if (dir.empty()) {
    r.problem = "neither XDG_CACHE_HOME nor HOME names a cache directory";
    return r;
  }
  std::string name = "zub-" + engine.program;
  std::string base = dir + "/" + name;
  struct stat st;
  if (readText(base + ".key") == key && ::stat((base + ".fmt").c_str(), &st) == 0) {
    r.path = base;
    return r;
  }
  if (!makeDirectories(dir)) {
    r.problem = "cannot create " + dir;
    return r;
  }
  std::string scratch = dir + "/dump-XXXXXX";
  if (!::mkdtemp(scratch.data())) {
    r.problem = "cannot create a scratch directory in " + dir;
    return r;
  }
  writeText(scratch + "/" + name + ".ini", "\\input musixtex\n\\input zub\n\\dump\n");
  Command dump{{engine.program, "-ini", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape",
                "-output-directory=" + scratch, "-jobname=" + name, "&" + engine.baseFormat,
                scratch + "/" + name + ".ini"},
               env, true, true};
  int status = runCommand(dump);
  if (status != 0 || ::stat((scratch + "/" + name + ".fmt").c_str(), &st) != 0) {
    r.problem = "dumping the format failed (status " + std::to_string(status) + ")";
    removeTree(scratch);
    return r;
  }
  // The key goes in last: a format without its key is dumped again, never
  // taken for a later one.
  ::unlink((base + ".key").c_str());
  bool ok = std::rename((scratch + "/" + name + ".fmt").c_str(), (base + ".fmt").c_str()) == 0 &&
            writeText(scratch + "/" + name + ".key", key) &&
            std::rename((scratch + "/" + name + ".key").c_str(), (base + ".key").c_str()) == 0;
  removeTree(scratch);
  if (!ok) {
    r.problem = "cannot store the format in " + dir;
    return r;
  }
  r.path = base;
  r.built = true;
  return r;
}

}  // namespace pdf

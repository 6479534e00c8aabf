/*
 * Starts other programs with fork and exec and hands their result back as one integer. Both run
 * functions fork, let startChild set up the environment and streams in the child, then wait and
 * pass the raw wait status through statusOf. The remaining functions turn program names, the
 * executable's own location and argument paths into strings.
 */
#include "pdf/processes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pdf {

static int statusOf(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  // Shell convention: a child killed by signal 11 gives 139.
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return 1;
}

// In the child: the environment and standard streams the command asks for,
// then the program.  Never returns.
[[noreturn]] static void startChild(const Command& cmd, int outFd) {
  for (const std::string& e : cmd.env) {
    std::size_t eq = e.find('=');
    // Only the first '=' splits, so "A=b=c" sets A to "b=c"; an entry without '=' is skipped. This
    // runs before execvp, so a PATH given here also steers the lookup of the program.
    if (eq != std::string::npos) ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
  if (cmd.noInput) {
    int fd = ::open("/dev/null", O_RDONLY);
    if (fd >= 0) ::dup2(fd, 0);
  }
  if (outFd >= 0) {
    ::dup2(outFd, 1);
  } else if (cmd.quiet) {
    int fd = ::open("/dev/null", O_WRONLY);
    if (fd >= 0) ::dup2(fd, 1);
  }
  std::vector<char*> argv;
  // The pointers borrow from cmd's strings, which must stay unchanged until execvp replaces the
  // process.
  for (const std::string& a : cmd.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  // Reached only when execvp fails. The parent then sees 127, the same value as for a failed fork.
  std::fprintf(stderr, "zubpdf: cannot run %s: %s\n", argv[0], std::strerror(errno));
  ::_exit(127);
}

int runCommand(const Command& cmd) {
  if (cmd.argv.empty()) return 127;
  // Flushed before the fork so that our earlier text comes out ahead of what the child prints.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) return 127;
  if (pid == 0) startChild(cmd, -1);
  int wstatus = 0;
  // A signal handled here can interrupt the wait; the child is still running then, so the wait is
  // repeated.
  while (::waitpid(pid, &wstatus, 0) < 0)
    if (errno != EINTR) return 127;
  return statusOf(wstatus);
}

int runCapture(const Command& cmd, std::string& out) {
  out.clear();
  if (cmd.argv.empty()) return 127;
  int fds[2];
  if (::pipe(fds) != 0) return 127;
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 127;
  }
  if (pid == 0) {
    ::close(fds[0]);
    startChild(cmd, fds[1]);
  }
  ::close(fds[1]);
  char buf[4096];
  // Reads to end of file before waiting: a child that fills the pipe would block forever if we
  // waited first. The end arrives only once all write ends are closed, hence the parent closes its
  // own above.
  for (;;) {
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  ::close(fds[0]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0)
    if (errno != EINTR) return 127;
  return statusOf(wstatus);
}

std::string findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty PATH entry means the current directory: "/usr/bin::/bin" tries "./name" second.
    std::string file = (dir.empty() ? std::string(".") : dir) + "/" + name;
    struct stat st;
    // Directories can pass the X_OK test too, so a regular file is required.
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) return file;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

std::string selfDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  // readlink adds no terminating zero; its count sets the length.
  std::string exe(buf, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  // "/opt/bin/zub" gives "/opt/bin", while "/zub" keeps its slash and gives "/".
  return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

std::string argPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) return path;
  return "./" + path;
}

}  // namespace pdf

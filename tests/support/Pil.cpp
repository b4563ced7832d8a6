/*
 * Has Python decode an image in a child process and parses what it prints. readWithPil hands
 * kScript and the path to the interpreter pilPython found, through runChild, which collects the
 * output under a deadline. Pixels cross the pipe as hex text, so the order of kScript's prints and
 * of readWithPil's reads must change together.
 */
#include "support/Pil.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace kvtest {

namespace {

int64_t nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Takes digits and lower-case letters only, as Python's hex() prints them: "1f" becomes 1 * 16 +
// 15 = 31.
int hexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

std::vector<uint8_t> fromHex(const std::string& h) {
  std::vector<uint8_t> r;
  for (size_t i = 0; i + 1 < h.size(); i += 2) r.push_back(static_cast<uint8_t>(hexValue(h[i]) * 16 + hexValue(h[i + 1])));
  return r;
}

// A refused image still exits with 0 and prints ERR, so readWithPil can tell it from an
// interpreter that failed. Line breaks in the message become spaces because only one line is read
// back.
const char* kScript =
    "import sys\n"
    "from PIL import Image\n"
    "try:\n"
    "    im = Image.open(sys.argv[1]); im.load()\n"
    "except Exception as e:\n"
    "    print('ERR', type(e).__name__, str(e).replace('\\n', ' ')); sys.exit(0)\n"
    "print('OK', im.size[0], im.size[1], im.mode)\n"
    "print(im.convert('RGB').tobytes().hex())\n"
    "print(im.tobytes().hex() if im.mode == 'RGBA' else '')\n";

}  // namespace

bool runChild(const std::vector<std::string>& argv, std::string& out, unsigned limitMs) {
  out.clear();
  if (argv.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // Its own process group lets the kill(-pid) at time-out reach the child's own children too.
    setpgid(0, 0);
    dup2(fds[1], 1);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) dup2(devnull, 0);
    execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held this write end, read would never report end of file.
  close(fds[1]);
  const int64_t deadline = nowMs() + limitMs;
  bool timedOut = false;
  char buf[65536];
  for (;;) {
    const int64_t left = deadline - nowMs();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    // A poll that ran out of time goes back to the deadline check, which ends the loop.
    if (r <= 0) continue;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (timedOut) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string pilPython() {
  // The static runs the search once per process; later calls reuse its result, even an empty one.
  static const std::string found = [] {
    // Debian's interpreter first: the one on PATH may be another that lacks PIL.
    for (const char* p : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
      if (access(p, X_OK) != 0) continue;
      std::string out;
      if (runChild({p, "-c", "import PIL"}, out, 20000)) return std::string(p);
    }
    return std::string();
  }();
  return found;
}

std::optional<PilImage> readWithPil(const std::string& path, std::string* error) {
  const std::string py = pilPython();
  std::string out;
  if (py.empty() || !runChild({py, "-c", kScript, path}, out, 30000)) {
    if (error) *error = "python3 with PIL did not run";
    return std::nullopt;
  }
  std::istringstream s(out);
  std::string tag;
  s >> tag;
  if (tag != "OK") {
    if (error) {
      std::getline(s, *error);
    }
    return std::nullopt;
  }
  PilImage im;
  s >> im.width >> im.height >> im.mode;
  std::string line;
  // The first getline only finishes the OK line, whose line break is still unread after the mode;
  // the next one gets the RGB row data.
  std::getline(s, line);
  std::getline(s, line);
  im.rgb = fromHex(line);
  std::getline(s, line);
  im.rgba = fromHex(line);
  return im;
}

}  // namespace kvtest

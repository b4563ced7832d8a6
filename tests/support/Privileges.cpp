/*
 * Forks a child that gives up root, runs the function and returns its int through a pipe.
 */
#include "support/Privileges.h"

#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

int runUnprivileged(const std::function<int()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return -1000;
  // Text still buffered at the fork would be written twice, by parent and child.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1000;
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0) {
      const gid_t nogroup = 65534;
      // Groups go first: after the user changes, the process may no longer set them.
      if (setgroups(1, &nogroup) != 0 || setresgid(65534, 65534, 65534) != 0 ||
          setresuid(65534, 65534, 65534) != 0)
        _exit(1);
    }
    int r = fn();
    fflush(nullptr);
    if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  int r = 0;
  ssize_t n = read(fds[0], &r, sizeof r);
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || n != sizeof r)
    return -1000;
  return r;
}

}  // namespace kvtest

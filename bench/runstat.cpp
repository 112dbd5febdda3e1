// Runs a program in a folder of its own and prints its wall time in
// seconds, its peak resident set in KiB (getrusage of the child) and its
// exit status:  runstat DIR PROGRAM [ARG...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: runstat DIR PROGRAM [ARG...]\n");
    return 2;
  }
  timespec t0, t1;
  ::clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t pid = ::fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (::chdir(argv[1]) != 0 || null < 0 || ::dup2(null, 1) < 0) ::_exit(127);
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int ws = 0;
  rusage ru{};
  while (::wait4(pid, &ws, 0, &ru) < 0 && errno == EINTR) {
  }
  ::clock_gettime(CLOCK_MONOTONIC, &t1);
  double wall = static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e9;
  int status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  std::printf("%.3f %ld %d\n", wall, ru.ru_maxrss, status);
  return 0;
}

// Runs a program in a folder of its own and prints its wall time in
// seconds, the peak resident set in KiB of it and of the processes it waited
// for (getrusage of the child) and its exit status.  Standard input reads
// /dev/null; standard output goes to /dev/null, or with -o to FILE (in DIR);
// standard error stays, or with -e goes to ERRFILE (a path of its own).
//   runstat [-o FILE] [-e ERRFILE] DIR PROGRAM [ARG...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  const char* out = "/dev/null";
  const char* err = nullptr;
  int first = 1;
  while (argc - first > 2 && argv[first][0] == '-') {
    if (std::strcmp(argv[first], "-o") == 0)
      out = argv[first + 1];
    else if (std::strcmp(argv[first], "-e") == 0)
      err = argv[first + 1];
    else
      break;
    first += 2;
  }
  if (argc - first < 2 || argv[first][0] == '-') {
    std::fprintf(stderr, "usage: runstat [-o FILE] [-e ERRFILE] DIR PROGRAM [ARG...]\n");
    return 2;
  }
  const int e = err == nullptr ? 2 : ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (e < 0) {
    std::perror(err);
    return 2;
  }
  timespec t0, t1;
  ::clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t pid = ::fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    if (::chdir(argv[first]) != 0) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
    ::execvp(argv[first + 1], argv + first + 1);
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

// measured_run: runs one program and reports its own CPU time and peak memory.
//
//   measured_run FD PROGRAM [ARGUMENT...]
//
// The program is looked up on PATH and started without a shell; when it ends,
// one line goes to the file descriptor FD: its exit status (-1 when a signal
// ended it), its user and system time in seconds and its peak resident memory
// in KiB. A benchmark starts its reference tools through this small process
// because the kernel counts the image a process had before exec into the peak
// of the program it becomes: forked from a large benchmark, `unrar x` would be
// reported at the benchmark's size. Exit status 0 once the line is written.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measured_run FD PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int report = std::atoi(argv[1]);
  // The measured program must not hold the report's pipe open.
  if (report <= STDERR_FILENO || ::fcntl(report, F_SETFD, FD_CLOEXEC) != 0) return 2;
  const pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    ::execvp(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return 1;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ::dprintf(report, "%d %.6f %.6f %ld\n", code, seconds(usage.ru_utime), seconds(usage.ru_stime),
                   usage.ru_maxrss) > 0
             ? 0
             : 1;
}

// Runs another program for a test (our executables, python3 with Debian's modules, dbview)
// and collects what it wrote and how it ended.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tavoli::testing {

struct RunResult {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs argv[0] (searched on the PATH) with `input` on its standard input.
inline RunResult RunProgram(const std::vector<std::string>& argv, const std::string& input = {}) {
  RunResult run;
  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0 || ::pipe(in_pipe) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in_pipe[0], STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      ::close(fd);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::setenv("PYTHONIOENCODING", "utf-8", 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // Small inputs only: written before reading, which a pipe buffer holds.
  if (!input.empty()) [[maybe_unused]]
    auto w = ::write(in_pipe[1], input.data(), input.size());
  ::close(in_pipe[1]);
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(out_pipe[0], chunk, sizeof chunk)) > 0) run.out.append(chunk, n);
  while ((n = ::read(err_pipe[0], chunk, sizeof chunk)) > 0) run.err.append(chunk, n);
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  return run;
}

// Debian's own interpreter, where its python3-* modules live, even when another python3
// comes first on the PATH.
inline std::string Python() {
  return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

inline bool HasPythonModule(const std::string& module) {
  return RunProgram({Python(), "-c", "import " + module}).status == 0;
}

// Path of one of our executables in the build tree, e.g. BuiltProgram("src/cli/tavolictl").
inline std::string BuiltProgram(const std::string& relative) {
#ifdef TAVOLI_BINARY_DIR
  return std::string(TAVOLI_BINARY_DIR) + "/" + relative;
#else
  return relative;
#endif
}

}  // namespace tavoli::testing

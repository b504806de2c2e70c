// The simulated phone as a separate program on a real pty, for the end-to-end tests:
// tavoli-phonesim (or `tavolictl sim`) runs in the background and serves until its standard
// input closes.
//
//   SimulatedPhoneProcess phone({"--baud", "9600"});
//   RunProgram({BuiltProgram("src/cli/tavolictl"), "--device", phone.path(), "at", "AT"});
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace tavoli::testing {

class SimulatedPhoneProcess {
 public:
  // `options` go to the simulated phone; `program` is the command that serves it (a path
  // in the build tree and its leading arguments).
  explicit SimulatedPhoneProcess(const std::vector<std::string>& options,
                                 std::vector<std::string> program = {
                                     BuiltProgram("tavoli-phonesim")}) {
    int in_pipe[2], out_pipe[2];
    // Close-on-exec, so that other programs a test starts do not hold the phone's stdin open.
    if (::pipe2(in_pipe, O_CLOEXEC) != 0) return;
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
      ::close(in_pipe[0]);
      ::close(in_pipe[1]);
      return;
    }
    program.insert(program.end(), options.begin(), options.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in_pipe[0], STDIN_FILENO);
      ::dup2(out_pipe[1], STDOUT_FILENO);
      for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]}) ::close(fd);
      std::vector<char*> args;
      for (auto& a : program) args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    stdin_ = in_pipe[1];
    // The first line is the device path.
    char c;
    while (::read(out_pipe[0], &c, 1) == 1 && c != '\n') path_ += c;
    ::close(out_pipe[0]);
  }
  ~SimulatedPhoneProcess() { Stop(); }
  SimulatedPhoneProcess(const SimulatedPhoneProcess&) = delete;
  SimulatedPhoneProcess& operator=(const SimulatedPhoneProcess&) = delete;

  // The pty's slave device, or "" when the phone did not start.
  const std::string& path() const { return path_; }

  // Closes its standard input, which ends it (and its pty), and waits for it. Returns its
  // exit status (-1 when it did not exit normally or was stopped already).
  int Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    int status = -1;
    if (pid_ > 0) {
      int raw = 0;
      if (::waitpid(pid_, &raw, 0) == pid_ && WIFEXITED(raw)) status = WEXITSTATUS(raw);
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

}  // namespace tavoli::testing

// What the gateway's tests run it against: the simulated phone on a pty (with a scenario
// file of its own), tavoli-smsd as a separate process that can be killed at any moment, and
// a throw-away PostgreSQL cluster in a temporary folder, run as a user that is not root.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "gateway/database.h"
#include "gateway/gateway_store.h"
#include "support/run_program.h"
#include "support/simulated_phone_process.h"
#include "support/temp_dir.h"

namespace tavoli::testing {

// Runs `argv` and returns its exit status (-1 when it did not exit).
inline int RunQuietly(const std::vector<std::string>& argv, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Polls `done` every 20 ms for up to `seconds`; true when it became true.
inline bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// A PostgreSQL cluster of its own, from Debian's postgresql package, listening only on a
// socket in its folder. As root it runs as `nobody`, since the server refuses root.
// ok() is false (and why() says why) when it could not be started: the tests then fail.
class PostgresCluster {
 public:
  PostgresCluster() {
    std::string bin;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
      const std::string candidate = entry.path().string() + "/bin";
      if (std::filesystem::exists(candidate + "/initdb")) bin = candidate;
    }
    if (bin.empty()) {
      why_ = "no initdb under /usr/lib/postgresql/*/bin (scripts/setup installs postgresql)";
      return;
    }
    std::vector<std::string> as;
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::chown(dir_.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        why_ = "cannot hand the cluster's folder to nobody";
        return;
      }
      as = {"runuser", "-u", "nobody", "--"};
    }
    const std::string data = dir_.path() + "/data";
    const std::string log = dir_.path() + "/log";
    auto run = [this, as](std::vector<std::string> argv) {
      argv.insert(argv.begin(), as.begin(), as.end());
      return RunQuietly(argv, dir_.path() + "/setup.log");
    };
    if (run({bin + "/initdb", "-D", data, "-U", "smsd", "--auth=trust", "-E", "UTF8",
             "--no-sync"}) != 0) {
      why_ = "initdb failed: " + Log("setup.log");
      return;
    }
    if (run({bin + "/pg_ctl", "-D", data, "-l", log, "-w", "-o",
             "-k " + dir_.path() + " -c listen_addresses= -c fsync=off", "start"}) != 0) {
      why_ = "pg_ctl start failed: " + Log("log");
      return;
    }
    stop_ = [run, bin, data] { run({bin + "/pg_ctl", "-D", data, "-m", "immediate", "stop"}); };
    connection_ = "host=" + dir_.path() + " dbname=postgres user=smsd";
  }
  ~PostgresCluster() {
    if (stop_) stop_();
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool ok() const { return !connection_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& connection() const { return connection_; }

 private:
  std::string Log(const std::string& name) const {
    std::ifstream in(dir_.path() + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDir dir_;
  std::string why_;
  std::string connection_;
  std::function<void()> stop_;
};

// tavoli-smsd in the foreground, its journal in a file.
class SmsdProcess {
 public:
  SmsdProcess(std::string config, std::string log)
      : config_(std::move(config)), log_(std::move(log)) {}
  ~SmsdProcess() { Kill(SIGKILL); }
  SmsdProcess(const SmsdProcess&) = delete;
  SmsdProcess& operator=(const SmsdProcess&) = delete;

  void Start() {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) ::dup2(fd, 2);
      const std::string program = BuiltProgram("src/gateway/tavoli-smsd");
      ::execl(program.c_str(), program.c_str(), "--config", config_.c_str(), "--foreground",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // Sends `sig` and waits; returns the exit status (-1 when a signal ended it).
  int Kill(int sig) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, sig);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Waits for it to end by itself; its exit status, or -1.
  int Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool Running() const { return pid_ > 0; }

 private:
  std::string config_;
  std::string log_;
  pid_t pid_ = -1;
};

// The lines of the simulated phone's sent log.
inline std::vector<nlohmann::json> SentLog(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

inline void WriteFile(const std::string& path, const std::string& text, int mode = 0600) {
  {
    std::ofstream out(path, std::ios::trunc);
    out << text;
  }
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

// A scenario of empty storages of `slots` each, these arrivals and a sent log.
inline nlohmann::json EmptyPhone(int slots, const std::string& sent_log) {
  return {{"messages",
           {{"sm", {{"slots", slots}, {"messages", nlohmann::json::array()}}},
            {"me", {{"slots", slots}, {"messages", nlohmann::json::array()}}},
            {"incoming", nlohmann::json::array()},
            {"sent_log", sent_log}}}};
}

inline nlohmann::json Arrival(long long at_ms, const std::string& from, const std::string& text) {
  return {{"at_ms", at_ms}, {"message", {{"address", from}, {"text", text}}}};
}

}  // namespace tavoli::testing

#include "sim/pty_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <thread>

namespace phonesim {
namespace {

using Clock = std::chrono::steady_clock;

// The server's first line, handed from its thread to the test's.
class FirstLine : public std::streambuf {
 public:
  std::string Wait() {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, std::chrono::seconds(5),
                    [this] { return text_.find('\n') != std::string::npos; });
    return text_.substr(0, text_.find('\n'));
  }

 protected:
  int overflow(int c) override {
    std::lock_guard lock(mutex_);
    text_.push_back(static_cast<char>(c));
    ready_.notify_all();
    return c;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::string text_;
};

class PtyPhone {
 public:
  explicit PtyPhone(Scenario scenario, int stdin_fd = -1, std::string control = "",
                    std::ostream* log = nullptr)
      : scenario_(std::move(scenario)) {
    options_.stop = &stop_;
    options_.stdin_fd = stdin_fd;
    options_.control_path = std::move(control);
    options_.log = log;
    thread_ = std::thread([this] {
      status_ = ServePty(scenario_, out_, options_);
      done_ = true;
    });
    path_ = first_line_.Wait();
  }
  ~PtyPhone() {
    stop_ = true;
    thread_.join();
  }
  const std::string& path() const { return path_; }
  bool WaitDone(int ms) {
    for (int i = 0; i < ms && !done_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done_;
  }
  int status() const { return status_; }

 private:
  Scenario scenario_;
  FirstLine first_line_;
  std::ostream out_{&first_line_};
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  PtyServerOptions options_;
  std::thread thread_;
  std::string path_;
  std::atomic<int> status_{-1};
};

class Client {
 public:
  explicit Client(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
  ~Client() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  void Write(std::string_view bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What comes until it ends with `end`, the line fails, or 3 s pass.
  std::string ReadUntil(std::string_view end) {
    std::string got;
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline && !got.ends_with(end)) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) {
        got.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        failed_ = true;
        break;
      }
    }
    return got;
  }
  bool failed() const { return failed_; }

 private:
  int fd_;
  bool failed_ = false;
};

TEST(PtyServer, AnswersOnTheSlaveDevice) {
  PtyPhone phone(DefaultScenario());
  ASSERT_EQ(phone.path().rfind("/dev/pts/", 0), 0u) << phone.path();
  Client client(phone.path());
  ASSERT_GE(client.fd(), 0) << std::strerror(errno);
  client.Write("ATE0\r");
  EXPECT_EQ(client.ReadUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
  client.Write("AT+CGMI\r");
  EXPECT_EQ(client.ReadUntil("OK\r\n"), "\r\nSIEMENS\r\n\r\nOK\r\n");
}

TEST(PtyServer, SamePhoneAfterTheClientReopens) {
  PtyPhone phone(DefaultScenario());
  {
    Client first(phone.path());
    first.Write("ATE0\r");
    EXPECT_EQ(first.ReadUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
  }
  Client second(phone.path());
  ASSERT_GE(second.fd(), 0);
  second.Write("AT+CGMM\r");
  EXPECT_EQ(second.ReadUntil("OK\r\n"), "\r\nC35i\r\n\r\nOK\r\n") << "echo is still off";
  EXPECT_FALSE(second.failed());
}

TEST(PtyServer, PacesInRealTime) {
  Scenario s = DefaultScenario();
  s.faults.baud = 2400;  // 4.17 ms a byte
  PtyPhone phone(s);
  Client client(phone.path());
  const auto start = Clock::now();
  client.Write("AT+CGMI\r");  // 8 bytes of echo and 17 of reply: 104 ms on the wire
  EXPECT_EQ(client.ReadUntil("OK\r\n"), "AT+CGMI\r\r\nSIEMENS\r\n\r\nOK\r\n");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
}

// With pace_input the command's own bytes take their wire time before the phone has the
// line: 8 bytes in and 17 out at 2400 baud are 104 ms, where the reply alone is 71 ms.
TEST(PtyServer, PacesWhatTheProgramSendsAsWell) {
  Scenario s = DefaultScenario();
  s.faults.baud = 2400;
  s.faults.pace_input = true;
  s.faults.echo = EchoMode::kOff;
  PtyPhone phone(s);
  Client client(phone.path());
  const auto start = Clock::now();
  client.Write("AT+CGMI\r");
  EXPECT_EQ(client.ReadUntil("OK\r\n"), "\r\nSIEMENS\r\n\r\nOK\r\n");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
}

// The control FIFO brings the running phone a message: stored and announced as AT+CNMI
// asks. A line the phone cannot take is logged; the FIFO goes with the phone.
TEST(PtyServer, TheControlFifoDeliversToTheRunningPhone) {
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("phone-control-" + std::to_string(::getpid())))
          .string();
  std::ostringstream log;
  {
    PtyPhone phone(DefaultScenario(), -1, fifo, &log);
    ASSERT_TRUE(std::filesystem::is_fifo(fifo));
    Client client(phone.path());
    client.Write("ATE0;+CNMI=1,1\r");
    client.ReadUntil("OK\r\n");
    {
      std::ofstream control(fifo);
      control << "deliver +421905000001 Ahoj\nsing\n";
    }
    // The default phone's SIM holds eight messages already.
    EXPECT_EQ(client.ReadUntil("\r\n+CMTI: \"SM\",9\r\n"), "\r\n+CMTI: \"SM\",9\r\n");
    client.Write("AT\r");
    client.ReadUntil("OK\r\n");
    EXPECT_NE(log.str().find("control: unknown control command \"sing\""), std::string::npos)
        << log.str();
  }
  EXPECT_FALSE(std::filesystem::exists(fifo)) << "the phone made it and removes it";
  {
    SCOPED_TRACE("a path that is no FIFO");
    std::ofstream(fifo) << "plain file";
    PtyServerOptions options;
    options.control_path = fifo;
    options.log = &log;
    std::ostringstream first_line;
    EXPECT_EQ(ServePty(DefaultScenario(), first_line, options), 1);
    EXPECT_EQ(first_line.str(), "");
    EXPECT_TRUE(std::filesystem::exists(fifo)) << "what was there stays";
    std::filesystem::remove(fifo);
  }
}

TEST(PtyServer, HangUpCutsTheReplyAndTheClientSeesTheLineGo) {
  Scenario s = DefaultScenario();
  s.faults.hangup = {.command = "+CGMI", .after_bytes = 5};
  PtyPhone phone(s);
  Client client(phone.path());
  client.Write("ATE0\r");
  client.ReadUntil("OK\r\n");
  client.Write("AT+CGMI\r");
  EXPECT_EQ(client.ReadUntil("never"), "\r\nSIE");
  EXPECT_TRUE(client.failed()) << "read gives EIO (or end of file) once the master is gone";
  pollfd p{client.fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  EXPECT_NE(p.revents & POLLHUP, 0);
  EXPECT_TRUE(phone.WaitDone(2000));
  EXPECT_EQ(phone.status(), 0);
}

TEST(PtyServer, StopsWhenItsStdinEnds) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  PtyPhone phone(DefaultScenario(), pipe_fds[0]);
  ::write(pipe_fds[1], "x\n", 2);  // input that is not the end is read and dropped
  EXPECT_FALSE(phone.WaitDone(200));
  ::close(pipe_fds[1]);
  EXPECT_TRUE(phone.WaitDone(2000));
  EXPECT_EQ(phone.status(), 0);
  ::close(pipe_fds[0]);
}

}  // namespace
}  // namespace phonesim

#include "link/posix_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "link/phone_link.h"
#include "link/port_error.h"
#include "support/fake_clock.h"
#include "support/recording_user_interface.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// A pseudo-terminal pair: the test plays the phone on the master side, the port opens the
// slave by its path, as it would open /dev/ttyUSB0.
class Pty {
 public:
  Pty() {
    char name[64];
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
  }
  ~Pty() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
  }
  const std::string& path() const { return path_; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // Reads what the program wrote, waiting up to a second for it.
  std::string ReadMaster() {
    std::string got;
    for (int i = 0; i < 100 && got.empty(); ++i) {
      char buf[256];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) got.assign(buf, static_cast<std::size_t>(n));
      if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

TEST(PosixSerialPort, AppliesRaw8N1WithoutFlowControlAndTheSpeedRule) {
  struct Case {
    int32_t speed;
    speed_t baud;
  };
  const Case cases[] = {{57600, B57600}, {115200, B9600}, {19200, B19200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    PosixSerialPort port;
    ASSERT_GE(port.Open(pty.path(), c.speed), 0) << "row: " << c.speed;
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &tio), 0);
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t{CS8}) << "row: " << c.speed;
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u) << "row: " << c.speed;
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD}) << "row: " << c.speed;
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | ISTRIP), 0u)
        << "row: " << c.speed;
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << "row: " << c.speed;
    EXPECT_EQ(tio.c_oflag & OPOST, 0u) << "row: " << c.speed;
    EXPECT_EQ(::cfgetospeed(&tio), c.baud) << "row: " << c.speed;
    EXPECT_EQ(::cfgetispeed(&tio), c.baud) << "row: " << c.speed;
  }
}

TEST(PosixSerialPort, MovesBytesUnchangedAndNeverBlocksOnRead) {
  Pty pty;
  PosixSerialPort port;
  ASSERT_GE(port.Open(pty.path(), 19200), 0);
  char buf[500];
  EXPECT_EQ(port.Read(buf, sizeof buf).count, 0u);
  EXPECT_FALSE(port.Read(buf, sizeof buf).lost);

  ASSERT_TRUE(port.Write("AT+CSQ\r"));
  EXPECT_EQ(pty.ReadMaster(), "AT+CSQ\r") << "no CR to LF translation, no echo";

  const std::string reply = "\r\n+CSQ: 17,99\r\n\r\nOK\r\n\x1A\xFF";
  ASSERT_EQ(::write(pty.master(), reply.data(), reply.size()), ssize_t(reply.size()));
  std::string got;
  for (int i = 0; i < 100 && got.size() < reply.size(); ++i) {
    const SerialPort::ReadResult r = port.Read(buf, sizeof buf);
    got.append(buf, r.count);
    if (r.count == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(got, reply);

  const std::string big(1000, 'x');
  ASSERT_EQ(::write(pty.master(), big.data(), big.size()), ssize_t(big.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(port.Read(buf, sizeof buf).count, 400u) << "at most 400 bytes per read";
}

TEST(PosixSerialPort, OpenErrors) {
  Pty pty;
  PosixSerialPort first;
  ASSERT_GE(first.Open(pty.path(), 9600), 0);
  EXPECT_EQ(first.Open(pty.path(), 9600), kPortAlreadyOpen);

  PosixSerialPort second;
  EXPECT_EQ(second.Open(pty.path(), 9600), kPortBusy) << "another holder of the device";
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  EXPECT_GE(second.Open(pty.path(), 9600), 0) << "closing gives the device free again";

  PosixSerialPort other;
  EXPECT_EQ(other.Open("/dev/tavoli-no-such-device", 9600), kPortUnavailable);
  EXPECT_EQ(other.Open("", 9600), kPortUnavailable);
  char file[] = "/tmp/tavoli-not-a-tty-XXXXXX";
  const int fd = ::mkstemp(file);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(other.Open(file, 9600), kPortInvalidDevice);
  ::unlink(file);
  EXPECT_FALSE(other.IsOpen());
}

// The engine over a real pty with the real clock and a real poll().
class LinkOverPty : public ::testing::Test {
 protected:
  SteadyClock clock;
  testing::PollWaiter waiter;
  testing::RecordingUserInterface ui{waiter};
  PosixSerialPort port;
  PhoneLink link{port, clock, ui};
};

TEST_F(LinkOverPty, PullingTheCableEndsTheWaitAtOnceAndReconnectWorks) {
  auto pty = std::make_unique<Pty>();
  ASSERT_TRUE(link.Open(pty->path(), 19200));
  link.SetPhoneFound(true);
  std::thread unplug([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pty->CloseMaster();
  });
  const int64_t before = clock.NowMs();
  const Reply reply = link.Execute("AT+CPBR=1");
  unplug.join();
  EXPECT_LT(clock.NowMs() - before, 2000) << "the 7.5 s time-out was not waited out";
  EXPECT_FALSE(reply.ok());
  EXPECT_FALSE(link.TimedOut());
  EXPECT_FALSE(link.PortOpen());
  EXPECT_LT(ui.yields, 10) << "no spinning on a hung-up descriptor";
  EXPECT_EQ(ui.ErrorTexts(), std::vector<std::string>{std::string(
                                 "Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp)});
  pty.reset();

  Pty back;
  ASSERT_TRUE(link.Open(back.path(), 19200));
  link.SetPhoneFound(true);
  std::thread phone([&] {
    if (back.ReadMaster() == "AT+CGMI\r") {
      const std::string reply = "\r\nSIEMENS\r\n\r\nOK\r\n";
      (void)!::write(back.master(), reply.data(), reply.size());
    }
  });
  const Reply again = link.Query("AT+CGMI");
  EXPECT_EQ(again.line, "SIEMENS");
  phone.join();
  EXPECT_TRUE(again.ok());
}

}  // namespace
}  // namespace tavoli

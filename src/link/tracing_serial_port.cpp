#include "link/tracing_serial_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace tavoli {
namespace {

constexpr std::size_t kLongestHead = 16;

// Which parameters of a command are codes (bit n for parameter n, from 0).
struct CodeCommand {
  std::string_view head;
  uint32_t parameters;
};
constexpr CodeCommand kCodeCommands[] = {
    {"AT+CPIN", 0b11},   // PIN, or PUK and the new PIN
    {"AT+CPIN2", 0b11},  // PIN2, or PUK2 and the new PIN2
    {"AT+CLCK", 0b100},  // facility, mode, password
    {"AT+CPWD", 0b110},  // facility, old password, new password
};

uint32_t CodeParameters(std::string_view head) {
  for (const CodeCommand& command : kCodeCommands) {
    if (command.head == head) return command.parameters;
  }
  return 0;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int64_t SystemMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "HH:MM:SS.mmm" in local time, or with `with_date` "YYYY-MM-DD HH:MM:SS.mmm".
std::string Timestamp(int64_t ms, bool with_date) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t n =
      std::strftime(text, sizeof text, with_date ? "%Y-%m-%d %H:%M:%S" : "%H:%M:%S", &local);
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(ms % 1000));
  return std::string(text, n) + millis;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A full disk must not stop the phone's work; the trace simply ends there.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void CodeMasker::StartLine() {
  head_.clear();
  in_parameters_ = false;
  in_quotes_ = false;
  parameter_ = 0;
  starred_ = false;
  masked_ = 0;
}

bool CodeMasker::MaskedParameter() const {
  return parameter_ < 32 && (masked_ >> parameter_ & 1u) != 0;
}

std::string CodeMasker::Mask(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    if (c == '\r' || c == '\n') {
      StartLine();
      out.push_back(c);
      continue;
    }
    if (!in_parameters_) {
      out.push_back(c);
      if (c == ';') {
        head_ = "AT";  // a chained command carries no "AT" of its own
      } else if (c == '=') {
        in_parameters_ = true;
        masked_ = CodeParameters(head_);
        parameter_ = 0;
        starred_ = false;
        in_quotes_ = false;
      } else if (head_.size() < kLongestHead) {
        head_.push_back(Upper(c));
      }
      continue;
    }
    if (c == '"') {
      in_quotes_ = !in_quotes_;
      out.push_back(c);
    } else if (!in_quotes_ && c == ',') {
      ++parameter_;
      starred_ = false;
      out.push_back(c);
    } else if (!in_quotes_ && c == ';') {
      // A chained command carries no "AT" of its own.
      StartLine();
      head_ = "AT";
      out.push_back(c);
    } else if (MaskedParameter()) {
      if (!starred_) out += "****";
      starred_ = true;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string EscapeTraceBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() + 8);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte > 0x7e) {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TracingSerialPort::TracingSerialPort(SerialPort& inner, const std::string& path,
                                     WallClock wall_clock)
    : inner_(inner), path_(path), wall_clock_(wall_clock ? std::move(wall_clock) : SystemMs) {
  if (path_.empty()) return;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd_ < 0) {
    error_ = path_ + ": " + std::strerror(errno);
    return;
  }
  WriteAll(fd_, "# " + Timestamp(wall_clock_(), true) + " trace begins\n");
}

TracingSerialPort::~TracingSerialPort() {
  if (fd_ >= 0) ::close(fd_);
}

void TracingSerialPort::Line(std::string_view direction, std::string_view text) {
  if (fd_ < 0) return;
  line_ = Timestamp(wall_clock_(), false);
  line_ += ' ';
  line_ += direction;
  line_ += "  ";
  line_ += text;
  line_ += '\n';
  WriteAll(fd_, line_);
}

int TracingSerialPort::Open(std::string_view device, int32_t speed) {
  const int id = inner_.Open(device, speed);
  loss_traced_ = false;
  Line("#", "open " + EscapeTraceBytes(device) + " " + std::to_string(speed) + ": " +
                std::to_string(id));
  return id;
}

void TracingSerialPort::Close() {
  if (inner_.IsOpen()) Line("#", "close");
  inner_.Close();
}

bool TracingSerialPort::Write(std::string_view bytes) {
  if (fd_ >= 0) Line(">", EscapeTraceBytes(sent_.Mask(bytes)));
  const bool written = inner_.Write(bytes);
  if (!written) Line("#", "device lost while writing");
  return written;
}

SerialPort::ReadResult TracingSerialPort::Read(char* out, std::size_t max) {
  const ReadResult result = inner_.Read(out, max);
  if (fd_ >= 0 && result.count > 0) {
    Line("<", EscapeTraceBytes(received_.Mask(std::string_view(out, result.count))));
  }
  if (result.lost && !loss_traced_) Line("#", "device lost");
  loss_traced_ = loss_traced_ || result.lost;
  return result;
}

}  // namespace tavoli

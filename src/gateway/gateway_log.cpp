#include "gateway/gateway_log.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace tavoli::gateway {

bool GatewayLog::StderrIsJournal() {
  // JOURNAL_STREAM is "device:inode" of the stream systemd connected; a stderr redirected
  // elsewhere by a child's shell no longer matches it.
  const char* stream = std::getenv("JOURNAL_STREAM");
  if (stream == nullptr) return false;
  struct stat st {};
  if (::fstat(2, &st) != 0) return false;
  const std::string expected = std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
                               std::to_string(static_cast<unsigned long long>(st.st_ino));
  return expected == stream;
}

void GatewayLog::Write(int priority, std::string_view text) {
  std::string line;
  if (journal_) {
    line = "<" + std::to_string(priority) + ">";
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    line = stamp;
  }
  // One event, one line: the phone's answers may carry line ends.
  for (char c : text) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

}  // namespace tavoli::gateway

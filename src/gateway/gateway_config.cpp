/*
 * Turns the text of a configuration file into a GatewayConfig, and works out a database path and a
 * service name where none is configured. Loading reads the whole file, hands it to the parser, and
 * looks at the file's permissions only if a PIN came out. The parser starts from the struct's
 * defaults and stops at the first bad line, so a caller gets a full configuration or nullopt with
 * *error set.
 */
#include "gateway/gateway_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavoli::gateway {
namespace {

// Strips "\r" too, so a file with CRLF line ends reads like one with LF.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The whole text must be one decimal number from low to high: "30s", "+5", an empty text and a
// value too large for int all fail. *out is written only on success.
bool Number(const std::string& text, int low, int high, int* out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  *out = value;
  return true;
}

// The words are matched exactly, so "Yes" fails, and *out then keeps its value.
bool Boolean(const std::string& text, bool* out) {
  if (text == "yes" || text == "true" || text == "1" || text == "on") {
    *out = true;
    return true;
  }
  if (text == "no" || text == "false" || text == "0" || text == "off") {
    *out = false;
    return true;
  }
  return false;
}

}  // namespace

std::optional<GatewayConfig> ParseGatewayConfig(const std::string& text, const std::string& path,
                                                std::string* error) {
  GatewayConfig config;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    // A "#" cuts the line wherever it stands, even inside a value. Without one, hash is npos and
    // substr takes the whole line.
    const std::size_t hash = raw.find('#');
    const std::string line = Trimmed(std::string_view(raw).substr(0, hash));
    if (line.empty()) continue;
    // Only the first "=" separates: "postgres = host=db dbname=sms" gives the value "host=db
    // dbname=sms".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      *error = where + "expected key = value";
      return std::nullopt;
    }
    const std::string key = Trimmed(std::string_view(line).substr(0, equals));
    const std::string value = Trimmed(std::string_view(line).substr(equals + 1));
    bool ok = true;
    // A key given twice keeps its last value. Some fields are filled before ok is checked; a
    // failure discards the whole config.
    if (key == "device") {
      config.device = value;
    } else if (key == "speed") {
      ok = Number(value, 300, 460800, &config.speed);
    } else if (key == "name") {
      config.name = value;
    } else if (key == "database") {
      config.database = value;
    } else if (key == "postgres") {
      config.postgres = value;
    } else if (key == "pin") {
      config.pin = value;
      ok = value.size() >= 4 && value.size() <= 8 &&
           value.find_first_not_of("0123456789") == std::string::npos;
    } else if (key == "poll_interval") {
      ok = Number(value, 1, 3600, &config.poll_interval);
    } else if (key == "keep_messages") {
      ok = Boolean(value, &config.keep_messages);
    } else if (key == "storage") {
      config.storage = value;
      ok = value == "SM" || value == "ME";
    } else if (key == "retry_limit") {
      ok = Number(value, 1, 100, &config.retry_limit);
    } else if (key == "retry_delay") {
      ok = Number(value, 1, 86400, &config.retry_delay);
    } else if (key == "service_centre") {
      config.service_centre = value;
      ok = value.size() > 2 && value.size() <= 30 &&
           value.find_first_not_of("+0123456789") == std::string::npos;
    } else if (key == "reply_timeout") {
      ok = Number(value, 10, 60000, &config.reply_timeout);
    } else {
      *error = where + "unknown key \"" + key + "\"";
      return std::nullopt;
    }
    if (!ok) {
      // The PIN's value stays out of the message.
      *error = where + "bad value for " + key + (key == "pin" ? "" : ": \"" + value + "\"");
      return std::nullopt;
    }
  }
  return config;
}

std::optional<GatewayConfig> LoadGatewayConfig(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto config = ParseGatewayConfig(text.str(), path, error);
  if (!config) return std::nullopt;
  // Comes after parsing, which alone tells whether the file holds a PIN. Mode 0600 passes, 0640
  // does not.
  if (!config->pin.empty()) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      *error = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    // A PIN others can read is a PIN others know.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
      *error = path + ": holds the SIM's PIN but can be read by others than its owner (chmod 600)";
      return std::nullopt;
    }
  }
  return config;
}

// A variable that is unset, empty or relative is passed over, so the path never depends on the
// working directory.
std::string DefaultDatabasePath() {
  std::filesystem::path folder;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    folder = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    folder = std::filesystem::path(home) / ".local/state";
  } else {
    folder = "/var/lib";
  }
  folder /= "tavoli";
  std::error_code ignored;
  // A failure here is not reported; the path is returned all the same.
  std::filesystem::create_directories(folder, ignored);
  return (folder / "smsd.db").string();
}

std::string ServiceName(const GatewayConfig& config) {
  if (!config.name.empty()) return config.name;
  // The zeroed buffer and the byte held back keep host terminated even if a long name is cut.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "localhost");
  return std::string(host) + ":" + config.device;
}

}  // namespace tavoli::gateway

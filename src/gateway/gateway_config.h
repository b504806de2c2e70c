// The gateway's configuration file: one "key = value" a line, "#" starts a comment.
//
//   device = /dev/ttyUSB0        speed = 19200          name = office-modem
//   database = /var/lib/tavoli/smsd.db   # or: postgres = host=db dbname=sms user=smsd
//   pin = 1234                   # the file must then be readable by its owner only
//   poll_interval = 10           keep_messages = no     storage = SM
//   retry_limit = 5              retry_delay = 30       reply_timeout = 750
#pragma once

#include <optional>
#include <string>

namespace tavoli::gateway {

inline constexpr const char* kDefaultConfigPath = "/etc/tavoli/smsd.conf";

struct GatewayConfig {
  std::string device = "/dev/ttyUSB0";
  int speed = 19200;
  std::string name;        // empty: the host's name and the device
  std::string database;    // the SQLite file; empty: $XDG_STATE_HOME/tavoli/smsd.db
  std::string postgres;    // a libpq connection string; wins over `database`
  std::string pin;         // never logged
  int poll_interval = 10;  // seconds between two looks into the phone's storages
  bool keep_messages = false;
  std::string storage = "SM";
  int retry_limit = 5;         // tries of one part before its message fails
  int retry_delay = 30;        // seconds before the first retry; doubled each time
  int reply_timeout = 0;       // hundredths of a second; 0 the engine's own
  std::string service_centre;  // empty: the one the phone keeps (AT+CSCA?)
};

// Reads the file. nullopt and *error (the line and what is wrong, or why the file cannot be
// used) for an unknown key, a bad value, or a PIN in a file others can read.
std::optional<GatewayConfig> LoadGatewayConfig(const std::string& path, std::string* error);

// Reads the text of a configuration; `path` only names it in errors.
std::optional<GatewayConfig> ParseGatewayConfig(const std::string& text, const std::string& path,
                                                std::string* error);

// The SQLite file when the configuration names none: $XDG_STATE_HOME/tavoli/smsd.db, or
// ~/.local/state/tavoli/smsd.db (the folder is created).
std::string DefaultDatabasePath();

// The service's name in the shared tables: the configured one, else "host:device".
std::string ServiceName(const GatewayConfig& config);

}  // namespace tavoli::gateway

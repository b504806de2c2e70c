#include "session/bts_log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "data/ini_store.h"
#include "services/identity.h"
#include "session/app_context.h"

namespace tavoli {

int BtsIntervalSeconds(int log_bts_update) { return std::clamp(log_bts_update, 1, 65); }

std::string CellKey(std::string_view cell_text) {
  std::string key;
  const std::size_t lac = cell_text.find("LAC=");
  if (lac != std::string_view::npos) key += cell_text.substr(lac + 4, 4);
  key += "/";
  const std::size_t ci = cell_text.find("CI=");
  if (ci != std::string_view::npos) key += cell_text.substr(ci + 3, 4);
  return key;
}

std::string LoggedSignal(std::string_view signal_text) {
  const std::size_t paren = signal_text.find('(');
  if (paren == std::string_view::npos || paren == 0) return {};
  return std::string(signal_text.substr(0, paren - 1));
}

std::optional<int> SignalDbm(std::string_view signal_text) {
  int value = 0;
  char d = 0;
  char b = 0;
  const std::string text(signal_text);
  if (std::sscanf(text.c_str(), "%d%c%c", &value, &d, &b) == 3 && d == 'd' && b == 'B') {
    return value;
  }
  return std::nullopt;
}

std::string BtsLogLine(const BtsSample& sample, std::string_view description,
                       const ClockTime& time) {
  char stamp[64];
  const std::string date =
      std::to_string(time.day) + "." + std::to_string(time.month) + "." + std::to_string(time.year);
  std::snprintf(stamp, sizeof stamp, "%10s %2d:%02d:%02d ", date.c_str(), time.hour, time.minute,
                time.second);
  std::string line = stamp;
  line += '"';
  line += sample.operator_name + "," + LoggedSignal(sample.signal) + "," + sample.status + " ," +
          sample.cell;
  if (!description.empty()) {
    line += ",";
    line += description;
  }
  line += "\"\r\n";
  return line;
}

bool AppendBtsLine(const std::string& path, std::string_view line) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.close();
  return static_cast<bool>(out);
}

bool DescriptionAcceptable(std::string_view text) {
  return !text.empty() && text.size() <= kBtsTextMax && text.find(';') == std::string_view::npos;
}

bool PhoneCommandInFlight(AppContext& context) {
  // The link knows of every operation and lone command (a re-initialisation runs inside the
  // command that needs it). The busy box also counts: work that shows it may run several
  // operations one after another, and a tick between two of them would still cut in.
  return context.link.Busy() || context.connection.BusyBoxShown();
}

BtsLog::BtsLog(AppContext& context) : context_(context) {}

std::string BtsLog::LogPath() const {
  return context_.settings.state_dir + std::string(kBtsLogName);
}

bool BtsLog::EnsureConnected() {
  Connection& connection = context_.connection;
  if (connection.Connected()) return true;
  const std::int64_t now = context_.clock.NowMs();
  if (last_connect_try_ms_ && now - *last_connect_try_ms_ < kBtsReconnectMs) return false;
  last_connect_try_ms_ = now;
  // A failed attempt makes Connect give up at once until the user toggles the connection; the
  // log stands in for that user, but only once a minute.
  // Only the first try of an opening shows why it failed; the dialog says "Odpojené" for
  // the later ones instead of a box a minute.
  UserInterface& ui = context_.ui;
  const bool boxes = ui.error_boxes_enabled();
  if (retry_) ui.set_error_boxes_enabled(false);
  const bool connected =
      connection.ConnectFailed() ? connection.ToggleConnection() : connection.Connect();
  ui.set_error_boxes_enabled(boxes);
  retry_ = true;
  context_.session.TellConnectionChanged();
  return connected;
}

BtsLog::PollResult BtsLog::Poll(const ClockTime& now) {
  if (polling_ || PhoneCommandInFlight(context_)) return PollResult::kBusy;
  polling_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{polling_};
  if (!EnsureConnected()) {
    link_down_ = true;
    return PollResult::kDisconnected;
  }
  PhoneLink& link = context_.link;
  BtsSample sample;
  const Answer<std::string> creg = ReadRegistrationLine(link);
  const Answer<std::string> cops = ReadOperatorLine(link);
  const Answer<std::string> signal = SignalText(link);
  if (!context_.connection.Connected()) {
    // The phone went away during the poll: that is no change of cell.
    link_down_ = true;
    return PollResult::kDisconnected;
  }
  link_down_ = false;
  if (creg.ok()) {
    const RegistrationParts parts = RegistrationTexts(creg.value);
    sample.cell = parts.location.substr(0, kBtsTextMax + 1);
    sample.status = parts.state;
  }
  if (cops.ok()) sample.operator_name = OperatorTexts(cops.value).name.substr(0, kBtsTextMax + 1);
  if (signal.ok()) sample.signal = signal.value.substr(0, kBtsTextMax + 1);
  if (sample.cell == last_.cell && sample.signal == last_.signal) return PollResult::kUnchanged;
  const IniStore store = IniStore::Open(context_.settings.ini_path);
  description_ = store.ReadString(kBtsSection, CellKey(sample.cell), "");
  AppendBtsLine(LogPath(), BtsLogLine(sample, description_, now));
  last_ = std::move(sample);
  return PollResult::kLogged;
}

bool BtsLog::StoreDescription(std::string_view text, const ClockTime& now) {
  if (!DescriptionAcceptable(text)) return false;
  IniStore store = IniStore::Open(context_.settings.ini_path);
  store.WriteString(kBtsSection, CellKey(last_.cell), text);
  store.Close();
  last_.cell.clear();
  Poll(now);
  return true;
}

}  // namespace tavoli

// The serving-cell log: while the log dialog is open the phone is asked at an interval for
// its operator, signal and cell; a line goes to Tavoli.log whenever the cell or the signal
// changes, with the description the user gave that cell (section "BTS" of Tavoli.ini).
//
//   BtsLog log(context);
//   log.Poll(LocalClockTime());                   // each tick
//   log.StoreDescription("Nádražie", LocalClockTime());
//
// The rules are here, without a window, so the dialog only shows what they give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/phone_settings.h"

namespace tavoli {

struct AppContext;

inline constexpr std::string_view kBtsSection = "BTS";
inline constexpr std::string_view kBtsLogName = "Tavoli.log";
inline constexpr std::size_t kBtsTextMax = 59;
// A silent phone's probe takes over a minute, with the user's input swallowed: while the
// link is down a tick tries again no sooner than this after the last try.
inline constexpr std::int64_t kBtsReconnectMs = 60000;

// What one poll read: the texts shown in the dialog and written into the line.
struct BtsSample {
  std::string operator_name;  // the third field of AT+COPS?
  std::string signal;         // "-79dB (-113..-51dB)", "?" for rssi 99
  std::string status;         // "Registrovaný"...
  std::string cell;           // "LAC=0A1F, CI=12C4"
};

// Returns the interval of the dialog's timer in seconds: LogBtsUpdate held to 1..65 (the
// timer takes milliseconds in 16 bits).
int BtsIntervalSeconds(int log_bts_update);

// Returns the key of a cell's description: "0A1F/12C4" for "LAC=0A1F, CI=12C4"; without
// "LAC=" the key starts with the "/", without "CI=" it ends after the location part.
std::string CellKey(std::string_view cell_text);

// Returns the signal as the line carries it: the text before the blank before its "(",
// "-79dB" for "-79dB (-113..-51dB)", empty for "?".
std::string LoggedSignal(std::string_view signal_text);

// Returns the signal in dBm for the plot, nullopt when unknown.
std::optional<int> SignalDbm(std::string_view signal_text);

// Returns one line of the log with its CR LF:
// `  5.3.2004  9:07:03 "EUROTEL - SK,-79dB,Registrovaný ,LAC=0A1F, CI=12C4,Nádražie"`.
std::string BtsLogLine(const BtsSample& sample, std::string_view description,
                       const ClockTime& time);

// Appends `line` to the file (created when missing); false when it could not be written.
bool AppendBtsLine(const std::string& path, std::string_view line);

// Returns whether a description may be stored: not empty, at most 59 characters, and no ";",
// which the settings file would read as the start of a comment (the text would come back
// cut at the next start).
bool DescriptionAcceptable(std::string_view text);

// The log's state over one opening of the dialog.
class BtsLog {
 public:
  enum class PollResult {
    kBusy,          // another command is in flight: nothing done, the next tick tries again
    kDisconnected,  // no link (and no new try yet, or the try failed)
    kUnchanged,     // the same cell and signal: nothing shown anew, nothing logged
    kLogged,        // new texts shown and a line appended
  };

  explicit BtsLog(AppContext& context);

  // One tick. While the link is down a tick connects again at most once a minute.
  PollResult Poll(const ClockTime& now);
  // Button 503: stores `text` for the last cell and polls at once. False when the text is
  // refused (DescriptionAcceptable) or there is no cell yet.
  bool StoreDescription(std::string_view text, const ClockTime& now);

  const BtsSample& last() const { return last_; }
  const std::string& description() const { return description_; }
  bool link_down() const { return link_down_; }
  std::string LogPath() const;

 private:
  bool EnsureConnected();

  AppContext& context_;
  BtsSample last_;
  std::string description_;
  bool polling_ = false;
  bool link_down_ = false;
  bool retry_ = false;
  std::optional<std::int64_t> last_connect_try_ms_;
};

// True while a phone command or operation is in flight (PhoneLink::Busy), or the busy box of
// longer phone work is shown, so that a timer tick must not start another command.
bool PhoneCommandInFlight(AppContext& context);

}  // namespace tavoli

// The phone's state as plain data: what it holds (a copy of the scenario's data, changed by
// the commands), how its command line is set up, and where the SIM's access codes stand.
// Every command family reads and changes it; a family with state of its own (the selected
// phonebook storage, a message being written) adds a member here.
#pragma once

#include <cstdint>
#include <string>

#include "sim/result_codes.h"
#include "sim/scenario.h"
#include "sim/settings_state.h"
#include "sim/sms_storage.h"

namespace phonesim {

// The settings ATZ restores.
struct LineSettings {
  bool echo = true;              // ATE
  bool verbose = true;           // ATV: result codes as words, not numbers
  bool quiet = false;            // ATQ: no result codes at all
  int error_mode = 0;            // AT+CMEE: 0 ERROR, 1 +CME ERROR: <n>, 2 +CME ERROR: <text>
  int registration_reports = 0;  // AT+CREG: 0 none, 1 +CREG: <stat>, 2 with LAC and CI
};

// Which code the SIM (or the phone's own lock) waits for before it serves anything else.
enum class SimLock { kReady, kPin, kPuk, kPhonePin, kBlocked };

// PIN2 and PUK2 are asked only by the commands that need them; AT+CPIN? names them only
// right after such a refusal.
enum class Pin2Request { kNone, kPin2, kPuk2 };

struct SimSession {
  SimLock lock = SimLock::kReady;
  Pin2Request pin2_request = Pin2Request::kNone;
  int64_t pin2_valid_until_ms = -1;  // an entered PIN2 opens PIN2 commands until then
};

// An object that AT^SBNW is writing, segment by segment; it replaces the slot's object when
// its last segment has come.
struct ObjectUpload {
  std::string kind;  // empty: no write under way
  int index = 0;
  int segments = 0;
  int next = 0;  // the segment expected next
  std::string bytes;
};

class PhoneState {
 public:
  explicit PhoneState(const Scenario& scenario);

  PhoneData data;  // starts as the scenario's data; commands change it
  LineSettings line;
  SimSession sim;
  bool maker_commands = true;  // the AT^S... commands exist
  int operator_format = 0;     // AT+COPS=3,<format>: 0 long name, 1 short, 2 numeric
  bool switched_off = false;   // after AT^SMSO: the phone says nothing more
  int64_t now_ms = 0;          // the time of the command being answered
  SettingsSession settings;    // the clock and the call in progress

  // Later families keep their working state below: the selected phonebook storage
  // (AT+CPBS), the message storages (AT+CPMS), a binary object being written (AT^SBNW).
  std::string phonebook_storage = "SM";  // AT+CPBS: the storage AT+CPBR and AT+CPBW work on
  ObjectUpload object_upload;            // AT^SBNW: the segments of an object so far
  SmsState sms;  // the message storages, AT+CPMS's choices, the messages sent
};

// The lock the SIM starts in, from the tries left and whether the PIN is asked.
SimLock InitialSimLock(const SimCard& sim);
// The +CME / +CMS refusal of a command that needs the SIM while `lock` is not kReady.
CmeCode SimLockError(SimLock lock);
CmsCode SimLockSmsError(SimLock lock);

}  // namespace phonesim

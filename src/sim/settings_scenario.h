// What the phone holds for the networks and settings families: the networks it sees and
// knows, the SIM's preferred operators, the clock, language and ringer, the facility locks
// and barring, and the call forwarding. Part of PhoneData; bound to JSON in scenario.cpp.
#pragma once

#include <string>
#include <vector>

namespace phonesim {

// A network the phone finds when it searches (AT+COPS=?).
struct VisibleNetwork {
  int status = 1;          // 0 unknown, 1 available, 2 current, 3 forbidden
  std::string name;        // long alphanumeric name
  std::string short_name;  // phones of this class leave it empty
  std::string code;        // numeric: country code and network number, "23101"
};

// A network the phone has a name for (AT+COPN).
struct KnownOperator {
  std::string code;
  std::string name;
};

// A filled position of the SIM's preferred-operator list (AT^SPLR / AT^SPLW).
struct PreferredOperator {
  int position = 0;
  std::string code;
};

struct Operators {
  std::vector<VisibleNetwork> visible = {
      {2, "EUROTEL - SK", "", "23102"},
      {1, "Orange SK", "", "23101"},
      {3, "EUROTEL - CZ", "", "23002"},
  };
  int search_ms = 4000;  // a search takes seconds on a real phone
  // The phone's own name for 23002 differs from the one the program has built in, and the
  // phone has no name for 23003.
  std::vector<KnownOperator> known = {
      {"23001", "CZ PAEGAS"},    {"23002", "CZ EUROTEL"},   {"23101", "Orange SK"},
      {"23102", "EUROTEL - SK"}, {"21601", "H PANNON GSM"}, {"21630", "H WESTEL 900"},
      {"21670", "H VODAFONE"},   {"26001", "PL PLUS GSM"},  {"26002", "PL ERA GSM"},
      {"26003", "PL IDEA"},      {"23201", "A1"},           {"23203", "A max."},
      {"23205", "A one"},        {"26201", "D1-TELEKOM"},   {"26202", "D2 VODAFONE"},
      {"22201", "I TIM"},        {"25001", "RUS MTS"},
  };
  int preferred_positions = 30;  // the SIM's list has positions 1 to this
  // Holes at 2, 5, 6 and 8; 29340 is a network the phone has no name for.
  std::vector<PreferredOperator> preferred = {
      {1, "23002"}, {3, "21630"}, {4, "26002"}, {7, "23201"}, {9, "29340"},
  };
};

// The barring services (AT+CLCK "AO", "OI", ...) active for some classes: bit 1 voice, 2 data,
// 4 fax, as the network keeps them.
struct Barring {
  std::string facility;
  int classes = 0;
};

struct Locks {
  bool keypad = false;                    // "CS"
  bool phone_to_sim = false;              // "PS": the phone works only with this SIM
  std::string phone_code = "0000";        // what "PS" takes to lock or unlock
  bool fixed_dialling = false;            // "FD", needs PIN2
  std::string barring_password = "0000";  // the network's barring password
  std::vector<Barring> barrings = {{"OI", 1}};
};

// A forwarding the network holds for one reason and one class.
struct ForwardingRule {
  int reason = 0;       // 0 unconditional, 1 busy, 2 no reply, 3 not reachable
  int class_bit = 1;    // 1 voice, 2 data, 4 fax
  std::string number;   // forwarded to
  bool active = false;  // registered but off keeps the number
  int time = 20;        // seconds, for the no-reply reason
};

struct PhoneSettings {
  std::string clock = "05/06/14,10:30:00";  // yy/MM/dd,hh:mm:ss when the phone wakes up
  int language = 107;                       // AT^SLNG
  int ring_tone = 3;                        // AT^SRTC: 1 to ring_tones
  int ring_tones = 42;
  int volume = 4;  // 0-5
  bool tone_playing = false;
  int vibration = 0;   // AT+CVIB: 0 off, 1 on
  int mute = 0;        // AT+CMUT
  int alert_mode = 0;  // AT+CALM: 0 normal, 1 silent, 2 ...
  Locks locks;
  std::vector<ForwardingRule> forwarding = {
      {1, 1, "+421905000111", true, 20},
      {2, 1, "+421905000111", false, 20},
  };
};

struct Scenario;
// Checks the settings data of a scenario; an empty string when all is well.
std::string ValidateSettingsScenario(const Scenario& scenario);

}  // namespace phonesim

// What the simulated phone holds and how it misbehaves: one Scenario per run, from the
// built-in DefaultScenario(), a named variant of it, or a JSON file laid over one of those.
//
// A JSON file names only what differs from its base (the default unless "base" says
// otherwise); every key it leaves out keeps the base's value, and a key the phone does not
// know is an error. Keys mirror the fields below:
//
//   {"base": "pin",
//    "identity": {"model": "S35i"},
//    "network": {"moves": [{"after_command": 12, "lac": "0A1C", "ci": "4D21"}]},
//    "messages": {"sm": {"slots": 5, "messages": [{"address": "INFO", "text": "Ahoj"}]}},
//    "faults": {"baud": 9600, "errors": [{"command": "+CSQ", "cme": 100}],
//               "unsolicited": [{"after_command": 3, "text": "RING"}],
//               "hangup": {"command": "+CPBR", "after_bytes": 10}}}
//
// A family of commands that needs data of its own adds its fields here (to PhoneData or a
// struct of its own in it), binds them in scenario.cpp and fills DefaultScenario().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/settings_scenario.h"

namespace phonesim {

// When an event happens: exactly one of the first four is set. Commands count from 1:
// every command line the phone receives.
struct Trigger {
  int64_t after_command = -1;  // right after the reply to command line N
  int64_t before_reply = -1;   // after the echo of command line N, before its reply
  int64_t at_ms = -1;          // N ms after the phone was first driven (power-on)
  // At the first line end (LF) at or after the N-th byte the phone has sent since power-on
  // (from 0): the phone finishes the line it is writing, as real phones do.
  int64_t at_byte = -1;
  int64_t every = 0;  // > 0: again every `every` commands (or ms) after that
};

struct Identity {
  std::string maker = "SIEMENS";
  std::string model = "C35i";
  std::string firmware = "52.00";
  std::string imei = "350124001234560";
  std::string imsi = "231021234567890";
  std::string iccid = "89421020012345678901";
};

struct DeviceStatus {
  int battery_connection = 0;  // +CBC <bcs>: 0 on battery, 1 on charger with battery, ...
  int battery_charge = 80;     // percent
  int rssi = 17;               // +CSQ: 0..31, 99 unknown
  int ber = 99;                // bit error rate class, 99 unknown
};

// The phone moves to another cell (or loses the network) when the trigger fires.
struct CellMove {
  Trigger when;
  int registration = 1;
  std::string lac;
  std::string ci;
};

struct Network {
  int registration = 1;  // +CREG <stat>: 0 not registered, 1 home, 2 searching, 3 denied, 5 roaming
  std::string lac = "0A1B";  // location area code, four hex digits as the phone quotes them
  std::string ci = "3C4D";   // cell identity
  std::string operator_name = "EUROTEL - SK";
  std::string operator_short = "ET-SK";
  std::string operator_code = "23102";
  int selection_mode = 0;  // +COPS <mode>: 0 automatic, 1 manual
  std::vector<CellMove> moves;
};

// The SIM's access codes and how many tries each has left. A PIN with no tries left means
// the phone wants the PUK; a PUK with no tries left blocks the card (PIN2/PUK2 alike).
struct SimCard {
  bool pin_enabled = false;  // the phone asks for the PIN at power-on
  std::string pin = "1234";
  std::string puk = "12345678";
  std::string pin2 = "4321";
  std::string puk2 = "87654321";
  std::string phone_code;  // non-empty: the phone asks for it (PH-SIM PIN) after the PIN
  int pin_tries = 3;
  int puk_tries = 10;
  int pin2_tries = 3;
  int puk2_tries = 10;
  int pin2_valid_seconds = 300;  // how long an entered PIN2 opens what needs it
};

// One filled position of a phonebook storage. The name is kept as the phone keeps it, in
// the GSM default alphabet ("M{siar" reads Mäsiar: 0x7B is ä); "!" at its end marks a VIP.
struct PhonebookEntry {
  int index = 0;
  std::string number;
  int type = 129;  // 129 national or unknown, 145 international
  std::string name;
};

// A phonebook storage as AT+CPBS selects it: "SM" the SIM's, "ME" the phone's, "FD" the fixed
// dialling numbers (writing them needs PIN2), "ON" own numbers, "DC", "LD", "MC", "RC" calls.
struct PhonebookStorage {
  std::string code;
  int total = 0;           // positions 1 ... total
  int number_length = 20;  // the longest number a position takes
  int name_length = 14;    // the longest name, in GSM characters
  std::vector<PhonebookEntry> entries;
};

// The binary objects of the maker's AT^SBNR / AT^SBNW: the kinds with their index ranges as
// AT^SBNR=? lists them ("bmp", "mid", "vcs", "vcf"), and the objects kept.
struct ObjectKind {
  std::string kind;
  int lowest = 0;
  int highest = 0;
};

struct BinaryObject {
  std::string kind;
  int index = 0;
  std::string bytes;  // "hex" in JSON
};

struct ObjectStore {
  std::vector<ObjectKind> kinds;
  std::vector<BinaryObject> stored;
};

// A concatenation header: part `sequence` of `total` of the long message `reference`.
struct SmsConcatInfo {
  int reference = -1;  // -1: no concatenation header
  int total = 1;
  int sequence = 1;
  bool wide = false;  // the 16-bit reference element (IEI 08) instead of the 8-bit one (IEI 00)
};

// One stored short message in readable form; the phone builds its PDU from these fields
// (sms_storage.h). A raw `pdu` (hex in JSON) is stored as it stands instead, for messages
// no encoder would make.
struct SmsEntry {
  int index = 0;                 // the slot, from 1; 0: the first free one
  int status = 1;                // 0 REC UNREAD, 1 REC READ, 2 STO UNSENT, 3 STO SENT
  std::string type = "deliver";  // "deliver", "submit", "status-report"
  std::string smsc;              // empty: the phone's service centre; "none": the 00 octet
  std::string address;           // sender, recipient: "+421905123456", "0905123456", "INFO"
  int address_type = -1;         // the type-of-address octet; -1 from the address
  std::string time = "04/03/05,09:07:03+04";  // service centre time stamp (yy/MM/dd,hh:mm:ss+zz)
  std::string coding = "7bit";                // "7bit", "8bit", "ucs2"
  int message_class = -1;                     // 0 (flash) .. 3; -1 none
  int dcs = -1;  // the data coding scheme as it stands; -1 from coding and class
  int pid = 0;
  std::string text;  // UTF-8, for 7bit and ucs2
  std::string data;  // the octets of 8bit user data (hex in JSON)
  SmsConcatInfo concat;
  std::string udh_elements;    // further header elements, raw (hex in JSON)
  bool status_report = false;  // status report indication (deliver), request (submit)
  int reference = 0;           // message reference (submit, status-report)
  int validity = -1;           // submit: the relative validity period octet; -1 none
  std::string discharge_time = "04/03/05,09:07:08+04";  // status-report
  int report_status = 0;                                // status-report: 0 delivered
  std::string pdu;  // raw PDU octets, service centre address first (hex in JSON)
  int length = -1;  // with `pdu`: the length the listing shows; -1 the TPDU's
};

struct SmsStorageData {
  int slot_count = 0;  // 0: the phone has no such storage ("slots" in JSON)
  std::vector<SmsEntry> messages;
};

// A message the network brings the phone `at_ms` after power-on: it lands in the receive
// storage (AT+CPMS's third) and, while AT+CNMI asks for it, +CMTI names its place. Parts of
// a long message are arrivals of their own, each with its concatenation header. A full
// storage refuses it; the network tries again `network_retry_ms` later, as it does.
struct SmsArrival {
  int64_t at_ms = 0;
  SmsEntry message;
};

struct Messages {
  std::string service_centre = "+421903333000";
  int service_centre_type = 145;
  SmsStorageData sm{20, {}};
  SmsStorageData me{50, {}};
  // AT+CMGS: the next message reference the phone hands out for a PDU that leaves it 0.
  int next_reference = 1;
  // A sent message that asks for a status report gets one, stored in the receive storage.
  bool status_reports = true;
  std::string report_time = "04/03/05,10:00:00+04";  // its time stamps
  int send_failure = -1;  // >= 0: AT+CMGS answers this +CMS ERROR after the data
  // The status report arrives this long after its message left.
  int report_delay_ms = 0;
  std::vector<SmsArrival> incoming;
  int network_retry_ms = 1000;
  // false: AT+CNMI is refused, as on phones that never announce new messages.
  bool new_message_indications = true;
  // Non-empty: every message that leaves the phone (AT+CMGS, AT+CMSS) is appended to this
  // file as one JSON line, so a test outside the phone can count what was sent.
  std::string sent_log;
};

// Everything the phone holds. Later families add their data here: phonebooks, messages,
// binary objects, operators, settings.
struct PhoneData {
  Identity identity;
  DeviceStatus status;
  Network network;
  SimCard sim;
  std::vector<PhonebookStorage> phonebooks;  // in the order AT+CPBS=? lists them
  ObjectStore objects;
  Operators operators;
  PhoneSettings settings;
  Messages messages;
};

// A chosen command answers with a fault instead of its reply. Either by name (`command`,
// e.g. "+CSQ"; `times` limits how often, 0 = always) or by position (`nth` command line).
// The answer is `reply` as written ("ERROR", "+CME ERROR: SIM busy"), or +CME/+CMS error
// `cme` / `cms` in the form AT+CMEE asks for; with none of them, "ERROR".
struct ErrorFault {
  std::string command;
  int64_t nth = -1;
  int times = 0;
  std::string reply;
  int cme = -1;
  int cms = -1;
};

// Bytes the phone puts on the line unasked: `text` framed as a result code ("RING",
// "+CREG: 1,\"0A1B\",\"3C4D\"") or raw `bytes` (garbage; "hex" in JSON). With `split` >= 0
// only the first `split` bytes of it leave at once and the rest the moment the program next
// writes to the phone (or the phone says more, which follows the rest): a code a USB-serial
// adapter or a radio link delivers in two pieces, the second after the program has begun its
// next command.
struct Insert {
  Trigger when;
  std::string text;
  std::string bytes;
  int split = -1;
};

// The line goes dead in the middle of the reply to a chosen command: the `occurrence`-th
// time `command` comes, or command line `nth`; after `after_bytes` bytes of that reply
// (-1: half of it). The reply of a command that prompts ("\r\n> ") goes on after its data:
// there `after_bytes` counts on into the answer to the data, and -1 ends the line right
// after the prompt.
struct HangUpFault {
  std::string command;
  int occurrence = 1;
  int64_t nth = -1;
  int after_bytes = -1;
  bool Enabled() const { return !command.empty() || nth >= 0; }
};

// How the phone gives back what it is typed while echo is on (ATE1): byte by byte as each
// arrives; the whole command line at its CR, with whatever stood in front of "AT" in the
// line buffer (an ESC, noise, a stale fragment); only the CR; or never (echo off whatever
// ATE says).
enum class EchoMode { kByte, kLine, kCrOnly, kOff };

// "byte", "line", "cr", "off"; nullopt for another name.
std::optional<EchoMode> EchoModeNamed(std::string_view name);
std::string_view EchoModeName(EchoMode mode);

struct Faults {
  bool maker_commands = true;  // false: every AT^S... command answers ERROR
  EchoMode echo = EchoMode::kByte;
  int baud = 0;  // 0: no pacing
  // With baud: what the program sends reaches the phone at that rate as well, as on a real
  // line (a pty takes a write at once), so a command costs its own wire time too.
  bool pace_input = false;
  int chunk_bytes = 0;
  int chunk_gap_ms = 0;
  int64_t silent_after = -1;  // >= 0: no answer at all after this many command lines
  int64_t ignore_lines = 0;   // the first N command lines get no answer (a phone waking up)
  std::vector<ErrorFault> errors;
  std::vector<Insert> unsolicited;
  HangUpFault hangup;
};

struct Scenario {
  std::string name = "default";
  PhoneData phone;
  Faults faults;
};

// The rich built-in phone: registered with EUROTEL - SK, PIN not asked.
Scenario DefaultScenario();
// The default phone's short messages (default_messages.cpp).
Messages DefaultMessages();

// The built-in scenarios by name ("default", "silent", "pin", ...); nullopt for another name.
std::optional<Scenario> NamedScenario(std::string_view name);
// Their names with a one-line description each.
struct ScenarioInfo {
  std::string_view name;
  std::string_view description;
};
const std::vector<ScenarioInfo>& ScenarioList();

// Lays a JSON document over its base. Returns nullopt and sets *error (the key path and
// what is wrong) when the text is not a valid scenario.
std::optional<Scenario> ParseScenario(std::string_view json_text, std::string* error);
// A built-in name, else a JSON file of that path.
std::optional<Scenario> LoadScenario(std::string_view name_or_path, std::string* error);
// The whole scenario as JSON (every key), a starting point for a file of one's own.
std::string ScenarioToJson(const Scenario& scenario);
// Checks what JSON types cannot: one trigger per event, one answer per error fault, hex
// digits in LAC and CI... Returns an empty string when all is well.
std::string ValidateScenario(const Scenario& scenario);

}  // namespace phonesim

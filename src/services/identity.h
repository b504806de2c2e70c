// Who the phone is and how it is doing: maker, model, firmware, IMEI, battery, signal, the
// registration with its location area and cell, the operator, the IMSI and the SIM's number.
//
// The values are read once (the Info view reads them when it is first shown after connecting
// or after a reload) and kept as the phone gave them; the registration and operator lines are
// kept raw and taken apart only when shown, by pure functions the cell log uses as well.
//
//   PhoneInfo info;
//   ReadPhoneInfo(connection, info);                  // once; later calls do nothing
//   RegistrationTexts(info.registration_line).state;  // "Registrovaný"
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "link/phone_link.h"
#include "services/phone_work.h"

namespace tavoli {

// The longest value kept from one answer.
inline constexpr std::size_t kPhoneInfoValueMax = 64;

struct PhoneInfo {
  bool info_read = false;  // set after a complete read; the reload clears it
  std::string maker;
  std::string model;
  std::string firmware;
  std::string imei;
  std::string battery;            // BatteryText
  std::string registration_line;  // the raw answer to AT+CREG?
  std::string signal;             // SignalText
  std::string operator_line;      // the raw answer to AT+COPS?
  std::string imsi;
  std::string sim_number;  // AT^SCID; empty without the maker's commands
};

// Reads the phone's identity into `info` unless it was read already or Connect fails. Each
// value is the first reply line as Query gives it, cut to 64 characters: a failed command
// leaves its error text (or nothing) as the value and the rest are still asked. The exchange
// runs inside the busy box.
void ReadPhoneInfo(Connection& connection, PhoneInfo& info);

// Returns the battery charge from AT+CBC: for "0,80" the text after the first comma (at most
// 20 characters) and " %", "80 %"; an answer without a comma as it stands.
std::string BatteryText(PhoneLink& link);
// Returns the signal from AT+CSQ: "-79dB (-113..-51dB)" for rssi 17, "?" for rssi 99 (the phone
// cannot tell), "" for an empty answer. A failed command gives its answer line as it stands
// ("+CME ERROR: SIM busy"), like every other value of the Info view. Each comes with the
// outcome of its command.
Answer<std::string> SignalText(PhoneLink& link);
// Returns the first reply line of AT+CREG? (2,1,"0A1B","3C4D").
Answer<std::string> ReadRegistrationLine(PhoneLink& link);
// Returns the first reply line of AT+COPS? (0,0,"EUROTEL - SK").
Answer<std::string> ReadOperatorLine(PhoneLink& link);

// The same texts as pure functions of the answer line, for tests and the cell log.
std::string BatteryTextOf(std::string_view cbc_line);
std::string SignalTextOf(std::string_view csq_line);

struct RegistrationParts {
  std::string location;  // "LAC=0A1B, CI=3C4D"
  std::string state;     // RegistrationName of the state: "Registrovaný"
};
// Takes a stored AT+CREG? line apart; both texts are empty for an empty line. A line without
// a cell ("2,0") gives "LAC=, CI=".
RegistrationParts RegistrationTexts(std::string_view line);

struct OperatorParts {
  std::string name;  // the operator as the phone gave it (long or numeric format)
  std::string mode;  // SelectionModeName: "Automatická", "Ručná", else empty
};
// Takes a stored AT+COPS? line apart; both texts are empty for an empty line.
OperatorParts OperatorTexts(std::string_view line);

// One row of the Info view. Continuation rows carry no row number and belong to the row
// above; the icon names the bitmap ("" for none).
struct InfoRow {
  int number;  // 1-10, 0 for a continuation row
  std::string_view icon;
  int label_message;  // MessageText number of the label
  std::string value;
};
inline constexpr std::size_t kInfoRowCount = 12;

// Returns the rows of the Info view in the order they are painted.
std::array<InfoRow, kInfoRowCount> InfoRows(const PhoneInfo& info);

}  // namespace tavoli

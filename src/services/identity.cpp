#include "services/identity.h"

#include <string>

#include "texts/name_tables.h"

namespace tavoli {
namespace {

constexpr std::size_t kBatteryDigitsMax = 20;
constexpr int32_t kRssiUnknown = 99;  // +CSQ: the phone cannot measure the signal
// +CSQ counts the signal in steps of 2 dBm from -113 dBm (rssi 0) to -51 dBm (rssi 31).
constexpr int32_t kRssiFloorDbm = -113;
constexpr int32_t kRssiStepDbm = 2;

// Messages of the Info view's labels.
constexpr int kMakerLabel = 114;
constexpr int kModelLabel = 115;
constexpr int kFirmwareLabel = 116;
constexpr int kBatteryLabel = 117;
constexpr int kSignalLabel = 118;
constexpr int kNetworkLabel = 119;
constexpr int kRegistrationLabel = 120;
constexpr int kOperatorLabel = 121;
constexpr int kSelectionLabel = 122;
constexpr int kImeiLabel = 123;
constexpr int kImsiLabel = 124;
constexpr int kSimNumberLabel = 125;

std::string Cut(std::string_view text, std::size_t max) { return std::string(text.substr(0, max)); }

std::string Value(std::string_view answer) { return Cut(answer, kPhoneInfoValueMax); }

}  // namespace

std::string BatteryTextOf(std::string_view cbc_line) {
  const std::size_t comma = cbc_line.find(',');
  if (comma == std::string_view::npos) return std::string(cbc_line);
  return Cut(cbc_line.substr(comma + 1), kBatteryDigitsMax) + " %";
}

std::string SignalTextOf(std::string_view csq_line) {
  if (csq_line.empty()) return {};
  int pos = 1;
  const int32_t rssi = NextNumber(csq_line, pos);
  if (rssi == kRssiUnknown) return "?";
  // In 64 bits: a garbled answer may carry any 32-bit number.
  const int64_t dbm = int64_t{kRssiFloorDbm} + int64_t{kRssiStepDbm} * rssi;
  return std::to_string(dbm) + "dB (-113..-51dB)";
}

std::string BatteryText(PhoneLink& link) { return BatteryTextOf(link.Query("AT+CBC").line); }

Answer<std::string> SignalText(PhoneLink& link) {
  const Reply reply = link.Query("AT+CSQ");
  // A refusal holds no rssi: read as a number it would show the weakest signal as measured.
  if (!reply.ok()) return {std::string(reply.line), reply.status};
  return {SignalTextOf(reply.line), reply.status};
}

Answer<std::string> ReadRegistrationLine(PhoneLink& link) {
  const Reply reply = link.Query("AT+CREG?");
  return {std::string(reply.line), reply.status};
}

Answer<std::string> ReadOperatorLine(PhoneLink& link) {
  const Reply reply = link.Query("AT+COPS?");
  return {std::string(reply.line), reply.status};
}

RegistrationParts RegistrationTexts(std::string_view line) {
  if (line.empty()) return {};
  int pos = 1;
  NextNumber(line, pos);  // the report mode
  const int32_t stat = NextNumber(line, pos);
  const std::string lac = NextField(line, pos);
  const std::string ci = NextField(line, pos);
  return {"LAC=" + lac + ", CI=" + ci, std::string(RegistrationName(stat))};
}

OperatorParts OperatorTexts(std::string_view line) {
  if (line.empty()) return {};
  int pos = 1;
  const int32_t mode = NextNumber(line, pos);
  NextNumber(line, pos);  // the format: the name is shown as the phone gave it
  std::string name = NextField(line, pos);
  return {std::move(name), std::string(SelectionModeName(mode))};
}

void ReadPhoneInfo(Connection& connection, PhoneInfo& info) {
  if (info.info_read || !connection.Connect()) return;
  ScopedBusyBox busy(connection);
  PhoneLink& link = connection.link();
  info.maker = Value(link.Query("AT+CGMI").line);
  info.model = Value(link.Query("AT+CGMM").line);
  info.firmware = Value(link.Query("AT+CGMR").line);
  info.imei = Value(link.Query("AT+CGSN").line);
  info.battery = Value(BatteryText(link));
  info.signal = Value(SignalText(link).value);
  info.registration_line = Value(ReadRegistrationLine(link).value);
  info.operator_line = Value(ReadOperatorLine(link).value);
  info.imsi = Value(link.Query("AT+CIMI").line);
  info.sim_number = link.ExtendedCommands() ? Value(link.Query("AT^SCID").line) : std::string();
  info.info_read = true;
}

std::array<InfoRow, kInfoRowCount> InfoRows(const PhoneInfo& info) {
  RegistrationParts registration = RegistrationTexts(info.registration_line);
  OperatorParts op = OperatorTexts(info.operator_line);
  return {{
      {1, "tbInfoMobil", kMakerLabel, info.maker},
      {2, "", kModelLabel, info.model},
      {3, "", kFirmwareLabel, info.firmware},
      {4, "tbInfoBaterie", kBatteryLabel, info.battery},
      {5, "tbInfoSignal", kSignalLabel, info.signal},
      {6, "tbInfoSit", kNetworkLabel, std::move(registration.location)},
      {0, "", kRegistrationLabel, std::move(registration.state)},
      {7, "", kOperatorLabel, std::move(op.name)},
      {0, "", kSelectionLabel, std::move(op.mode)},
      {8, "tbInfoCisla", kImeiLabel, info.imei},
      {9, "", kImsiLabel, info.imsi},
      {10, "tbInfoSIM", kSimNumberLabel, info.sim_number},
  }};
}

}  // namespace tavoli

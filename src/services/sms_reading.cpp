#include "services/sms_reading.h"

namespace tavoli {

std::vector<SmsStorage> SmsStoragesToList(std::string_view storages_line) {
  std::vector<SmsStorage> storages;
  if (storages_line.find("ME") != std::string_view::npos) storages.push_back(SmsStorage::kMe);
  if (storages_line.find("SM") != std::string_view::npos) storages.push_back(SmsStorage::kSm);
  return storages;
}

std::string SmsSelectStorageCommand(SmsStorage storage) {
  return "AT+CPMS=" + std::string(SmsStorageName(storage));
}

std::string_view SmsListCommand(bool extended_commands) {
  // 4 lists every message, read or not, stored or sent.
  return extended_commands ? "AT^SMGL=4" : "AT+CMGL=4";
}

std::string SmsDeleteCommand(int index) { return "AT+CMGD=" + std::to_string(index); }

}  // namespace tavoli

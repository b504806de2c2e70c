#include "sim/sms_storage.h"

#include <cctype>

namespace phonesim {
namespace {

constexpr int kMaxSlots = 255;
constexpr int kClassPresent = 0x10;  // DCS general group: bits 0-1 hold the class

int DcsOf(const SmsEntry& entry, std::string* error) {
  if (entry.dcs >= 0) {
    if (entry.dcs > 0xFF) *error = "dcs " + std::to_string(entry.dcs) + " is not an octet";
    return entry.dcs;
  }
  int dcs = 0;
  if (entry.coding == "7bit") {
    dcs = 0x00;
  } else if (entry.coding == "8bit") {
    dcs = 0x04;
  } else if (entry.coding == "ucs2") {
    dcs = 0x08;
  } else {
    *error = "coding \"" + entry.coding + "\": expected 7bit, 8bit or ucs2";
  }
  if (entry.message_class > 3) *error = "class " + std::to_string(entry.message_class);
  if (entry.message_class >= 0) dcs |= kClassPresent | entry.message_class;
  return dcs;
}

std::optional<SmsTime> TimeOf(const std::string& text, const char* what, std::string* error) {
  auto time = ParseSmsTime(text);
  if (!time) *error = std::string(what) + " \"" + text + "\": expected yy/MM/dd,hh:mm:ss+zz";
  return time;
}

}  // namespace

SmsStore::SmsStore(std::string name, int slot_count)
    : name_(std::move(name)), slots_(static_cast<std::size_t>(slot_count < 0 ? 0 : slot_count)) {}

int SmsStore::Used() const {
  int used = 0;
  for (const auto& slot : slots_) used += slot.has_value();
  return used;
}

StoredSms* SmsStore::At(int index) {
  if (index < 1 || index > Total() || !slots_[index - 1]) return nullptr;
  return &*slots_[index - 1];
}

std::optional<int> SmsStore::Put(int index, StoredSms message) {
  if (index == 0) {
    for (std::size_t i = 0; i < slots_.size() && index == 0; ++i) {
      if (!slots_[i]) index = static_cast<int>(i) + 1;
    }
    if (index == 0) return std::nullopt;
  }
  if (index < 1 || index > Total() || slots_[index - 1]) return std::nullopt;
  slots_[index - 1] = std::move(message);
  return index;
}

bool SmsStore::Erase(int index) {
  if (At(index) == nullptr) return false;
  slots_[index - 1].reset();
  return true;
}

SmsState::SmsState(const Messages& messages)
    : stores{SmsStore("SM", messages.sm.slot_count), SmsStore("ME", messages.me.slot_count)},
      service_centre(messages.service_centre),
      service_centre_type(messages.service_centre_type),
      next_reference(messages.next_reference) {
  const SmsMemory first = stores[0].Total() > 0 ? SmsMemory::kSm : SmsMemory::kMe;
  memories = {first, first, first};
  const SmsStorageData* data[] = {&messages.sm, &messages.me};
  for (int s = 0; s < 2; ++s) {
    for (const SmsEntry& entry : data[s]->messages) {
      std::string error;
      // A scenario made in code is not validated; an entry that does not encode is left out.
      if (auto stored = MakeStoredSms(entry, messages, &error)) {
        stores[s].Put(entry.index, std::move(*stored));
      }
    }
  }
}

std::optional<SmsMemory> SmsState::MemoryNamed(std::string_view name) const {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int s = 0; s < 2; ++s) {
    if (stores[s].name() == upper && stores[s].Total() > 0) return static_cast<SmsMemory>(s);
  }
  return std::nullopt;
}

std::optional<SmsPdu> EntryToPdu(const SmsEntry& entry, const Messages& messages,
                                 std::string* error) {
  std::string problem;
  SmsPdu pdu;
  if (entry.type == "deliver") {
    pdu.type = SmsType::kDeliver;
  } else if (entry.type == "submit") {
    pdu.type = SmsType::kSubmit;
  } else if (entry.type == "status-report") {
    pdu.type = SmsType::kStatusReport;
  } else {
    *error = "type \"" + entry.type + "\": expected deliver, submit or status-report";
    return std::nullopt;
  }
  pdu.smsc = entry.smsc.empty() ? messages.service_centre : entry.smsc == "none" ? "" : entry.smsc;
  pdu.address = {entry.address, entry.address_type};
  pdu.status_report = entry.status_report;
  pdu.reference = entry.reference;
  pdu.pid = entry.pid;
  pdu.dcs = DcsOf(entry, &problem);
  if (pdu.type != SmsType::kSubmit) {
    if (auto t = TimeOf(entry.time, "time", &problem)) pdu.time = *t;
  }
  if (pdu.type == SmsType::kStatusReport) {
    if (auto t = TimeOf(entry.discharge_time, "discharge_time", &problem)) {
      pdu.discharge_time = *t;
    }
    pdu.report_status = entry.report_status;
  }
  if (pdu.type == SmsType::kSubmit && entry.validity >= 0) {
    if (entry.validity > 0xFF) problem = "validity " + std::to_string(entry.validity);
    pdu.validity_format = ValidityFormat::kRelative;
    pdu.validity = std::string(1, static_cast<char>(entry.validity & 0xFF));
  }
  if (entry.concat.reference >= 0) {
    pdu.concat = SmsConcat{entry.concat.reference, entry.concat.total, entry.concat.sequence,
                           entry.concat.wide};
  }
  pdu.other_elements = entry.udh_elements;
  if (DcsAlphabet(pdu.dcs) == SmsAlphabet::kEightBit) {
    pdu.data = entry.data.empty() ? entry.text : entry.data;
  } else {
    pdu.text = entry.text;
  }
  if (!problem.empty()) {
    *error = problem;
    return std::nullopt;
  }
  return pdu;
}

std::optional<StoredSms> MakeStoredSms(const SmsEntry& entry, const Messages& messages,
                                       std::string* error) {
  if (!entry.pdu.empty()) {
    const int tpdu = TpduLength(entry.pdu);
    return StoredSms{entry.status, entry.pdu,
                     entry.length >= 0 ? entry.length
                     : tpdu >= 0       ? tpdu
                                       : static_cast<int>(entry.pdu.size())};
  }
  const auto pdu = EntryToPdu(entry, messages, error);
  if (!pdu) return std::nullopt;
  auto octets = EncodePdu(*pdu, error);
  if (!octets) return std::nullopt;
  const int length = TpduLength(*octets);
  return StoredSms{entry.status, std::move(*octets), length};
}

std::string ValidateMessages(const Messages& messages) {
  const struct {
    const char* name;
    const SmsStorageData* data;
  } storages[] = {{"messages.sm", &messages.sm}, {"messages.me", &messages.me}};
  for (const auto& s : storages) {
    if (s.data->slot_count < 0 || s.data->slot_count > kMaxSlots) {
      return std::string(s.name) + ".slots: 0 to 255";
    }
    SmsStore store("", s.data->slot_count);
    for (std::size_t i = 0; i < s.data->messages.size(); ++i) {
      const SmsEntry& entry = s.data->messages[i];
      const std::string where = std::string(s.name) + ".messages[" + std::to_string(i) + "]";
      if (entry.status < 0 || entry.status > 3) return where + ".status: 0 to 3";
      std::string error;
      auto stored = MakeStoredSms(entry, messages, &error);
      if (!stored) return where + ": " + error;
      if (!store.Put(entry.index, std::move(*stored))) {
        return where + ".index: " + std::to_string(entry.index) +
               (entry.index == 0 ? " (no free slot left)" : " is taken or out of range");
      }
    }
  }
  if (messages.next_reference < 0 || messages.next_reference > 0xFF) {
    return "messages.next_reference: 0 to 255";
  }
  if (!ParseSmsTime(messages.report_time)) {
    return "messages.report_time: expected yy/MM/dd,hh:mm:ss+zz";
  }
  for (std::size_t i = 0; i < messages.incoming.size(); ++i) {
    const std::string where = "messages.incoming[" + std::to_string(i) + "]";
    const SmsArrival& arrival = messages.incoming[i];
    if (arrival.at_ms < 0) return where + ".at_ms: 0 or more";
    if (arrival.message.type == "submit") return where + ".message.type: deliver or status-report";
    std::string error;
    if (!MakeStoredSms(arrival.message, messages, &error)) return where + ".message: " + error;
  }
  if (messages.network_retry_ms < 1) return "messages.network_retry_ms: 1 or more";
  if (messages.report_delay_ms < 0) return "messages.report_delay_ms: 0 or more";
  return {};
}

}  // namespace phonesim

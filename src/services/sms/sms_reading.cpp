#include "services/sms/sms_reading.h"

#include <algorithm>

#include "link/phone_link.h"
#include "services/sms/sms_joining.h"
#include "services/sms/sms_pdu_decoder.h"

namespace tavoli {
namespace {

// The most of a PDU line handed to the decoder: far more than the longest PDU.
constexpr std::size_t kMaxPduLine = 1024;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The PDU line that follows a listing line at `pos` in the reply, whole and without its line
// end (the line parser cuts lines to 255 characters, and a PDU line may be longer); `pos`
// moves past it as NextLine would.
std::string_view PduLineAt(std::string_view store, int& pos) {
  std::size_t start = std::min(static_cast<std::size_t>(std::max(pos, 0)), store.size());
  while (start < store.size() && IsLineEnd(store[start])) ++start;
  std::size_t end = start;
  while (end < store.size() && !IsLineEnd(store[end])) ++end;
  pos = static_cast<int>(end + 1);
  return store.substr(start, end - start);
}

}  // namespace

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

bool SelectSmsStorage(PhoneLink& link, SmsStorage storage) {
  return link.Query(SmsSelectStorageCommand(storage)).ok();
}

bool ListSelectedSms(PhoneLink& link, const std::function<bool(const ListedSms&)>& each) {
  const bool listed_ok = link.Execute(SmsListCommand(link.ExtendedCommands())).ok();
  for (int pos = 0;;) {
    const std::string_view line = link.NextLine(pos);
    int field = 1;
    ListedSms listed;
    listed.index = link.NextNumber(line, field);
    listed.status = link.NextNumber(line, field);
    link.NextField(line, field);  // the alpha text, which PDU mode leaves empty
    listed.length = link.NextNumber(line, field);
    if (listed.length <= 0) break;  // "OK", or nothing more
    listed.pdu = PduLineAt(link.Store(), pos);
    if (listed.pdu.empty()) break;  // the reply ended before the PDU
    if (!each(listed)) break;
  }
  return listed_ok;
}

bool ListSmsStorage(PhoneLink& link, SmsStorage storage, SmsList& list) {
  if (!SelectSmsStorage(link, storage)) return false;
  std::vector<SmsMessage> listed;
  const bool listed_ok = ListSelectedSms(link, [&](const ListedSms& m) {
    // The listed length counts TPDU octets; no PDU is longer than the line handed over.
    const int tpdu_chars = 2 * std::min(m.length, static_cast<int>(kMaxPduLine));
    listed.push_back(DecodeSmsPdu(static_cast<std::uint8_t>(m.status), m.index, storage,
                                  m.pdu.substr(0, kMaxPduLine), tpdu_chars));
    return true;
  });
  // A reply that broke off (a time-out, a pulled cable) may have cut the last PDU short: such
  // a message was not read, and showing it would show garbage.
  if (!listed_ok && !listed.empty() && listed.back().malformed) listed.pop_back();
  list.InsertAll(std::move(listed));
  return listed_ok;
}

bool ReadSmsList(PhoneLink& link, SmsList& list) {
  list.Clear();
  const Reply storages = link.Query(kSmsStoragesQuery);
  bool all_read = storages.ok();
  const std::string storages_line(storages.line);
  for (SmsStorage storage : SmsStoragesToList(storages_line)) {
    if (!ListSmsStorage(link, storage, list)) all_read = false;
  }
  JoinSmsParts(list);
  return all_read;
}

bool DeleteSms(PhoneLink& link, const SmsMessage& message) {
  bool selected = false;
  SmsStorage current = SmsStorage::kSm;
  for (const SmsPartLocation& target : SmsDeletionTargets(message)) {
    if (!selected || target.storage != current) {
      if (!SelectSmsStorage(link, target.storage)) return false;
      selected = true;
      current = target.storage;
    }
    if (!link.Query(SmsDeleteCommand(target.index)).ok()) return false;
  }
  return true;
}

}  // namespace tavoli

// Reading and deleting the messages the phone stores, through the AT engine.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/sms/sms_list.h"
#include "services/sms/sms_message.h"

namespace tavoli {

class PhoneLink;

// Builds `list` anew from both storages of the phone (ME, then SM, as AT+CPMS=? names them)
// and joins the parts of long messages. Returns false when a storage could not be selected
// or its listing failed; what was read stays in the list. Without a phone the list is empty.
bool ReadSmsList(PhoneLink& link, SmsList& list);

// One message of a storage's listing: its "<index>,<stat>,<alpha>,<length>" line and the
// PDU line after it, whole (`pdu` points into the link's reply).
struct ListedSms {
  int index = 0;
  int status = 0;
  int length = 0;  // TPDU octets, as listed
  std::string_view pdu;
};

// Sends the listing of the selected storage and hands each listed message to `each`, in
// order, until a line without a length (the final OK), a listing line without its PDU line,
// or `each` returning false. Returns whether the listing ended in OK.
bool ListSelectedSms(PhoneLink& link, const std::function<bool(const ListedSms&)>& each);

// Lists one storage into `list`: AT+CPMS=<storage>, then the listing. A storage the phone
// refuses to select is not listed at all, so that no message is filed under the other
// storage. Each "<index>,<stat>,<alpha>,<length>" line is followed by its PDU line; a line
// without a length (the final OK) ends the listing. Returns false when the storage was
// refused or the listing did not end in OK, keeping the messages read before.
bool ListSmsStorage(PhoneLink& link, SmsStorage storage, SmsList& list);

// AT+CPMS=SM or AT+CPMS=ME; true when the phone said OK.
bool SelectSmsStorage(PhoneLink& link, SmsStorage storage);

// Deletes a message from the phone, every part of a long message in its own storage, the
// message's own place first. Stops at the first refusal: true only when the phone said OK to
// every part, and only then may the message leave the list.
bool DeleteSms(PhoneLink& link, const SmsMessage& message);

inline constexpr std::string_view kSmsStoragesQuery = "AT+CPMS=?";

// The storages to list, in the order they are listed, from the first line of AT+CPMS=?'s
// reply (prefix off): ME when the line names it, then SM when it names it.
// "(\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")" gives ME, SM; "(\"SM\"),..." gives SM.
std::vector<SmsStorage> SmsStoragesToList(std::string_view storages_line);

// "AT+CPMS=SM" / "AT+CPMS=ME": the name goes without quotes, as the phone takes it.
std::string SmsSelectStorageCommand(SmsStorage storage);

// The listing of every message: the maker's "AT^SMGL=4", which leaves unread messages
// unread, when the phone has the maker's commands, else "AT+CMGL=4".
std::string_view SmsListCommand(bool extended_commands);

// "AT+CMGD=3".
std::string SmsDeleteCommand(int index);

}  // namespace tavoli

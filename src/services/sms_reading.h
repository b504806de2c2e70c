// Reading and deleting the messages the phone stores: the command texts and the choices
// that do not need the phone, for the roads that drive it through the AT engine.
//
// The roads: "AT+CPMS=?" -> SmsStoragesToList; for each storage "AT+CPMS=SM" (stop when it is
// refused, so that nothing is filed under the wrong storage), then the listing; each
// "+CMGL: <index>,<stat>,,<length>" line is followed by the PDU line, which goes to
// DecodeSmsPdu with <length> * 2; a storage's messages go into the list with one InsertAll;
// after both storages JoinSmsParts. Deleting takes SmsDeletionTargets, selects each target's
// storage when it changes, and sends SmsDeleteCommand; a message leaves the list only when
// the phone said OK to every part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/sms_message.h"

namespace tavoli {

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

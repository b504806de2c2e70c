// The phonebook storages' AT commands, one position at a time: selecting a storage
// (AT+CPBS), asking its counts and which storages there are, reading (AT+CPBR), writing and
// deleting (AT+CPBW) an entry. Each goes through Query, so each answer is the first reply
// line without its prefix.
//
//   SelectStorage(link, state, kStorageSM);          // AT+CPBS="SM"
//   StorageStatus status = QueryStorage(link);       // AT+CPBS?  -> SM, 3 used of 250
//   std::optional<PhoneBookEntry> e = ReadEntry(link, 7, kStorageSM);   // AT+CPBR=7
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/reply.h"
#include "services/binary_objects.h"
#include "services/phonebook/phonebook_entry.h"
#include "services/storage_state.h"
#include "services/storage_table.h"

namespace tavoli {

class PhoneLink;

// What AT+CPBS? tells: the storage now selected, with its used and total positions.
struct StorageStatus {
  int storage = -1;  // -1: the answer named none of the nine codes
  std::uint16_t used = 0;
  std::uint16_t total = 0;
};

// Selects `storage` with AT+CPBS="<code>"; true when the answer holds "OK", and then its
// code becomes the state's current storage code. A storage outside 0-8 sends nothing.
// `boxes` as for the link's commands: kQuiet leaves a refusal to the caller.
bool SelectStorage(PhoneLink& link, PhoneBookState& state, int storage, Boxes boxes = Boxes::kShow);

// Reads an answer to AT+CPBS? into `status`: the first of the nine codes, in table order,
// that occurs in it, and the numbers after the first field. An answer that names no code
// leaves `status` as it was. "\"SM\",3,250" gives SM, 3, 250.
void ParseStorageStatus(std::string_view answer, StorageStatus& status);
// Asks AT+CPBS? and returns the answer read by ParseStorageStatus; storage -1 when the
// answer names none, and when the phone refused or did not answer (an error text such as
// "+CME ERROR: SIM busy" holds the code ME, but tells nothing of that storage).
StorageStatus QueryStorage(PhoneLink& link);

// Asks AT+CPBS=? and sets the state's supported storages to every code the answer names
// (none when the phone refused); then asks which binary objects the phone keeps, and adds
// AD (the contacts) when it keeps vCards. Returns the set.
StorageSet QuerySupportedStorages(PhoneLink& link, PhoneBookState& state, BinaryObjectCaps& caps);

// Reads one answer line of AT+CPBR into an entry of `storage`: index, number, type, name
// (its GSM characters and \XX escapes decoded). No entry for an empty line or an empty
// number (an empty position answers only OK). Trailing blanks of the name go; a name then
// ending in "!" is a VIP, without the "!". The entry is not changed-marked.
// "7,\"0905111222\",129,\"M{siar!\"" gives index 7, 0905111222, 129, "Mäsiar", VIP.
std::optional<PhoneBookEntry> ParseEntryLine(std::string_view line, int storage);
// Reads position `index` of the selected storage (AT+CPBR=<index>), with the outcome of the
// read: an empty position is answered (kOk), a refused one is not.
Answer<std::optional<PhoneBookEntry>> ReadEntry(PhoneLink& link, int index, int storage);

// Returns the AT+CPBW line that writes `entry`: its index, the number and the name (in the
// GSM alphabet, "!" after it for a VIP) in double quotes, the type left to the phone:
// AT+CPBW=7,"0905111222",,"M{siar!". Quotes, backslashes and control characters inside go
// as \XX escapes, so no outside text can end the string or start a command. nullopt when
// the line would be longer than the engine sends.
std::optional<std::string> WriteEntryCommand(const PhoneBookEntry& entry);
// Writes `entry` at its index of the selected storage, without the engine's box; true when the
// answer holds "OK". A refusal shows "Nie je možné zapísať položku: <name>/<index>".
bool WriteEntry(PhoneLink& link, const PhoneBookEntry& entry);
// What the selected storage takes, as AT+CPBW=? says it: "+CPBW: (1-250),20,(129,145),14"
// is indexes 1-250, numbers of up to 20 digits, names of up to 14 characters.
struct PhonebookWriteLimits {
  int lowest_index = 0;
  int highest_index = 0;
  int number_length = 0;
  int name_length = 0;
};
// Returns the limits of an AT+CPBW=? answer line, its prefix already off
// ("(1-250),20,(129,145),14"); nullopt for a line that does not give all four.
std::optional<PhonebookWriteLimits> ParseWriteLimits(std::string_view line);
// Asks the selected storage's limits; nullopt when the phone does not say (a refusal is
// reported by the engine, as any other, unless `boxes` is kQuiet).
std::optional<PhonebookWriteLimits> QueryWriteLimits(PhoneLink& link, Boxes boxes = Boxes::kShow);
// How many characters of a name the phone counts for `entry`: the name and the VIP mark.
std::size_t WrittenNameLength(const PhoneBookEntry& entry);

// Empties position `index` of the selected storage (AT+CPBW=<index>); true when the answer
// holds "OK". A refusal is reported by the engine.
bool DeleteEntry(PhoneLink& link, int index);

}  // namespace tavoli

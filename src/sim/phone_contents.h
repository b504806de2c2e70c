// What the default phone holds in its phonebooks and its object store, the checks a scenario
// file's phonebooks and objects must pass, and the look-ups the commands share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/scenario.h"

namespace phonesim {

// The storages of the default phone, in the order AT+CPBS=? lists them: FD, SM (250
// positions, filled at 1, 7 and 9, with a VIP and a name with GSM code 0x7B), ON, ME, and the
// calls lists DC, LD, MC, RC.
std::vector<PhonebookStorage> DefaultPhonebooks();
// The default object store: logos, melodies, organiser entries and cards; of every kind at
// least one object takes more than one 176-byte segment.
ObjectStore DefaultObjects();

// An empty string when the phonebooks can be served; else what is wrong, with its key path.
std::string ValidatePhonebooks(const std::vector<PhonebookStorage>& storages);
std::string ValidateObjects(const ObjectStore& objects);

// Look-ups: nullptr when there is none. Codes and kinds compare without regard to case.
PhonebookStorage* FindStorage(PhoneData& data, std::string_view code);
PhonebookEntry* FindEntry(PhonebookStorage& storage, int index);
const ObjectKind* FindObjectKind(const ObjectStore& objects, std::string_view kind);
BinaryObject* FindObject(ObjectStore& objects, std::string_view kind, int index);

}  // namespace phonesim

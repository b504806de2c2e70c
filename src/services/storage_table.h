// The phone's phonebook storages, by the storage index every entry and table stores.
//
// The index is the program's own numbering (0 FD ... 8 RC); the two-letter code is what the
// phone names the storage in AT+CPBS, and the local list file writes it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

inline constexpr int kStorageCount = 9;

inline constexpr int kStorageFD = 0;  // fixed dialling numbers on the SIM
inline constexpr int kStorageSM = 1;  // the SIM's address book
inline constexpr int kStorageME = 2;  // the phone's address book
inline constexpr int kStorageAD = 3;  // the contacts, exchanged as vCards, not AT entries
inline constexpr int kStorageON = 4;  // own numbers
inline constexpr int kStorageDC = 5;  // dialled calls kept by the phone
inline constexpr int kStorageLD = 6;  // dialled calls kept on the SIM
inline constexpr int kStorageMC = 7;  // missed calls
inline constexpr int kStorageRC = 8;  // received calls

// A set of storages: bit i stands for storage i (the form of SupportedStorages).
using StorageSet = std::uint16_t;

constexpr StorageSet StorageBit(int storage) {
  return storage >= 0 && storage < kStorageCount ? static_cast<StorageSet>(1u << storage) : 0;
}

// The storages of the phone list and of the calls list.
inline constexpr StorageSet kPhoneListStorages = StorageBit(kStorageFD) | StorageBit(kStorageSM) |
                                                 StorageBit(kStorageME) | StorageBit(kStorageON) |
                                                 StorageBit(kStorageAD);
inline constexpr StorageSet kCallsListStorages = StorageBit(kStorageMC) | StorageBit(kStorageRC) |
                                                 StorageBit(kStorageDC) | StorageBit(kStorageLD);

// Returns the two-letter code of storage 0-8, empty otherwise. StorageCode(3) is "AD".
std::string_view StorageCode(int storage);

// Returns the storage whose code is exactly `code`, or -1. StorageFromCode("SM") is 1;
// StorageFromCode("sm") is -1 (callers fold the case themselves where a file allows it).
int StorageFromCode(std::string_view code);

// Returns where a storage stands when a list is sorted: ON 1, FD 2, ME 3, SM 4, MC 5, RC 6,
// DC 7, LD 8, AD 9. A number outside 0-8 ranks 10, after every real storage.
int StorageRank(int storage);

// Returns the name of the bitmap the list views draw for an entry of storage 0-8: "tbDir"
// and the code ("tbDirSM"); empty otherwise. A VIP entry gets kVipIcon besides.
std::string StorageIcon(int storage);
inline constexpr std::string_view kVipIcon = "tbVIP";

// Returns the first of the nine codes, in table order, that occurs anywhere in `text`, or -1.
// The phone's answer to AT+CPBS? names the current storage this way: "\"SM\",3,250" gives 1.
int FirstStorageCodeIn(std::string_view text);

// Returns the set of storages whose code occurs anywhere in `text`: the answer to AT+CPBS=?.
StorageSet StorageCodesIn(std::string_view text);

}  // namespace tavoli

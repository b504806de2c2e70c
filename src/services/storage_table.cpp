#include "services/storage_table.h"

#include <array>

namespace tavoli {
namespace {

constexpr std::array<std::string_view, kStorageCount> kCodes = {"FD", "SM", "ME", "AD", "ON",
                                                                "DC", "LD", "MC", "RC"};
constexpr std::array<int, kStorageCount> kRanks = {2, 4, 3, 9, 1, 7, 8, 5, 6};
constexpr int kRankOfUnknownStorage = 10;

}  // namespace

std::string_view StorageCode(int storage) {
  if (storage < 0 || storage >= kStorageCount) return {};
  return kCodes[static_cast<std::size_t>(storage)];
}

int StorageFromCode(std::string_view code) {
  for (int i = 0; i < kStorageCount; ++i) {
    if (kCodes[static_cast<std::size_t>(i)] == code) return i;
  }
  return -1;
}

int StorageRank(int storage) {
  if (storage < 0 || storage >= kStorageCount) return kRankOfUnknownStorage;
  return kRanks[static_cast<std::size_t>(storage)];
}

std::string StorageIcon(int storage) {
  const std::string_view code = StorageCode(storage);
  return code.empty() ? std::string() : "tbDir" + std::string(code);
}

int FirstStorageCodeIn(std::string_view text) {
  for (int i = 0; i < kStorageCount; ++i) {
    if (text.find(kCodes[static_cast<std::size_t>(i)]) != std::string_view::npos) return i;
  }
  return -1;
}

StorageSet StorageCodesIn(std::string_view text) {
  StorageSet set = 0;
  for (int i = 0; i < kStorageCount; ++i) {
    if (text.find(kCodes[static_cast<std::size_t>(i)]) != std::string_view::npos) {
      set |= StorageBit(i);
    }
  }
  return set;
}

}  // namespace tavoli

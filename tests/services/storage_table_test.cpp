#include "services/storage_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "texts/cp1250.h"
#include "texts/name_tables.h"

namespace tavoli {
namespace {

TEST(StorageTable, CodesRanksAndNames) {
  struct Row {
    int storage;
    std::string_view code;
    int rank;
    std::string_view name;
  };
  const Row rows[] = {
      {kStorageFD, "FD", 2, "SIM pevné čísla"_cp},
      {kStorageSM, "SM", 4, "SIM adresár"_cp},
      {kStorageME, "ME", 3, "MT adresár"_cp},
      {kStorageAD, "AD", 9, "Kontakty"_cp},
      {kStorageON, "ON", 1, "SIM/MT vlastné čísla"_cp},
      {kStorageDC, "DC", 7, "MT volané čísla"_cp},
      {kStorageLD, "LD", 8, "SIM volané čísla"_cp},
      {kStorageMC, "MC", 5, "MT zmeškané volania"_cp},
      {kStorageRC, "RC", 6, "MT prijaté volania"_cp},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(StorageCode(r.storage), r.code) << "row: " << r.code;
    EXPECT_EQ(StorageFromCode(r.code), r.storage) << "row: " << r.code;
    EXPECT_EQ(StorageRank(r.storage), r.rank) << "row: " << r.code;
    EXPECT_EQ(StorageName(r.storage), r.name) << "row: " << r.code;
    EXPECT_EQ(StorageIcon(r.storage), "tbDir" + std::string(r.code)) << "row: " << r.code;
  }
  EXPECT_EQ(StorageIcon(9), "");
  EXPECT_EQ(StorageCode(9), "");
  EXPECT_EQ(StorageCode(-1), "");
  EXPECT_EQ(StorageFromCode("sm"), -1);
  EXPECT_EQ(StorageFromCode("S"), -1);
  EXPECT_GT(StorageRank(9), StorageRank(kStorageAD));
}

TEST(StorageTable, CodesFoundInPhoneAnswers) {
  EXPECT_EQ(FirstStorageCodeIn("\"SM\",3,250"), kStorageSM);
  // Table order decides, not the place in the text.
  EXPECT_EQ(FirstStorageCodeIn("\"ME\",1,100 FD"), kStorageFD);
  EXPECT_EQ(FirstStorageCodeIn("ERROR"), -1);
  EXPECT_EQ(StorageCodesIn("(\"FD\",\"SM\",\"ON\",\"ME\",\"LD\",\"MC\",\"RC\")"),
            StorageBit(kStorageFD) | StorageBit(kStorageSM) | StorageBit(kStorageON) |
                StorageBit(kStorageME) | StorageBit(kStorageLD) | StorageBit(kStorageMC) |
                StorageBit(kStorageRC));
  EXPECT_EQ(StorageCodesIn(""), 0);
}

}  // namespace
}  // namespace tavoli

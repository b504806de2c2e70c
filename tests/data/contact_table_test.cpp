#include "data/contacts/contact_table.h"

#include <gtest/gtest.h>

#include <set>

#include "data/dbf_table.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(ContactTableCodePage, EveryHighByteComesBackBothWays) {
  std::set<int> stored_bytes;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const unsigned char stored = ContactTableByte(byte);
    EXPECT_GE(stored, 0x80) << "byte " << b;
    stored_bytes.insert(stored);
    EXPECT_EQ(Cp1250FromContactTable(stored), byte) << "cp1250 -> table -> cp1250, byte " << b;
    EXPECT_EQ(ContactTableByte(Cp1250FromContactTable(byte)), byte)
        << "table -> cp1250 -> table, byte " << b;
  }
  EXPECT_EQ(stored_bytes.size(), 128u) << "two cp1250 bytes share a stored byte";
}

TEST(ContactTableCodePage, LowBytesAreStoredAsTheyAre) {
  for (int b = 0; b < 0x80; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(ContactTableByte(byte), byte) << "byte " << b;
    EXPECT_EQ(Cp1250FromContactTable(byte), byte) << "byte " << b;
  }
}

// The table keeps Czech and Slovak letters where code page 852 has them (bytes taken from
// Python's cp852 codec), so DOS-era tools read the names.
TEST(ContactTableCodePage, CzechAndSlovakLettersSitAtTheirCodePage852Places) {
  const struct {
    std::string_view letter;
    unsigned char cp852;
  } kLetters[] = {
      {"á"_cp, 0xA0}, {"ä"_cp, 0x84}, {"č"_cp, 0x9F}, {"ď"_cp, 0xD4}, {"é"_cp, 0x82},
      {"ě"_cp, 0xD8}, {"í"_cp, 0xA1}, {"ĺ"_cp, 0x92}, {"ľ"_cp, 0x96}, {"ň"_cp, 0xE5},
      {"ó"_cp, 0xA2}, {"ô"_cp, 0x93}, {"ŕ"_cp, 0xEA}, {"ř"_cp, 0xFD}, {"š"_cp, 0xE7},
      {"ť"_cp, 0x9C}, {"ú"_cp, 0xA3}, {"ů"_cp, 0x85}, {"ý"_cp, 0xEC}, {"ž"_cp, 0xA7},
      {"Á"_cp, 0xB5}, {"Ä"_cp, 0x8E}, {"Č"_cp, 0xAC}, {"Ď"_cp, 0xD2}, {"É"_cp, 0x90},
      {"Ě"_cp, 0xB7}, {"Í"_cp, 0xD6}, {"Ĺ"_cp, 0x91}, {"Ľ"_cp, 0x95}, {"Ň"_cp, 0xD5},
      {"Ó"_cp, 0xE0}, {"Ô"_cp, 0xE2}, {"Ŕ"_cp, 0xE8}, {"Ř"_cp, 0xFC}, {"Š"_cp, 0xE6},
      {"Ť"_cp, 0x9B}, {"Ú"_cp, 0xE9}, {"Ů"_cp, 0xDE}, {"Ý"_cp, 0xED}, {"Ž"_cp, 0xA6},
  };
  for (const auto& l : kLetters) {
    EXPECT_EQ(ContactTableByte(static_cast<unsigned char>(l.letter[0])), l.cp852)
        << "row: " << Cp1250ToUtf8(l.letter);
  }
  EXPECT_EQ(ToContactTableBytes("Nováková č"_cp), "Nov\xA0kov\xA0 \x9F");
  EXPECT_EQ(FromContactTableBytes("Nov\xA0kov\xA0 \x9F"), "Nováková č"_cp);
}

TEST(ContactTableFile, IsCreatedWithTheFourteenFieldsInOrder) {
  testing::TempDir dir;
  const std::string path = dir.File("KONTAKTY.DBF");
  ASSERT_TRUE(CreateContactTable(path));
  DbfTable table;
  table.Open(path, DbfMode::ReadOnly);
  ASSERT_EQ(table.LastError(), 0);
  EXPECT_EQ(table.RecordCount(), 0);
  ASSERT_EQ(table.FieldCount(), kContactFieldCount);
  const struct {
    const char* name;
    char type;
    int length;
  } kExpected[] = {
      {"INDEX", 'N', 8},      {"REV", 'C', 15},     {"DISP", 'C', 64},     {"NAME", 'C', 64},
      {"ADDRESS", 'C', 128},  {"COMPANY", 'C', 64}, {"TEL_HOME", 'C', 32}, {"TEL_WORK", 'C', 32},
      {"TEL_CEL", 'C', 32},   {"TEL_FAX", 'C', 32}, {"EMAIL", 'C', 64},    {"URL", 'C', 64},
      {"CATEGORIE", 'C', 16}, {"BDAY", 'C', 8},
  };
  for (int n = 1; n <= kContactFieldCount; ++n) {
    const DbfField* field = table.Field(n);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, kExpected[n - 1].name) << "field " << n;
    EXPECT_EQ(field->type, kExpected[n - 1].type) << "field " << n;
    EXPECT_EQ(field->length, kExpected[n - 1].length) << "field " << n;
    EXPECT_EQ(field->decimals, 0) << "field " << n;
  }
  EXPECT_EQ(table.RecordLength(), 624);
}

}  // namespace
}  // namespace tavoli

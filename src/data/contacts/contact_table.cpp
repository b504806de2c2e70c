/*
 * Creates the empty contacts table and converts texts between cp1250 and the bytes stored in it.
 * Both directions index a 128-entry array by the byte less 0x80; the reverse array is computed
 * from the forward one, so only kToTable is edited by hand.
 */
#include "data/contacts/contact_table.h"

#include "data/dbf_builder.h"

namespace tavoli {
namespace {

// The stored byte of each cp1250 byte from 0x80 up (row = high nibble, column = low nibble).
// Czech and Slovak letters sit at their code page 852 places; the rest fills the remaining
// places so that the table is a permutation and every byte comes back.
constexpr std::array<unsigned char, 128> kToTable = {
    0xDB, 0xDC, 0xE1, 0x87, 0x8C, 0xBC, 0xC5, 0xC9, 0xC7, 0x8B, 0xE6, 0xC6, 0xB8, 0x9B, 0xA6, 0xDF,
    0xC8, 0xCB, 0xF8, 0xCC, 0xCD, 0xCA, 0xC4, 0xAD, 0xCE, 0xB0, 0xE7, 0xBE, 0xB9, 0x9C, 0xA7, 0xB1,
    0xD3, 0xF3, 0xF1, 0xFE, 0xCF, 0x88, 0xA4, 0xF5, 0xAB, 0xE4, 0xBA, 0xAE, 0xE3, 0xEB, 0xF0, 0xB2,
    0xF9, 0xBD, 0xEE, 0xFF, 0xEF, 0xDD, 0xD7, 0xF4, 0xDA, 0xD0, 0xBB, 0xAF, 0x95, 0xC0, 0x96, 0xB6,
    0xE8, 0xB5, 0xFA, 0x8A, 0x8E, 0x91, 0x8D, 0x80, 0xAC, 0x90, 0xAA, 0xF2, 0xB7, 0xD6, 0xC3, 0xD2,
    0xC2, 0xA5, 0xD5, 0xE0, 0xE2, 0x89, 0x99, 0xBF, 0xFC, 0xDE, 0xE9, 0xD9, 0x9A, 0xED, 0xB3, 0xD1,
    0xEA, 0xA0, 0xF7, 0x8F, 0x84, 0x92, 0x97, 0xA8, 0x9F, 0x82, 0xB4, 0x86, 0xD8, 0xA1, 0x9D, 0xD4,
    0xC1, 0xA9, 0xE5, 0xA2, 0x93, 0x98, 0x94, 0xF6, 0xFD, 0x85, 0xA3, 0x83, 0x81, 0xEC, 0x9E, 0xFB,
};

// Swaps position and value: entry 0x68 of kToTable holds 0x9F, so inverse[0x1F] becomes 0xE8. A
// value below 0x80 or one that occurs twice reaches the throw, which a constant evaluation cannot
// execute, so a bad table stops the build.
constexpr std::array<unsigned char, 128> InvertTable() {
  std::array<unsigned char, 128> inverse{};
  std::array<bool, 128> seen{};
  for (int i = 0; i < 128; ++i) {
    const int stored = kToTable[i];
    // The range test has to come first, as it keeps the subscript of seen from going negative.
    if (stored < 0x80 || seen[stored - 0x80])
      throw "the byte table must be a permutation of 128-255";
    seen[stored - 0x80] = true;
    inverse[stored - 0x80] = static_cast<unsigned char>(0x80 + i);
  }
  return inverse;
}

// Being constexpr, this forces InvertTable to run at compile time.
constexpr std::array<unsigned char, 128> kFromTable = InvertTable();

}  // namespace

bool CreateContactTable(const std::string& path, const DbfToday& today) {
  DbfBuilder builder(today);
  builder.Create(path);
  for (const auto& field : kContactFields) {
    // An error from Create or from the previous AddField stops the loop before another field is
    // added; the check after the loop covers the last field.
    if (builder.LastError() != 0) return false;
    builder.AddField(field.name, field.type, field.length, 0);
  }
  if (builder.LastError() != 0) return false;
  builder.Finish();
  // Finish can fail too, so its error decides the result.
  return builder.LastError() == 0;
}

// Bytes below 0x80 pass unchanged, so digits and the ";" between name and address components look
// the same in the table.
unsigned char ContactTableByte(unsigned char cp1250) {
  return cp1250 < 0x80 ? cp1250 : kToTable[cp1250 - 0x80];
}

unsigned char Cp1250FromContactTable(unsigned char stored) {
  return stored < 0x80 ? stored : kFromTable[stored - 0x80];
}

// One byte becomes one byte, so the length of the cp1250 text is also the length it takes in its
// field.
std::string ToContactTableBytes(std::string_view cp1250) {
  std::string out(cp1250);
  for (char& c : out) c = static_cast<char>(ContactTableByte(static_cast<unsigned char>(c)));
  return out;
}

std::string FromContactTableBytes(std::string_view stored) {
  std::string out(stored);
  for (char& c : out) c = static_cast<char>(Cp1250FromContactTable(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace tavoli

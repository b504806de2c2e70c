// The contacts table: a dBASE III file of our own beside the local phone list, one record per
// contact, and the byte table its texts are stored through.
//
// The table stores letters from 128 up at their code page 852 places (the DOS code page of
// Czech and Slovak), so tools of that world read the names; inside the program every text is
// cp1250, and the conversion happens only here, when a field is written or read.
//
//   CreateContactTable("/home/jana/.local/share/tavoli/TAVOLI.DBF");
//   ToContactTableBytes("č"_cp)   // "\x9F"
//   FromContactTableBytes("\x9F") // "č" in cp1250 (0xE8)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/dbf_format.h"

namespace tavoli {

// The fields of the contacts table by their number in the record (1-14).
enum ContactField : int {
  kContactIndex = 1,      // "INDEX": the contact's index in decimal; blank once deleted
  kContactRevision = 2,   // "REV": yyyymmddThhmmss of our last change, else the card's REV
  kContactDisplay = 3,    // "DISP": display name
  kContactName = 4,       // "NAME": last name ";" first name
  kContactAddress = 5,    // "ADDRESS": ";;" street ";" city ";;" postal code ";" country
  kContactCompany = 6,    // "COMPANY"
  kContactTelHome = 7,    // "TEL_HOME"
  kContactTelWork = 8,    // "TEL_WORK"
  kContactTelCell = 9,    // "TEL_CEL": mobile
  kContactTelFax = 10,    // "TEL_FAX"
  kContactEmail = 11,     // "EMAIL"
  kContactUrl = 12,       // "URL"
  kContactCategory = 13,  // "CATEGORIE": "VIP" marks a VIP contact
  kContactBirthday = 14,  // "BDAY": as the card gives it, 00000000 for a card without one
};
inline constexpr int kContactFieldCount = 14;

struct ContactFieldDefinition {
  std::string_view name;
  DbfFieldType type;
  int length;
};

// The fields in record order, as a new table gets them.
inline constexpr std::array<ContactFieldDefinition, kContactFieldCount> kContactFields = {{
    {"INDEX", DbfFieldType::Numeric, 8},
    {"REV", DbfFieldType::Character, 15},
    {"DISP", DbfFieldType::Character, 64},
    {"NAME", DbfFieldType::Character, 64},
    {"ADDRESS", DbfFieldType::Character, 128},
    {"COMPANY", DbfFieldType::Character, 64},
    {"TEL_HOME", DbfFieldType::Character, 32},
    {"TEL_WORK", DbfFieldType::Character, 32},
    {"TEL_CEL", DbfFieldType::Character, 32},
    {"TEL_FAX", DbfFieldType::Character, 32},
    {"EMAIL", DbfFieldType::Character, 64},
    {"URL", DbfFieldType::Character, 64},
    {"CATEGORIE", DbfFieldType::Character, 16},
    {"BDAY", DbfFieldType::Character, 8},
}};

// Returns true when a new, empty contacts table now stands at `path`. The old file is
// replaced only once the new one is complete, so a failure leaves it as it was.
bool CreateContactTable(const std::string& path, const DbfToday& today = LocalToday);

// Returns the stored byte of a cp1250 byte: bytes below 128 stay, the others go through the
// table's byte table. ContactTableByte(0xE8) ("č") is 0x9F.
unsigned char ContactTableByte(unsigned char cp1250);
// Returns the cp1250 byte of a stored byte: the exact inverse of ContactTableByte.
unsigned char Cp1250FromContactTable(unsigned char stored);

// The same for whole texts.
std::string ToContactTableBytes(std::string_view cp1250);
std::string FromContactTableBytes(std::string_view stored);

}  // namespace tavoli

// One contact in memory, and the ";" components its name and address are made of.
//
// The name and the address keep the layout of the vCard N and ADR values, so a card's value
// goes into the table as it is: NAME is last name ";" first name, ADDRESS is
// ";;" street ";" city ";;" postal code ";" country (components 1, 2 and 5 stay empty).
//
//   MakeContactName("Nováková", "Jana")                 // "Nováková;Jana"
//   MakeContactAddress("Hlavná 1", "Nitra", "94901", "Slovensko")
//                                                      // ";;Hlavná 1;Nitra;;94901;Slovensko"
//   ContactComponent(";;Hlavná 1;Nitra;;94901;Slovensko", kAddressCity)   // "Nitra"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

// The longest revision text a contact keeps.
inline constexpr std::size_t kContactRevisionMax = 20;

// The birthday of a card that gives none.
inline constexpr std::string_view kNoBirthday = "00000000";

// Components of NAME and ADDRESS, numbered from 1.
inline constexpr int kNameLast = 1;
inline constexpr int kNameFirst = 2;
inline constexpr int kAddressStreet = 3;
inline constexpr int kAddressCity = 4;
inline constexpr int kAddressPostalCode = 6;
inline constexpr int kAddressCountry = 7;

// Every text is cp1250; an empty text is an absent field.
struct ContactRecord {
  std::string revision;  // at most kContactRevisionMax bytes
  std::string category;  // "VIP" marks a VIP contact
  std::string display_name;
  std::string name;     // last ";" first
  std::string address;  // ";;" street ";" city ";;" postal code ";" country
  std::string company;
  std::string tel_home;
  std::string tel_work;
  std::string tel_cell;  // mobile
  std::string tel_fax;
  std::string email;
  std::string birthday;
  std::string url;
  std::int16_t index = 0;
  std::int32_t record_number = -1;  // in the contacts table; -1 while it has none
  std::uint8_t flags = 0;

  friend bool operator==(const ContactRecord&, const ContactRecord&) = default;
};

// Returns the text of table field 2-14 of a contact (revision, display name, … birthday),
// or nullptr for any other field number; the field numbers are those of contact_table.h.
std::string* ContactFieldText(ContactRecord& contact, int field);
const std::string* ContactFieldText(const ContactRecord& contact, int field);

// Returns `text` without the blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// Returns component n (from 1) of a ";"-separated value, empty when the value has fewer.
std::string_view ContactComponent(std::string_view value, int n);

// Returns the NAME value of a last and a first name, or empty when both are empty.
std::string MakeContactName(std::string_view last, std::string_view first);
// Returns the ADDRESS value of its four parts, or empty when all of them are empty.
std::string MakeContactAddress(std::string_view street, std::string_view city,
                               std::string_view postal_code, std::string_view country);

}  // namespace tavoli

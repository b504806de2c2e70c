/*
 * Maps table field numbers to the text members of a contact, and trims, splits and joins the texts
 * those fields hold. ContactComponent takes apart what the two Make functions put together, both
 * sides counting positions by semicolons. The views returned point into the caller's text, which
 * must outlive them.
 */
#include "data/contacts/contact_record.h"

#include <utility>

#include "data/contacts/contact_table.h"

namespace tavoli {

const std::string* ContactFieldText(const ContactRecord& contact, int field) {
  switch (field) {
    case kContactRevision:
      return &contact.revision;
    case kContactDisplay:
      return &contact.display_name;
    case kContactName:
      return &contact.name;
    case kContactAddress:
      return &contact.address;
    case kContactCompany:
      return &contact.company;
    case kContactTelHome:
      return &contact.tel_home;
    case kContactTelWork:
      return &contact.tel_work;
    case kContactTelCell:
      return &contact.tel_cell;
    case kContactTelFax:
      return &contact.tel_fax;
    case kContactEmail:
      return &contact.email;
    case kContactUrl:
      return &contact.url;
    case kContactCategory:
      return &contact.category;
    case kContactBirthday:
      return &contact.birthday;
    // kContactIndex ends here as well, because the index is kept as a number and has no text to
    // point to.
    default:
      return nullptr;
  }
}

std::string* ContactFieldText(ContactRecord& contact, int field) {
  // as_const selects the const overload, without which this would call itself forever; the cast is
  // allowed because the contact came in non-const.
  return const_cast<std::string*>(ContactFieldText(std::as_const(contact), field));
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string_view ContactComponent(std::string_view value, int n) {
  if (n < 1) return {};
  for (int i = 1; i < n; ++i) {
    const auto semicolon = value.find(';');
    // Too few semicolons: "Nováková" has no component 2, so the result is empty.
    if (semicolon == std::string_view::npos) return {};
    value.remove_prefix(semicolon + 1);
  }
  // For the last component find gives npos, and substr then takes the whole rest.
  return value.substr(0, value.find(';'));
}

std::string MakeContactName(std::string_view last, std::string_view first) {
  // With only one part the semicolon stays, so a lone first name gives ";Jana" and remains
  // component 2.
  if (last.empty() && first.empty()) return {};
  std::string name(last);
  name += ';';
  name += first;
  return name;
}

std::string MakeContactAddress(std::string_view street, std::string_view city,
                               std::string_view postal_code, std::string_view country) {
  // Empty parts keep their semicolons, so a city alone gives ";;;Nitra;;;" and is still component
  // 4.
  if (street.empty() && city.empty() && postal_code.empty() && country.empty()) return {};
  std::string address = ";;";
  address += street;
  address += ';';
  address += city;
  address += ";;";
  address += postal_code;
  address += ';';
  address += country;
  return address;
}

}  // namespace tavoli

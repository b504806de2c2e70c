// The contact dialog's side of the contacts table: the values it starts with and the record
// it stores when the user confirms.
//
//   ContactEditValues values = LoadContactEdit(contacts, record, row.name, row.number);
//   … the user edits them …
//   SaveContactEdit(contacts, record, row.index, values, RevisionNow());
//
// Whatever the user confirmed is stored, empty fields included: a number or a name cleared
// in the dialog is cleared in the table too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/contacts/contact_list.h"

namespace tavoli {

// The fields of the contact dialog, cp1250.
struct ContactEditValues {
  std::string display_name;
  std::string last_name;
  std::string first_name;
  std::string street;
  std::string city;
  std::string postal_code;
  std::string country;
  std::string company;
  std::string tel_home;
  std::string tel_work;
  std::string tel_cell;
  std::string tel_fax;
  std::string email;
  std::string url;
  bool vip = false;

  friend bool operator==(const ContactEditValues&, const ContactEditValues&) = default;
};

// Returns whether the dialog shows a category as VIP: upper-cased, it holds "VIP" ("vip",
// "VIP;Friends"). The phonebook row of a contact asks for exactly "VIP".
bool CategoryMarksVip(std::string_view category);

// Returns the dialog's values for a table record (0 or less: none), each field whole.
// Without a record the display name and the last name start as the row's name and the
// mobile number as the row's number.
ContactEditValues LoadContactEdit(ContactList& list, std::int32_t record_number,
                                  std::string_view row_name, std::string_view row_number);

// Returns the local time as a revision text, yyyymmddThhmmss ("20240517T093005").
std::string RevisionNow();

// Stores the dialog's values as the contact `index` into its record (a new record when
// `record_number` is 0 or less), with `revision` as REV; BDAY stays as it was, and so do the
// address components the dialog does not show (1, 2 and 5) and the stored category
// while `values.vip` says what CategoryMarksVip said of it. Then reloads the list from the table.
// Returns false when the table could not be written.
bool SaveContactEdit(ContactList& list, std::int32_t record_number, int index,
                     const ContactEditValues& values, std::string_view revision);

}  // namespace tavoli

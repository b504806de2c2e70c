#include "data/contacts/contact_edit.h"

#include <ctime>

#include "data/contacts/contact_marks.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_table.h"

namespace tavoli {
namespace {

// The components of ADDRESS the dialog does not show (1, 2 and 5: post box, extended address,
// region) come from the stored value, so a card read from the phone keeps them.
std::string MergeAddress(std::string_view old, std::string_view street, std::string_view city,
                         std::string_view postal_code, std::string_view country) {
  const std::string_view parts[7] = {ContactComponent(old, 1),
                                     ContactComponent(old, 2),
                                     street,
                                     city,
                                     ContactComponent(old, 5),
                                     postal_code,
                                     country};
  bool any = false;
  for (std::string_view part : parts) any = any || !part.empty();
  if (!any) return {};
  std::string address;
  for (int i = 0; i < 7; ++i) {
    if (i > 0) address += ';';
    address += parts[i];
  }
  return address;
}

}  // namespace

bool CategoryMarksVip(std::string_view category) {
  std::string upper(category);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper.find("VIP") != std::string::npos;
}

ContactEditValues LoadContactEdit(ContactList& list, std::int32_t record_number,
                                  std::string_view row_name, std::string_view row_number) {
  ContactEditValues values;
  if (record_number <= 0) {
    values.display_name = row_name;
    values.last_name = row_name;
    values.tel_cell = row_number;
    return values;
  }
  const auto field = [&](int n) { return ReadContactField(list, record_number, n); };
  const std::string name = field(kContactName);
  const std::string address = field(kContactAddress);
  values.display_name = field(kContactDisplay);
  values.last_name = ContactComponent(name, kNameLast);
  values.first_name = ContactComponent(name, kNameFirst);
  values.street = ContactComponent(address, kAddressStreet);
  values.city = ContactComponent(address, kAddressCity);
  values.postal_code = ContactComponent(address, kAddressPostalCode);
  values.country = ContactComponent(address, kAddressCountry);
  values.company = field(kContactCompany);
  values.tel_home = field(kContactTelHome);
  values.tel_work = field(kContactTelWork);
  values.tel_cell = field(kContactTelCell);
  values.tel_fax = field(kContactTelFax);
  values.email = field(kContactEmail);
  values.url = field(kContactUrl);
  values.vip = CategoryMarksVip(field(kContactCategory));
  return values;
}

std::string RevisionNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return text;
}

bool SaveContactEdit(ContactList& list, std::int32_t record_number, int index,
                     const ContactEditValues& values, std::string_view revision) {
  // What the dialog does not show, or shows only as a box, stays as the table holds it.
  std::string old_address;
  std::string old_category;
  if (record_number > 0) {
    old_address = ReadContactField(list, record_number, kContactAddress);
    old_category = ReadContactField(list, record_number, kContactCategory);
  }
  DbfTable table;
  table.Open(list.table_path(), DbfMode::UpdateAppend);
  if (table.LastError() == kDbfFileMissing && CreateContactTable(list.table_path())) {
    table.Open(list.table_path(), DbfMode::UpdateAppend);
  }
  list.table_index().Invalidate();
  if (table.LastError() != 0) return false;

  const bool existing = record_number > 0 && record_number <= table.RecordCount();
  if (existing) {
    table.GoTo(record_number);
    table.ReadRecord();
    if (table.LastError() != 0) return false;
  } else {
    table.BlankRecord();
  }
  const auto set = [&](int field, std::string_view text) {
    table.SetField(field, ToContactTableBytes(TrimBlanks(text)));
  };
  set(kContactIndex, std::to_string(index));
  set(kContactRevision, revision);
  set(kContactDisplay, values.display_name);
  set(kContactName, MakeContactName(TrimBlanks(values.last_name), TrimBlanks(values.first_name)));
  set(kContactAddress, MergeAddress(existing ? old_address : std::string{},
                                    TrimBlanks(values.street), TrimBlanks(values.city),
                                    TrimBlanks(values.postal_code), TrimBlanks(values.country)));
  set(kContactCompany, values.company);
  set(kContactTelHome, values.tel_home);
  set(kContactTelWork, values.tel_work);
  set(kContactTelCell, values.tel_cell);
  set(kContactTelFax, values.tel_fax);
  set(kContactEmail, values.email);
  set(kContactUrl, values.url);
  // The stored category stays unless the user changed the VIP box: "Business" or "vip;Friends"
  // come back as they were, and only a changed box writes "VIP" or nothing.
  const bool was_vip = CategoryMarksVip(old_category);
  if (!existing || values.vip != was_vip) {
    set(kContactCategory, values.vip ? "VIP" : "");
  } else {
    set(kContactCategory, old_category);
  }
  if (existing) {
    table.GoTo(record_number);
    table.WriteRecord();
  } else {
    table.Append();
  }
  if (table.LastError() != 0) return false;
  table.Close();
  const bool written = table.LastError() == 0;
  // Changed on the PC: a read of the phone's address book must keep it.
  if (written) MarkPcChanged(list.table_path(), {index});
  LoadContacts(list);
  return written;
}

}  // namespace tavoli

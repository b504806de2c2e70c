// DL_EDITCONTACT, "Úprava kontaktu": the contact's names, company, VIP, four numbers,
// e-mail, URL and address. It fills and reads ContactEditValues; SaveContactDialog stores
// them in the contacts table and the entry.
#pragma once

#include <array>

#include "data/contacts/contact_edit.h"
#include "dialogs/item_dialog.h"

class QCheckBox;

namespace tavoli {

class ContactDialog final : public ItemDialog {
  Q_OBJECT
 public:
  // The fields in creation (and tab) order.
  enum Field {
    kDisplay,
    kFirst,
    kLast,
    kCompany,
    kMobile,
    kHome,
    kWork,
    kFax,
    kEmail,
    kUrl,
    kStreet,
    kCity,
    kPostalCode,
    kCountry,
    kFieldCount
  };

  ContactDialog(QWidget* parent, const ContactEditValues& values);

  ContactEditValues Values() const;

  QLineEdit* edit(Field field) const { return edits_[field]; }
  QCheckBox* vip_box() const { return vip_; }

 private:
  std::array<QLineEdit*, kFieldCount> edits_{};
  QCheckBox* vip_ = nullptr;
};

}  // namespace tavoli

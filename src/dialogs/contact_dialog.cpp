#include "dialogs/contact_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/qt_text.h"
#include "dialogs/item_validators.h"

namespace tavoli {
namespace {

// Typed characters: one fewer than the field's width.
constexpr int kLongChars = 64;
constexpr int kShortChars = 18;
constexpr int kNumberChars = 20;

struct FieldSpec {
  const char* label;
  int chars;
  bool phone;
};
constexpr FieldSpec kSpecs[ContactDialog::kFieldCount] = {
    {"Zobrazované meno", kLongChars, false},
    {"Krstné meno", kShortChars, false},
    {"Priezvisko", kShortChars, false},
    {"Firma", kShortChars, false},
    {"Mobil", kNumberChars, true},
    {"Telefón domov", kNumberChars, true},
    {"Telefón práca", kNumberChars, true},
    {"Fax", kNumberChars, true},
    {"E-mail", kLongChars, false},
    {"URL", kLongChars, false},
    {"Ulica", kShortChars, false},
    {"Mesto", kShortChars, false},
    {"PSČ", kShortChars, false},
    {"Krajina", kShortChars, false},
};

std::string* ValueOf(ContactEditValues& v, int field) {
  std::string* fields[ContactDialog::kFieldCount] = {
      &v.display_name, &v.first_name, &v.last_name,   &v.company, &v.tel_cell,
      &v.tel_home,     &v.tel_work,   &v.tel_fax,     &v.email,   &v.url,
      &v.street,       &v.city,       &v.postal_code, &v.country};
  return fields[field];
}

}  // namespace

ContactDialog::ContactDialog(QWidget* parent, const ContactEditValues& values)
    : ItemDialog(parent, QStringLiteral("Úprava kontaktu")) {
  // Controls in the order the user tabs through them; the VIP box follows the company.
  for (int f = 0; f < kFieldCount; ++f) {
    const int width = kSpecs[f].chars == kLongChars ? 40 : kSpecs[f].chars + 2;
    edits_[f] = AddEdit(width);
    edits_[f]->setValidator(kSpecs[f].phone ? PhoneCharsValidator(edits_[f], kSpecs[f].chars)
                                            : TextValidator(edits_[f], kSpecs[f].chars));
    if (f == kCompany) vip_ = new QCheckBox(QStringLiteral("VIP"), this);
  }
  QDialogButtonBox* buttons = AddButtons();

  // Labels by the column they stand in, so that every frame's columns line up.
  std::vector<QLabel*> first_labels;
  std::vector<QLabel*> second_labels;
  std::vector<QGridLayout*> grids;
  const auto label = [&](int f) {
    auto* text = new QLabel(QString::fromUtf8(kSpecs[f].label), this);
    const bool second = f == kLast || f == kHome || f == kFax || f == kCity || f == kCountry;
    (second ? second_labels : first_labels).push_back(text);
    return text;
  };
  const auto group = [&](const QString& title, const QString& picture) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    grids.push_back(grid);
    grid->addWidget(AddPicture(picture), 0, 0, 3, 1, Qt::AlignTop);
    grid->setColumnMinimumWidth(0, 44);
    grid->setColumnStretch(4, 1);
    return std::pair{box, grid};
  };

  auto [names, names_grid] = group(QStringLiteral("Meno"), QStringLiteral("person"));
  names_grid->addWidget(label(kDisplay), 0, 1);
  names_grid->addWidget(edits_[kDisplay], 0, 2, 1, 3);
  names_grid->addWidget(label(kFirst), 1, 1);
  names_grid->addWidget(edits_[kFirst], 1, 2);
  names_grid->addWidget(label(kLast), 1, 3);
  names_grid->addWidget(edits_[kLast], 1, 4);

  auto [company, company_grid] = group(QStringLiteral("Firma"), QStringLiteral("company"));
  company_grid->addWidget(label(kCompany), 0, 1);
  company_grid->addWidget(edits_[kCompany], 0, 2);
  company_grid->addWidget(vip_, 0, 3);

  auto [phones, phones_grid] = group(QStringLiteral("Telefóny"), QStringLiteral("mobile"));
  phones_grid->addWidget(label(kMobile), 0, 1);
  phones_grid->addWidget(edits_[kMobile], 0, 2);
  phones_grid->addWidget(label(kHome), 0, 3);
  phones_grid->addWidget(edits_[kHome], 0, 4);
  phones_grid->addWidget(label(kWork), 1, 1);
  phones_grid->addWidget(edits_[kWork], 1, 2);
  phones_grid->addWidget(label(kFax), 1, 3);
  phones_grid->addWidget(edits_[kFax], 1, 4);

  auto [net, net_grid] = group(QStringLiteral("Internet"), QStringLiteral("mail"));
  net_grid->addWidget(label(kEmail), 0, 1);
  net_grid->addWidget(edits_[kEmail], 0, 2, 1, 3);
  net_grid->addWidget(label(kUrl), 1, 1);
  net_grid->addWidget(edits_[kUrl], 1, 2, 1, 3);

  auto [address, address_grid] = group(QStringLiteral("Adresa"), QStringLiteral("house"));
  address_grid->addWidget(label(kStreet), 0, 1);
  address_grid->addWidget(edits_[kStreet], 0, 2);
  address_grid->addWidget(label(kCity), 0, 3);
  address_grid->addWidget(edits_[kCity], 0, 4);
  address_grid->addWidget(label(kPostalCode), 1, 1);
  address_grid->addWidget(edits_[kPostalCode], 1, 2);
  address_grid->addWidget(label(kCountry), 1, 3);
  address_grid->addWidget(edits_[kCountry], 1, 4);

  const auto widest = [](const std::vector<QLabel*>& labels) {
    int width = 0;
    for (const QLabel* l : labels) width = std::max(width, l->sizeHint().width());
    return width;
  };
  int field_width = 0;
  for (int f : {kFirst, kCompany, kMobile, kWork, kStreet, kPostalCode}) {
    field_width = std::max(field_width, edits_[f]->minimumWidth());
  }
  for (QGridLayout* grid : grids) {
    grid->setColumnMinimumWidth(1, widest(first_labels));
    grid->setColumnMinimumWidth(2, field_width);
    grid->setColumnMinimumWidth(3, widest(second_labels));
  }

  auto* layout = new QVBoxLayout(this);
  for (QGroupBox* box : {names, company, phones, net, address}) layout->addWidget(box);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* previous = edits_[0];
  for (int f = 1; f < kFieldCount; ++f) {
    setTabOrder(previous, edits_[f]);
    previous = edits_[f];
    if (f == kCompany) {
      setTabOrder(previous, vip_);
      previous = vip_;
    }
  }
  setTabOrder(previous, buttons);

  ContactEditValues shown = values;
  for (int f = 0; f < kFieldCount; ++f) SetFieldText(edits_[f], ToQString(*ValueOf(shown, f)));
  vip_->setChecked(values.vip);
}

ContactEditValues ContactDialog::Values() const {
  ContactEditValues values;
  for (int f = 0; f < kFieldCount; ++f) *ValueOf(values, f) = ToCp1250(edits_[f]->text());
  values.vip = vip_->isChecked();
  return values;
}

}  // namespace tavoli

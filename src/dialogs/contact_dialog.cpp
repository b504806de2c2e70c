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

#include "app/field_keys.h"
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
    {"&Zobrazované meno", kLongChars, false},
    {"&Krstné meno", kShortChars, false},
    {"P&riezvisko", kShortChars, false},
    {"&Firma", kShortChars, false},
    {"&Mobil", kNumberChars, true},
    {"Telefón &domov", kNumberChars, true},
    {"Telefón prá&ca", kNumberChars, true},
    {"Fa&x", kNumberChars, true},
    {"&E-mail", kLongChars, false},
    {"&URL", kLongChars, false},
    {"U&lica", kShortChars, false},
    {"Me&sto", kShortChars, false},
    {"&PSČ", kShortChars, false},
    {"Kra&jina", kShortChars, false},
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
    if (f == kCompany) vip_ = new QCheckBox(QStringLiteral("&VIP"), this);
  }
  QDialogButtonBox* buttons = AddButtons();

  // Labels by the column they stand in, so that every frame's columns line up.
  std::vector<QLabel*> first_labels;
  std::vector<QLabel*> second_labels;
  std::vector<QGridLayout*> grids;
  const auto label = [&](int f) {
    auto* text = FieldLabel(QString::fromUtf8(kSpecs[f].label), edits_[f], this);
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

  // A field's label and its edit side by side; `span` columns for the edit.
  const auto field = [&](QGridLayout* grid, int f, int row, int column, int span = 1) {
    grid->addWidget(label(f), row, column);
    grid->addWidget(edits_[f], row, column + 1, 1, span);
  };

  auto [names, names_grid] = group(QStringLiteral("Meno"), QStringLiteral("person"));
  field(names_grid, kDisplay, 0, 1, 3);
  field(names_grid, kFirst, 1, 1);
  field(names_grid, kLast, 1, 3);

  auto [company, company_grid] = group(QStringLiteral("Firma"), QStringLiteral("company"));
  field(company_grid, kCompany, 0, 1);
  company_grid->addWidget(vip_, 0, 3);

  auto [phones, phones_grid] = group(QStringLiteral("Telefóny"), QStringLiteral("mobile"));
  field(phones_grid, kMobile, 0, 1);
  field(phones_grid, kHome, 0, 3);
  field(phones_grid, kWork, 1, 1);
  field(phones_grid, kFax, 1, 3);

  auto [net, net_grid] = group(QStringLiteral("Internet"), QStringLiteral("mail"));
  field(net_grid, kEmail, 0, 1, 3);
  field(net_grid, kUrl, 1, 1, 3);

  auto [address, address_grid] = group(QStringLiteral("Adresa"), QStringLiteral("house"));
  field(address_grid, kStreet, 0, 1);
  field(address_grid, kCity, 0, 3);
  field(address_grid, kPostalCode, 1, 1);
  field(address_grid, kCountry, 1, 3);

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

// The contact card ("Kontakt"): a small window beside the main window that shows the
// contact record behind the selected number, or what the selected entry itself knows.
// Opened and closed by Command::kContactCard; it remembers its placement ("InfoOrgX" ...) and
// whether it was open ("InfoVisible").
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "app/placed_window.h"

namespace tavoli {

struct AppContext;
struct PhoneBookEntry;

inline constexpr int kContactCardFields = 16;

// The sixteen values the card shows for the current selection, in the order of its labels
// (display name, family name, given name, organisation, categories, mobile, home, work, fax,
// e-mail, URL, street, city, postal code, country, revision). With a contact record behind
// the selected number they come from that record; otherwise the selected entry's name, "VIP"
// for a VIP entry, and SelectedNumber as the mobile number.
std::array<std::string, kContactCardFields> ContactCardValues(AppContext& context);

// Returns the name the list views show for `entry`: its own name, or for an entry without
// one the name the lists hold for its number (empty when none does). The entry keeps its
// empty name; the lookup is for the eye and for a new entry's preset.
std::string ShownEntryName(const AppContext& context, const PhoneBookEntry& entry);

class ContactCardWindow : public QAbstractScrollArea, public PlacedWindow {
  Q_OBJECT

 public:
  // Placed at the stored placement and shown without taking the focus from the main window;
  // sets "InfoVisible".
  ContactCardWindow(AppContext& context, QWidget* main_window);
  // Saves the placement.
  ~ContactCardWindow() override;

  // "InfoOrgX" ... "InfoOrgHeight".
  void RecordPlacement() override;
  void ApplyPlacement() override;

  // The main list's selection, or the list's font or colours, may have changed: the values,
  // font and colours shown are compared with the new ones (not only the record number) and
  // the card repaints when any differs.
  void SelectionChanged();
  const std::array<QString, kContactCardFields>& ShownValues() const { return values_; }
  // How many times the values changed and the card was repainted for it.
  int Refreshes() const { return refreshes_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollBars();

  AppContext& context_;
  std::array<QString, kContactCardFields> values_;
  QFont shown_font_;
  std::array<std::int32_t, 10> shown_colors_{};
  int refreshes_ = 0;
};

}  // namespace tavoli

// The contact card ("Kontakt"): a small window beside the main window that shows the
// contact record behind the selected number, or what the selected entry itself knows.
// Opened and closed by Command::kContactCard; it remembers its placement ("InfoOrgX" ...) and
// whether it was open ("InfoVisible").
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <array>
#include <string>

#include "app/placed_window.h"

namespace tavoli {

struct AppContext;

inline constexpr int kContactCardFields = 16;

// The sixteen values the card shows for the current selection, in the order of its labels
// (display name, family name, given name, organisation, categories, mobile, home, work, fax,
// e-mail, URL, street, city, postal code, country, revision). With a contact record behind
// the selected number they come from that record; otherwise the selected entry's name, "VIP"
// for a VIP entry, and SelectedNumber as the mobile number.
std::array<std::string, kContactCardFields> ContactCardValues(AppContext& context);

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

  // The main list's selection may have changed: the values shown are compared with the new
  // ones (not only the record number) and the card repaints when any differs.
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
  int refreshes_ = 0;
};

}  // namespace tavoli

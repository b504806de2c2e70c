#include "app/contact_card_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/list/list_font.h"
#include "app/qt_text.h"
#include "data/calendar/calendar_texts.h"
#include "data/contacts/contact_record.h"
#include "services/phonebook/phonebook_lookup.h"
#include "session/app_context.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kFirstLabel = 133;  // "Zobrazované meno" … 148 "Dátum a čas revízie"
constexpr int kFieldGap = 5;      // pixels after each value
constexpr int kMobileField = 5;
constexpr int kFirstNumberField = 5;    // mobile, home, work, fax
constexpr int kFirstAddressField = 11;  // street, city, postal code, country

// The revision as the calendar shows a start: "17.5.2024 9:30:05".
std::string RevisionText(const std::string& revision) {
  CalendarEntry entry;
  entry.start = revision;
  return CalendarStartText(entry);
}

}  // namespace

std::string ShownEntryName(const AppContext& context, const PhoneBookEntry& entry) {
  std::string name = entry.name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (!name.empty() || entry.number.empty()) return name;
  const NameSources sources{
      context.session.phone_list() ? &*context.session.phone_list() : nullptr,
      context.session.local_list() ? &context.session.local_list()->entries : nullptr};
  std::string found = NameForNumber(entry.number, sources);
  // No entry has the number: the view leaves the name empty rather than repeat it.
  return found == entry.number ? std::string() : found;
}

std::array<std::string, kContactCardFields> ContactCardValues(AppContext& context) {
  std::array<std::string, kContactCardFields> values;
  const ViewSelection& selection = context.view.selection;
  const ContactRecord* contact = nullptr;
  if (selection.contact_record >= 0) {
    contact = context.session.ContactsFor(context.settings.local_dbf_path)
                  .FindByIndex(selection.contact_record);
  }
  if (contact != nullptr) {
    values = {contact->display_name,
              std::string(ContactComponent(contact->name, kNameLast)),
              std::string(ContactComponent(contact->name, kNameFirst)),
              contact->company,
              contact->category,
              contact->tel_cell,
              contact->tel_home,
              contact->tel_work,
              contact->tel_fax,
              contact->email,
              contact->url,
              std::string(ContactComponent(contact->address, kAddressStreet)),
              std::string(ContactComponent(contact->address, kAddressCity)),
              std::string(ContactComponent(contact->address, kAddressPostalCode)),
              std::string(ContactComponent(contact->address, kAddressCountry)),
              RevisionText(contact->revision)};
    return values;
  }
  if (selection.entry) {
    values[0] = ShownEntryName(context, *selection.entry);
    if (selection.entry->vip) values[4] = "VIP";
  }
  values[kMobileField] = selection.number;
  return values;
}

ContactCardWindow::ContactCardWindow(AppContext& context, QWidget* main_window)
    : QAbstractScrollArea(main_window), context_(context) {
  setWindowFlags(Qt::Tool);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Kontakt"));
  setObjectName(QStringLiteral("ContactCard"));
  ApplyPlacement();
  context_.settings.info_visible = true;
  const std::array<std::string, kContactCardFields> values = ContactCardValues(context_);
  for (std::size_t i = 0; i < values.size(); ++i) values_[i] = ToQString(values[i]);
  shown_font_ = ListFont(context_.settings);
  shown_colors_ = context_.settings.text_colors;
}

ContactCardWindow::~ContactCardWindow() { RecordPlacement(); }

void ContactCardWindow::ApplyPlacement() {
  const WindowPlacement& place = context_.settings.contact_card_window;
  move(place.left, place.top);
  resize(std::max<int>(place.width, 60), std::max<int>(place.height, 60));
}

void ContactCardWindow::RecordPlacement() {
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  WindowPlacement& place = context_.settings.contact_card_window;
  place.left = static_cast<std::int16_t>(frame.left());
  place.top = static_cast<std::int16_t>(frame.top());
  place.width = static_cast<std::int16_t>(inner.width());
  place.height = static_cast<std::int16_t>(inner.height());
}

void ContactCardWindow::closeEvent(QCloseEvent* event) {
  // Closed by the user (or by its command): it does not come back at the next start. At the end
  // of the run it is destroyed without closing and stays marked open.
  context_.settings.info_visible = false;
  QAbstractScrollArea::closeEvent(event);
}

void ContactCardWindow::SelectionChanged() {
  const std::array<std::string, kContactCardFields> values = ContactCardValues(context_);
  bool changed = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    QString value = ToQString(values[i]);
    if (value != values_[i]) {
      values_[i] = std::move(value);
      changed = true;
    }
  }
  // The card paints in the list's font and colours: a change of either (commands 2001-2010)
  // repaints it although the values stayed.
  const QFont font = ListFont(context_.settings);
  if (font != shown_font_ || context_.settings.text_colors != shown_colors_) {
    shown_font_ = font;
    shown_colors_ = context_.settings.text_colors;
    changed = true;
  }
  if (!changed) return;
  ++refreshes_;
  UpdateScrollBars();
  viewport()->update();
}

void ContactCardWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ContactCardWindow::UpdateScrollBars() {
  const QFontMetrics metrics(ListFont(context_.settings), viewport());
  const int line = std::max(1, metrics.height());
  const int unit = std::max(1, metrics.horizontalAdvance(QStringLiteral("1234567")));
  const int content = kContactCardFields * (2 * line + kFieldGap);
  int widest = 0;
  for (int i = 0; i < kContactCardFields; ++i) {
    widest = std::max(widest, metrics.horizontalAdvance(ToQString(MessageText(kFirstLabel + i))));
    widest = std::max(widest, metrics.horizontalAdvance(values_[static_cast<std::size_t>(i)]));
  }
  verticalScrollBar()->setRange(0, std::max(0, (content - viewport()->height() + line - 1) / line));
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / line));
  horizontalScrollBar()->setRange(
      0, std::max(0, (widest + 4 - viewport()->width() + unit - 1) / unit));
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / unit));
}

void ContactCardWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().base());
  const QFont font = ListFont(context_.settings);
  painter.setFont(font);
  const QFontMetrics metrics(font, viewport());
  const int line = metrics.height();
  const int unit = metrics.horizontalAdvance(QStringLiteral("1234567"));
  const auto& colors = context_.settings.text_colors;
  const int x = 2 - horizontalScrollBar()->value() * unit;
  int y = -verticalScrollBar()->value() * line;
  for (int i = 0; i < kContactCardFields; ++i) {
    painter.setPen(ColorFromSetting(colors[0]));  // labels: "KEY_Color1"
    painter.drawText(QPoint(x, y + metrics.ascent()), ToQString(MessageText(kFirstLabel + i)));
    y += line;
    const bool number = i >= kFirstNumberField && i < kFirstNumberField + 4;
    const bool address = i >= kFirstAddressField && i < kFirstAddressField + 4;
    painter.setPen(ColorFromSetting(number ? colors[3] : address ? colors[5] : colors[2]));
    painter.drawText(QPoint(x, y + metrics.ascent()), values_[static_cast<std::size_t>(i)]);
    y += line + kFieldGap;
  }
}

}  // namespace tavoli

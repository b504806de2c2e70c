// The small stores the calendar and the contacts read and write their phone objects through,
// over the binary object transfer (AT^SBNR / AT^SBNW): "VCS" objects for the organiser,
// "VCF" objects for the address book.
//
//   PhoneCalendarStore store(context.link, context.object_caps);
//   ReadCalendar(calendar, store);
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/vcard_object_store.h"
#include "services/binary_objects.h"
#include "session/calendar_transfer.h"

namespace tavoli {

class PhoneLink;

class PhoneCalendarStore final : public CalendarObjectStore {
 public:
  // The link and the capability record must outlive the store.
  PhoneCalendarStore(PhoneLink& link, BinaryObjectCaps& caps) : link_(link), caps_(caps) {}

  std::optional<CalendarSlotRange> Range() override;
  // A failed read shows nothing: the reader skips such slots.
  std::size_t Read(std::uint16_t slot, std::span<char> buffer) override;
  void Write(std::uint16_t slot, std::string_view text) override;
  void ShowProgress(std::string_view text) override;
  void ClearBreak() override;
  bool BreakPressed() override;

 private:
  PhoneLink& link_;
  BinaryObjectCaps& caps_;
};

class PhoneVCardStore final : public VCardObjectStore {
 public:
  PhoneVCardStore(PhoneLink& link, BinaryObjectCaps& caps) : link_(link), caps_(caps) {}

  std::optional<VCardIndexRange> Indexes() override;
  bool Read(int index, std::size_t capacity, std::string& bytes) override;
  bool Write(int index, std::string_view bytes) override;
  bool Erase(int index) override;

 private:
  PhoneLink& link_;
  BinaryObjectCaps& caps_;
};

}  // namespace tavoli

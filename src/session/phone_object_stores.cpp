#include "session/phone_object_stores.h"

#include <vector>

#include "link/phone_link.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

// The kind's index range, asking the phone when the kind is not known yet.
std::optional<Range> KindRange(PhoneLink& link, BinaryObjectCaps& caps, BinaryObjectType type) {
  if (!link.ExtendedCommands()) return std::nullopt;
  if (!caps.Has(type)) ProbeBinaryObjects(link, caps);
  if (!caps.Has(type)) return std::nullopt;
  return caps.RangeOf(type);
}

// Whether the last command's reply came (an error reply counts: the phone is there).
bool Answered(PhoneLink& link) { return link.PhoneFound() && !link.TimedOut(); }

}  // namespace

std::optional<CalendarSlotRange> PhoneCalendarStore::Range() {
  const std::optional<tavoli::Range> range = KindRange(link_, caps_, BinaryObjectType::kVcs);
  if (!range || range->first < 0 || range->last < range->first) return std::nullopt;
  return CalendarSlotRange{static_cast<std::uint16_t>(range->first),
                           static_cast<std::uint16_t>(range->last)};
}

std::size_t PhoneCalendarStore::Read(std::uint16_t slot, std::span<char> buffer) {
  UserInterface& ui = link_.ui();
  const bool boxes = ui.error_boxes_enabled();
  ui.set_error_boxes_enabled(false);
  const std::size_t n = ReadBinaryObject(link_, caps_, BinaryObjectType::kVcs, slot, buffer).value;
  ui.set_error_boxes_enabled(boxes);
  return n;
}

void PhoneCalendarStore::Write(std::uint16_t slot, std::string_view text) {
  WriteBinaryObject(link_, caps_, BinaryObjectType::kVcs, slot, text);
}

void PhoneCalendarStore::ShowProgress(std::string_view text) { link_.ShowProgress(text); }
void PhoneCalendarStore::ClearBreak() { link_.ClearBreak(); }
bool PhoneCalendarStore::BreakPressed() { return link_.BreakPressed(); }

std::optional<VCardIndexRange> PhoneVCardStore::Indexes() {
  const std::optional<Range> range = KindRange(link_, caps_, BinaryObjectType::kVcf);
  if (!range || range->last < range->first) return std::nullopt;
  return VCardIndexRange{range->first, range->last};
}

bool PhoneVCardStore::Read(int index, std::size_t capacity, std::string& bytes) {
  bytes.clear();
  if (!KindRange(link_, caps_, BinaryObjectType::kVcf)) return true;  // no cards: an empty slot
  std::vector<char> buffer(capacity);
  const std::size_t n = ReadBinaryObject(link_, caps_, BinaryObjectType::kVcf, index, buffer).value;
  bytes.assign(buffer.data(), n);
  return Answered(link_);
}

bool PhoneVCardStore::Write(int index, std::string_view bytes) {
  if (bytes.empty()) return false;  // an empty write would erase the card
  bool succeeded = false;
  WriteBinaryObject(link_, caps_, BinaryObjectType::kVcf, index, bytes, &succeeded);
  return succeeded;
}

bool PhoneVCardStore::Erase(int index) {
  if (!KindRange(link_, caps_, BinaryObjectType::kVcf)) return false;
  bool erased = false;
  WriteBinaryObject(link_, caps_, BinaryObjectType::kVcf, index, {}, &erased);
  return erased;
}

}  // namespace tavoli

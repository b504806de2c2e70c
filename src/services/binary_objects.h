// The phone's binary objects: operator logos (BMP), melodies (MIDI), organiser entries
// (vCalendar) and address-book cards (vCard), moved whole between the phone and byte buffers
// with the maker's AT^SBNR (read) and AT^SBNW (write, erase).
//
//   BinaryObjectCaps caps;                         // one per program run, empty at first
//   std::array<char, 20000> buffer;
//   std::size_t n = ReadBinaryObject(link, caps, BinaryObjectType::kVcf, 7, buffer);
//   WriteBinaryObject(link, caps, BinaryObjectType::kBmp, 0, logo_bytes);
//   WriteBinaryObject(link, caps, BinaryObjectType::kVcs, 5, {});   // erases slot 5
//
// Nothing here works without the maker's commands (link.ExtendedCommands()): every operation
// then does nothing and says nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "link/field_tokenizer.h"
#include "link/reply.h"

namespace tavoli {

class PhoneLink;

// The kinds of object. The values are the program's own numbering (3 is no kind); each kind
// has the capability bit 1 << value.
enum class BinaryObjectType : std::uint8_t {
  kBmp = 0,  // operator logo
  kMid = 1,  // melody
  kVcs = 2,  // organiser entry
  kVcf = 4,  // contact card
};

// Returns the kind with that value, nullopt for 3 and values above 4.
std::optional<BinaryObjectType> BinaryObjectTypeFromValue(int value);
// Returns the kind named "bmp", "mid", "vcs" or "vcf" (either case), nullopt otherwise.
std::optional<BinaryObjectType> BinaryObjectTypeFromName(std::string_view name);
// Returns the kind's name on the wire, quotes included: "\"BMP\"" for kBmp.
std::string_view BinaryObjectWireName(BinaryObjectType type);
// Returns the kind's bit in the capability set: 1, 2, 4 or 16.
std::uint8_t BinaryObjectBit(BinaryObjectType type);

// What the phone reported in its answer to AT^SBNR=?.
struct BinaryObjectCaps {
  std::uint8_t kinds = 0;       // capability bits
  std::array<Range, 4> ranges;  // lowest and highest index: BMP, MID, VCS, VCF

  bool Has(BinaryObjectType type) const { return (kinds & BinaryObjectBit(type)) != 0; }
  // The kind's index range; {0, 0} while the kind is missing.
  Range RangeOf(BinaryObjectType type) const;
  void Set(BinaryObjectType type, Range range);
};

// The object kinds and their index ranges from a reply to AT^SBNR=?:
// ^SBNR: ("bmp",(0-3)),("mid",(0-9)),("vcs",(1-50)),("vcf",(1-200)) gives all four kinds.
BinaryObjectCaps ParseBinaryObjectCaps(std::string_view reply);

// Asks the phone for its object kinds ("AT^SBNR=?") and refills `caps` from the answer.
void ProbeBinaryObjects(PhoneLink& link, BinaryObjectCaps& caps);

// Collects the object in a reply to AT^SBNR into `buffer` and returns how many bytes it
// stored (those beyond the buffer are dropped). Per segment a header line
// ^SBNR: "vcs",3,<segment>,<segments> (told to `on_segment`, when given) and a line of hex,
// either case, up to its line end or a character that is no hex digit. The walk stops after
// a header without segments, after the last segment, or after the first one of a reply that
// did not end in OK (`ended_ok` false).
std::size_t CollectObjectSegments(std::string_view reply, bool ended_ok, std::span<char> buffer,
                                  const std::function<void(int, int)>& on_segment = {});

// Reads object `index` of kind `type` ("AT^SBNR=\"VCF\",7"), every segment of it, into
// `buffer`; bytes beyond its size are dropped. Returns how many bytes it stored: 0 for an
// empty slot, a refusal, or a kind the phone does not have (asked once more first), with the
// outcome of the read (kError when nothing was asked: no maker's commands or no such kind).
// An error or a time-out in the middle keeps the bytes of the segments before it; the engine
// reports the failure as it reports any, which callers silence with the error boxes when
// they must.
Answer<std::size_t> ReadBinaryObject(PhoneLink& link, BinaryObjectCaps& caps, BinaryObjectType type,
                                     int index, std::span<char> buffer);

// The segments a write cuts `length` bytes into: length / 120 + 1 of them, all of 119 bytes
// but the last, which carries the rest (120 bytes go as 119 + 1; 250 as 119 + 119 + 12).
struct SegmentPlan {
  int count = 0;
  int last_length = 0;
};
SegmentPlan PlanSegments(std::size_t length);

// Writes `data` as object `index` of kind `type`, in segments, each after the phone's "> "
// prompt, in up to three attempts; a vCard is erased before each attempt. With no data the
// object at `index` is erased instead ("AT^SBNW=\"BMP\",0,0"). Returns data.size() when a
// write was attempted and 0 otherwise (no maker's commands, a kind the phone lacks, an
// erase). After three failed attempts "Nie je možné zapísať položku: ID=<index>" is shown.
// `succeeded`, when given, tells whether one attempt went through whole (for an erase:
// whether the phone confirmed it).
std::size_t WriteBinaryObject(PhoneLink& link, BinaryObjectCaps& caps, BinaryObjectType type,
                              int index, std::string_view data, bool* succeeded = nullptr);

}  // namespace tavoli

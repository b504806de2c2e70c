// The phone's vCard objects as the contacts see them: one card per index, read, written and
// erased whole. The phone side (AT^SBNR / AT^SBNW "vcf") implements it over the phone link;
// the tests implement it in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavoli {

// The indexes the phone keeps cards at, both included ("vcf",(1-200) gives 1 and 200).
struct VCardIndexRange {
  int lowest = 0;
  int highest = 0;
};

// The largest card the contacts read from the phone.
inline constexpr std::size_t kVCardObjectCapacity = 20000;

class VCardObjectStore {
 public:
  virtual ~VCardObjectStore() = default;

  // Returns the phone's range of card indexes, asking the phone when it is not known yet;
  // nullopt when the phone keeps no vCard objects.
  virtual std::optional<VCardIndexRange> Indexes() = 0;

  // Reads the card at `index`, at most `capacity` bytes, into `bytes` (which it replaces).
  // Returns false only when the phone did not answer (a time-out, a pulled cable), so that a
  // reader can tell a broken line from an empty slot: an empty slot, or one the phone
  // refuses with an error reply, is true with no bytes.
  virtual bool Read(int index, std::size_t capacity, std::string& bytes) = 0;

  // Writes `bytes` as the card at `index`. Returns true only when the phone took all of it;
  // reporting a failure to the user is the store's business.
  virtual bool Write(int index, std::string_view bytes) = 0;

  // Erases the card at `index`; true when the phone answered OK.
  virtual bool Erase(int index) = 0;
};

}  // namespace tavoli

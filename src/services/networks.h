// The networks view's three lists: the networks the phone sees now (AT+COPS=?), the names of
// every network the phone knows (AT+COPN, with three built-in names), and the SIM's preferred
// operators (the maker's AT^SPLR / AT^SPLW). A network is its numeric code, country code ×
// 100 + network number (23101); its country comes from the country table.
//
//   NetworkLists lists;
//   ReadKnownNetworks(link, lists);
//   ReadPreferredOperators(link, lists);  // names from the known list
//   for (const OperatorEntry& e : lists.preferred->entries()) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "link/phone_link.h"
#include "services/phone_work.h"

namespace tavoli {

inline constexpr std::size_t kOperatorNameMax = 32;

struct OperatorEntry {
  // Available networks: the status of AT+COPS=? (0 unknown, 1 available, 2 current,
  // 3 forbidden). Preferred operators: the position in the SIM's list. Known networks: 0.
  int16_t status = 0;
  int16_t aux = 0;   // available networks: the short-name field read as a number; else 0
  std::string name;  // at most 32 characters
  int32_t code = 0;  // the numeric network code

  bool operator==(const OperatorEntry&) const = default;
};

// Statuses of AT+COPS=?.
inline constexpr int16_t kNetworkUnknown = 0;
inline constexpr int16_t kNetworkAvailable = 1;
inline constexpr int16_t kNetworkCurrent = 2;
inline constexpr int16_t kNetworkForbidden = 3;

// One of the three lists, kept in its order, with its rule against duplicates: a network
// list (by country name in Slovak order, then code) holds a code once; the preferred list
// (by position) holds a position once. A refused insert (a duplicate, or a full list)
// changes nothing.
//
// Reading a long list inserts thousands of entries before anything looks at it, so Insert
// appends and the next look merges what was appended into place: n log n for a whole read.
class OperatorList {
 public:
  enum class Order { kByCountry, kByPosition };
  static constexpr std::size_t kMaxEntries = 15000;

  explicit OperatorList(Order order) : order_(order) {}

  Order order() const { return order_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entries in list order; valid until the next change.
  const std::vector<OperatorEntry>& entries() const;
  const OperatorEntry& operator[](std::size_t position) const { return entries()[position]; }

  // Inserts in order; false when the list is full or already has the entry's key.
  bool Insert(OperatorEntry entry);
  // Takes the entry at list position `position` out and returns it.
  OperatorEntry Take(std::size_t position);
  void Clear();
  // The list position of the first entry whose key (code or SIM position) is `key`, or -1.
  int Find(int32_t key) const;

 private:
  int32_t KeyOf(const OperatorEntry& e) const {
    return order_ == Order::kByCountry ? e.code : e.status;
  }
  bool Before(const OperatorEntry& a, const OperatorEntry& b) const;
  void Settle() const;

  Order order_;
  mutable std::vector<OperatorEntry> entries_;
  mutable std::size_t sorted_ = 0;  // entries_[0, sorted_) are in order; the rest appended
  std::unordered_set<int32_t> keys_;
};

// The three lists; a list that is absent has not been read since the last reload.
struct NetworkLists {
  std::optional<OperatorList> available;
  std::optional<OperatorList> known;
  std::optional<OperatorList> preferred;

  // What the reload command does: every list goes.
  void Clear() {
    available.reset();
    known.reset();
    preferred.reset();
  }
};

inline constexpr int kDefaultAvailNetsTimeOut = 3000;  // hundredths: a search takes seconds

// Replaces the available list with the networks of AT+COPS=?, waiting up to
// `search_timeout` hundredths of silence (the setting AvailNetsTimeOut). The groups received
// before a time-out still count. Does nothing without a phone (kDeviceLost). Returns the
// outcome of the search.
ReplyStatus ReadAvailableNetworks(PhoneLink& link, int search_timeout, NetworkLists& lists);
// Replaces the known list with the networks of AT+COPN, then the built-in PAEGAS-CZ,
// EUROTEL - CZ and OSKAR - CZ where the phone has no name for their codes. Does nothing
// without a phone (kDeviceLost). Returns the outcome of AT+COPN.
ReplyStatus ReadKnownNetworks(PhoneLink& link, NetworkLists& lists);
// Replaces the preferred list with the SIM's list (AT^SPLR), naming each code after the
// known list (empty when it has no such code). Does nothing without a phone (kDeviceLost) or
// without the maker's commands (kError: the phone cannot list them). Returns the outcome of
// the reading.
ReplyStatus ReadPreferredOperators(PhoneLink& link, NetworkLists& lists);
// Writes the preferred list over the SIM's whole range (AT^SPLW): a position with an entry
// gets its code, every other one is cleared. Refusals are the engine's to show; the writing
// goes on. Does nothing without a phone, the maker's commands or a preferred list.
void WritePreferredOperators(PhoneLink& link, const NetworkLists& lists);

// The view's roads: read what is missing after connecting, inside the busy box. The
// available list on its own; the known list and then the preferred list together.
void EnsureAvailableNetworks(Connection& connection, int search_timeout, NetworkLists& lists);
void EnsureKnownNetworks(Connection& connection, NetworkLists& lists);

// Returns the preferred entry at SIM position `position`, or nothing.
const OperatorEntry* FindPreferred(const OperatorList& preferred, int position);
// Returns the smallest position from 1 up that no entry uses.
int FirstFreePosition(const OperatorList& preferred);
// Returns the name of the first known network with `code`, or "" (also without a list).
std::string KnownNetworkName(const NetworkLists& lists, int32_t code);

// Returns the five-digit network code in a text the user typed or picked, looking from its
// end for a run of exactly five digits; 0 when there is none.
// NetworkCodeInText("Slovensko <Orange SK> 23101") is 23101; "123456" gives 0.
int32_t NetworkCodeInText(std::string_view text);

// The bitmaps of the networks view's rows: an available network by its status (0 unknown,
// 1 available, 2 current, 3 forbidden; "" for any other), every preferred and every known row
// the same one.
std::string_view AvailableNetworkIcon(int status);
inline constexpr std::string_view kPreferredOperatorIcon = "tbOPER_USEFUL";
inline constexpr std::string_view kKnownNetworkIcon = "tbOPER_LIST";

// Returns the export line of a preferred entry: 3,"Orange SK","Slovensko",23101 and CR LF.
std::string PreferredExportLine(const OperatorEntry& entry);
// Returns the networks view's export: the preferred list's lines, "" without that list.
std::string ExportNetworks(const NetworkLists& lists);

}  // namespace tavoli

#include "services/networks.h"

#include <algorithm>
#include <array>
#include <utility>

#include "texts/countries.h"

namespace tavoli {
namespace {

// Network codes below this are no networks: the mode and format groups that close the
// answer to AT+COPS=? read as codes 0-4.
constexpr int32_t kLowestNetworkCode = 100;

// Names the program has always known, kept only where the phone has none for the code.
struct BuiltInNetwork {
  int32_t code;
  std::string_view name;
};
constexpr std::array kBuiltInNetworks = {
    BuiltInNetwork{23001, "PAEGAS-CZ"},
    BuiltInNetwork{23002, "EUROTEL - CZ"},
    BuiltInNetwork{23003, "OSKAR - CZ"},
};

constexpr int kCodeDigits = 5;
constexpr int kRunDigitsKept = 12;

std::string CutName(std::string name) {
  if (name.size() > kOperatorNameMax) name.resize(kOperatorNameMax);
  return name;
}

// The first and last position of the range in the first group of the last reply.
Range FirstGroupRange(const PhoneLink& link) {
  int pos = 0;
  return ParseRange(link.NextGroup(pos));
}

}  // namespace

// --- OperatorList ----------------------------------------------------------------------------

bool OperatorList::Before(const OperatorEntry& a, const OperatorEntry& b) const {
  if (order_ == Order::kByPosition) return a.status < b.status;
  return CompareNetworksByCountry(a.code, b.code) < 0;
}

void OperatorList::Settle() const {
  if (sorted_ == entries_.size()) return;
  const auto before = [this](const OperatorEntry& a, const OperatorEntry& b) {
    return Before(a, b);
  };
  const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  std::sort(middle, entries_.end(), before);
  std::inplace_merge(entries_.begin(), middle, entries_.end(), before);
  sorted_ = entries_.size();
}

const std::vector<OperatorEntry>& OperatorList::entries() const {
  Settle();
  return entries_;
}

bool OperatorList::Insert(OperatorEntry entry) {
  if (entries_.size() >= kMaxEntries) return false;
  if (!keys_.insert(KeyOf(entry)).second) return false;
  entries_.push_back(std::move(entry));
  return true;
}

OperatorEntry OperatorList::Take(std::size_t position) {
  Settle();
  if (position >= entries_.size()) return {};
  OperatorEntry entry = std::move(entries_[position]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  sorted_ = entries_.size();
  keys_.erase(KeyOf(entry));
  return entry;
}

void OperatorList::Clear() {
  entries_.clear();
  sorted_ = 0;
  keys_.clear();
}

int OperatorList::Find(int32_t key) const {
  if (keys_.count(key) == 0) return -1;
  // The key decides the place in either order, so a probe with only the key finds it.
  OperatorEntry probe;
  if (order_ == Order::kByPosition) {
    probe.status = static_cast<int16_t>(key);
  } else {
    probe.code = key;
  }
  const std::vector<OperatorEntry>& list = entries();
  const auto it = std::lower_bound(
      list.begin(), list.end(), probe,
      [this](const OperatorEntry& a, const OperatorEntry& b) { return Before(a, b); });
  if (it == list.end() || KeyOf(*it) != key) return -1;
  return static_cast<int>(it - list.begin());
}

// --- Reading and writing ---------------------------------------------------------------------

ReplyStatus ReadAvailableNetworks(PhoneLink& link, int search_timeout, NetworkLists& lists) {
  if (!link.PhoneFound()) return ReplyStatus::kDeviceLost;
  OperatorList& list = lists.available.emplace(OperatorList::Order::kByCountry);
  ReplyStatus status = ReplyStatus::kDeviceLost;
  {
    ScopedReplyTimeout patience(link, search_timeout);
    status = link.Execute("AT+COPS=?").status;
  }
  // (2,"EUROTEL - SK",,"23102"),(1,"Orange SK",,"23101"),,(0,1,3,4),(0,2)
  for (int pos = 0;;) {
    const std::string_view group = link.NextGroup(pos);
    int field = 1;
    OperatorEntry entry;
    entry.status = static_cast<int16_t>(NextNumber(group, field));
    entry.name = CutName(NextField(group, field));
    entry.aux = static_cast<int16_t>(NextNumber(group, field));
    entry.code = NextNumber(group, field);
    if (entry.code < kLowestNetworkCode) break;
    list.Insert(std::move(entry));
  }
  return status;
}

ReplyStatus ReadKnownNetworks(PhoneLink& link, NetworkLists& lists) {
  if (!link.PhoneFound()) return ReplyStatus::kDeviceLost;
  OperatorList& list = lists.known.emplace(OperatorList::Order::kByCountry);
  const ReplyStatus status = link.Execute("AT+COPN").status;
  for (int pos = 0;;) {
    const std::string_view line = link.NextLine(pos);  // "23101","Orange SK"
    int field = 1;
    OperatorEntry entry;
    entry.code = NextNumber(line, field);
    entry.name = CutName(NextField(line, field));
    if (entry.code <= 0) break;  // the final OK, an error line, the end
    list.Insert(std::move(entry));
  }
  for (const BuiltInNetwork& net : kBuiltInNetworks) {
    list.Insert({0, 0, std::string(net.name), net.code});
  }
  return status;
}

std::string KnownNetworkName(const NetworkLists& lists, int32_t code) {
  if (!lists.known) return {};
  const int at = lists.known->Find(code);
  return at < 0 ? std::string() : (*lists.known)[static_cast<std::size_t>(at)].name;
}

ReplyStatus ReadPreferredOperators(PhoneLink& link, NetworkLists& lists) {
  if (!link.PhoneFound()) return ReplyStatus::kDeviceLost;
  if (!link.ExtendedCommands()) return ReplyStatus::kError;
  OperatorList& list = lists.preferred.emplace(OperatorList::Order::kByPosition);
  link.Query("AT^SPLR=?");  // (1-30)
  const Range range = FirstGroupRange(link);
  const ReplyStatus status =
      link.Execute("AT^SPLR=" + std::to_string(range.first) + "," + std::to_string(range.last))
          .status;
  // One line per position asked; missing lines and the final OK read as code 0.
  int pos = 0;
  for (int position = range.first; position <= range.last; ++position) {
    const std::string_view line = link.NextLine(pos);  // 3,"23101"
    int field = 1;
    const int32_t index = NextNumber(line, field);
    const int32_t code = NextNumber(line, field);
    if (code <= 0) continue;
    list.Insert({static_cast<int16_t>(index), 0, KnownNetworkName(lists, code), code});
  }
  return status;
}

void WritePreferredOperators(PhoneLink& link, const NetworkLists& lists) {
  if (!link.PhoneFound() || !link.ExtendedCommands() || !lists.preferred) return;
  link.Query("AT^SPLW=?");
  const Range range = FirstGroupRange(link);
  if (range.last < range.first) return;
  for (int position = range.first; position <= range.last; ++position) {
    std::string command = "AT^SPLW=" + std::to_string(position);
    // Without a code the SIM clears the position: what the user deleted goes from the SIM.
    if (const OperatorEntry* entry = FindPreferred(*lists.preferred, position)) {
      command += ",\"" + std::to_string(entry->code) + "\"";
    }
    link.Query(command);
  }
}

void EnsureAvailableNetworks(Connection& connection, int search_timeout, NetworkLists& lists) {
  if (lists.available || !connection.Connect()) return;
  ScopedBusyBox busy(connection);
  ReadAvailableNetworks(connection.link(), search_timeout, lists);
}

void EnsureKnownNetworks(Connection& connection, NetworkLists& lists) {
  if (lists.known || !connection.Connect()) return;
  ScopedBusyBox busy(connection);
  ReadKnownNetworks(connection.link(), lists);
  ReadPreferredOperators(connection.link(), lists);
}

// --- Lookups and texts -----------------------------------------------------------------------

const OperatorEntry* FindPreferred(const OperatorList& preferred, int position) {
  const int at = preferred.Find(position);
  return at < 0 ? nullptr : &preferred[static_cast<std::size_t>(at)];
}

int FirstFreePosition(const OperatorList& preferred) {
  int candidate = 1;
  for (const OperatorEntry& e : preferred.entries()) {  // in position order
    if (e.status == candidate) {
      ++candidate;
    } else if (e.status > candidate) {
      break;
    }
  }
  return candidate;
}

int32_t NetworkCodeInText(std::string_view text) {
  int run_length = 0;  // digits collected of the current run, at most kRunDigitsKept
  int64_t run_value = 0;
  int64_t place = 1;
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (run_length < kRunDigitsKept) {
        run_value += (c - '0') * place;
        place *= 10;
        ++run_length;
      }
      continue;
    }
    if (run_length == kCodeDigits) break;
    run_length = 0;
    run_value = 0;
    place = 1;
  }
  return run_length == kCodeDigits ? static_cast<int32_t>(run_value) : 0;
}

std::string_view AvailableNetworkIcon(int status) {
  constexpr std::array<std::string_view, 4> kByStatus = {"tbOPER_UNKNOWN", "tbOPER_USEFUL",
                                                         "tbOPER_USED", "tbOPER_PROHIBITED"};
  if (status < 0 || status >= static_cast<int>(kByStatus.size())) return {};
  return kByStatus[static_cast<std::size_t>(status)];
}

std::string PreferredExportLine(const OperatorEntry& entry) {
  return std::to_string(entry.status) + ",\"" + entry.name + "\",\"" +
         std::string(CountryName(entry.code)) + "\"," + std::to_string(entry.code) + "\r\n";
}

std::string ExportNetworks(const NetworkLists& lists) {
  std::string out;
  if (!lists.preferred) return out;
  for (const OperatorEntry& e : lists.preferred->entries()) out += PreferredExportLine(e);
  return out;
}

}  // namespace tavoli

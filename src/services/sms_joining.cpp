#include "services/sms_joining.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tavoli {
namespace {

using GroupKey = std::tuple<std::uint16_t, std::uint16_t, std::string, std::uint8_t>;

GroupKey KeyOf(const SmsMessage& m) {
  return {m.concat_reference, m.concat_total, m.address, m.message_type};
}

// One group's parts by sequence number, each in list order, with how many are taken.
struct Group {
  std::vector<std::vector<std::size_t>> by_sequence;  // [1..total]
  std::vector<std::size_t> taken;

  explicit Group(std::size_t total) : by_sequence(total + 1), taken(total + 1, 0) {}

  bool Take(std::size_t sequence, std::size_t& position) {
    if (taken[sequence] == by_sequence[sequence].size()) return false;
    position = by_sequence[sequence][taken[sequence]++];
    return true;
  }
};

}  // namespace

void JoinSmsParts(SmsList& list) {
  std::map<GroupKey, Group> groups;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SmsMessage& m = list[i];
    if (!m.concatenated || m.concat_sequence == 0 || m.concat_sequence > m.concat_total) continue;
    auto [it, added] = groups.try_emplace(KeyOf(m), m.concat_total);
    it->second.by_sequence[m.concat_sequence].push_back(i);
  }

  std::vector<bool> absorbed(list.size(), false);
  for (auto& [key, group] : groups) {
    const std::size_t total = group.by_sequence.size() - 1;
    for (std::size_t first = 1; first <= total;) {
      std::size_t head;
      if (!group.Take(first, head)) {
        ++first;
        continue;
      }
      SmsMessage& joined = list.MutableAt(head);
      joined.parts.clear();
      joined.parts.push_back({joined.storage, joined.index});
      joined.joined_text = joined.part_text;
      for (std::size_t sequence = first + 1; sequence <= total; ++sequence) {
        std::size_t next;
        if (!group.Take(sequence, next)) continue;
        const SmsMessage& part = list[next];
        joined.joined_text += part.part_text;
        joined.parts.push_back({part.storage, part.index});
        absorbed[next] = true;
      }
      joined.partial = first != 1 || joined.parts.size() != total;
    }
  }
  list.RemoveIf([&](std::size_t i) { return absorbed[i]; });
}

}  // namespace tavoli

#include "services/sms/sms_joining.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace tavoli {
namespace {

struct PartRef {
  const SmsMessage* message;
  std::size_t position;
};

// Parts of one long message side by side, by sequence number, each sequence in list order.
bool GroupOrder(const PartRef& a, const PartRef& b) {
  const SmsMessage& x = *a.message;
  const SmsMessage& y = *b.message;
  return std::tie(x.concat_reference, x.concat_total, x.message_type, x.address, x.concat_sequence,
                  a.position) < std::tie(y.concat_reference, y.concat_total, y.message_type,
                                         y.address, y.concat_sequence, b.position);
}

bool SameGroup(const SmsMessage& x, const SmsMessage& y) {
  return x.concat_reference == y.concat_reference && x.concat_total == y.concat_total &&
         x.message_type == y.message_type && x.address == y.address;
}

}  // namespace

void JoinSmsParts(SmsList& list) {
  std::vector<PartRef> parts;
  std::vector<SmsMessage*> at;  // by position, to reach a head at once
  at.reserve(list.size());
  for (SmsMessage& m : list.mutable_messages()) {
    const std::size_t i = at.size();
    at.push_back(&m);
    // A message joined before keeps what it was joined from.
    if (m.concatenated && m.parts.empty() && m.concat_sequence >= 1 &&
        m.concat_sequence <= m.concat_total) {
      parts.push_back({&m, i});
    }
  }
  std::sort(parts.begin(), parts.end(), GroupOrder);

  std::vector<bool> absorbed(list.size(), false);
  // For the group at hand: where each sequence number's run starts and ends, and how far
  // it is taken.
  std::vector<std::size_t> next, end;
  for (std::size_t group = 0; group < parts.size();) {
    const SmsMessage& first_part = *parts[group].message;
    const std::size_t total = first_part.concat_total;
    next.assign(total + 2, 0);
    end.assign(total + 2, 0);
    std::size_t i = group;
    for (std::size_t sequence = 1; sequence <= total; ++sequence) {
      next[sequence] = i;
      while (i < parts.size() && SameGroup(*parts[i].message, first_part) &&
             parts[i].message->concat_sequence == sequence) {
        ++i;
      }
      end[sequence] = i;
    }
    for (std::size_t first = 1; first <= total;) {
      if (next[first] == end[first]) {
        ++first;
        continue;
      }
      SmsMessage& joined = *at[parts[next[first]++].position];
      joined.parts.assign(1, {joined.storage, joined.index});
      joined.joined_text = joined.part_text;
      for (std::size_t sequence = first + 1; sequence <= total; ++sequence) {
        if (next[sequence] == end[sequence]) continue;
        const PartRef& part = parts[next[sequence]++];
        joined.joined_text += part.message->part_text;
        joined.parts.push_back({part.message->storage, part.message->index});
        absorbed[part.position] = true;
      }
      joined.partial = first != 1 || joined.parts.size() != total;
    }
    group = i;
  }
  list.RemoveIf([&](std::size_t i) { return absorbed[i]; });
}

}  // namespace tavoli

#include "services/name_index.h"

#include <algorithm>

#include "texts/message_text.h"

namespace tavoli {
namespace {

// As NameForNumber: numbers compare on their last characters when at least four are there.
constexpr std::size_t kShortestMatch = 4;
constexpr int kNoNumberMessage = 101;  // "Žiadne číslo"

bool IsDialledNumber(std::string_view number) {
  return std::all_of(number.begin(), number.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '#'; });
}

}  // namespace

NameIndex::NameIndex(const NameSources& sources)
    : phone_(Build(sources.phone_list)), local_(Build(sources.local_list)) {}

NameIndex::ListIndex NameIndex::Build(const PhoneBookList* list) {
  ListIndex index;
  if (list == nullptr) return index;
  index.names.reserve(list->size());
  index.numbers.reserve(list->size());
  for (const PhoneBookEntry& entry : *list) {
    const auto position = static_cast<std::uint32_t>(index.names.size());
    index.names.push_back(entry.name);
    if (entry.number.size() < kShortestMatch) continue;
    index.numbers.push_back({std::string(entry.number.rbegin(), entry.number.rend()), position});
  }
  std::sort(index.numbers.begin(), index.numbers.end(), [](const Number& a, const Number& b) {
    const int order = a.reversed.compare(b.reversed);
    return order != 0 ? order < 0 : a.position < b.position;
  });
  const std::size_t n = index.numbers.size();
  if (n == 0) return index;
  std::vector<std::uint32_t>& level0 = index.first_of.emplace_back(n);
  for (std::size_t i = 0; i < n; ++i) level0[i] = index.numbers[i].position;
  for (std::size_t span = 2; span <= n; span *= 2) {
    const std::vector<std::uint32_t>& below = index.first_of.back();
    std::vector<std::uint32_t> level(n - span + 1);
    for (std::size_t i = 0; i < level.size(); ++i) {
      level[i] = std::min(below[i], below[i + span / 2]);
    }
    index.first_of.push_back(std::move(level));
  }
  return index;
}

std::uint32_t NameIndex::Find(const ListIndex& index, std::string_view number) {
  auto none = static_cast<std::uint32_t>(index.names.size());
  if (number.size() < kShortestMatch || index.numbers.empty()) return none;
  const std::string reversed(number.rbegin(), number.rend());
  const auto begin = index.numbers.begin();
  const auto end = index.numbers.end();
  auto before = [](const Number& item, std::string_view key) {
    return std::string_view(item.reversed) < key;
  };
  std::uint32_t best = none;
  // The entries at least as long as the number that end with all of it: one run of the
  // sorted numbers, whose first position the table gives.
  const auto from = std::lower_bound(begin, end, std::string_view(reversed), before);
  const auto to = std::partition_point(
      from, end, [&](const Number& item) { return item.reversed.starts_with(reversed); });
  if (from != to) {
    const auto i = static_cast<std::size_t>(from - begin);
    const auto length = static_cast<std::size_t>(to - from);
    std::size_t level = 0;
    while ((std::size_t{2} << level) <= length) ++level;
    const std::vector<std::uint32_t>& row = index.first_of[level];
    best = std::min(row[i], row[i + length - (std::size_t{1} << level)]);
  }
  // The shorter entries that are an ending of the number: the first of each such number.
  for (std::size_t length = kShortestMatch; length < number.size(); ++length) {
    const std::string_view ending = std::string_view(reversed).substr(0, length);
    const auto found = std::lower_bound(begin, end, ending, before);
    if (found != end && found->reversed == ending) best = std::min(best, found->position);
  }
  return best;
}

std::string NameIndex::NameFor(std::string_view number) const {
  if (!IsDialledNumber(number)) return std::string(number);
  if (number.empty()) return std::string(MessageText(kNoNumberMessage));
  for (const ListIndex* index : {&phone_, &local_}) {
    const std::uint32_t found = Find(*index, number);
    if (found < index->names.size()) return index->names[found];
  }
  return std::string(number);
}

}  // namespace tavoli

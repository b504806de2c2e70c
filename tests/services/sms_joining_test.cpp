#include "services/sms/sms_joining.h"

#include <gtest/gtest.h>

#include <string>

namespace tavoli {
namespace {

constexpr SmsStorage kSm = SmsStorage::kSm;
constexpr SmsStorage kMe = SmsStorage::kMe;

// One received PDU of a long message; the index also orders the list within a storage.
SmsMessage Part(SmsStorage storage, int index, std::uint16_t sequence, std::uint16_t total,
                std::string text, std::string sender = "+421900000001",
                std::uint16_t reference = 77) {
  SmsMessage m;
  m.storage = storage;
  m.index = index;
  m.status = kSmsReceivedRead;
  m.address = std::move(sender);
  m.concatenated = true;
  m.concat_reference = reference;
  m.concat_total = total;
  m.concat_sequence = sequence;
  m.part_text = std::move(text);
  return m;
}

SmsMessage Ordinary(SmsStorage storage, int index, std::string text) {
  SmsMessage m;
  m.storage = storage;
  m.index = index;
  m.address = "+421900000001";
  m.part_text = m.joined_text = std::move(text);
  return m;
}

struct Shown {
  std::string text;
  std::vector<SmsPartLocation> parts;
  bool partial;
  friend bool operator==(const Shown&, const Shown&) = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  os << '"' << s.text << "\" [";
  for (const auto& p : s.parts) os << SmsStorageName(p.storage) << p.index << ' ';
  return os << "]" << (s.partial ? " partial" : "");
}

std::vector<Shown> Join(std::vector<SmsMessage> messages) {
  SmsList list;
  list.InsertAll(std::move(messages));
  JoinSmsParts(list);
  std::vector<Shown> shown;
  for (const SmsMessage& m : list) shown.push_back({m.joined_text, m.parts, m.partial});
  return shown;
}

TEST(JoinSmsParts, Cases) {
  using P = std::vector<SmsPartLocation>;
  struct Case {
    const char* name;
    std::vector<SmsMessage> messages;
    std::vector<Shown> shown;
  } cases[] = {
      {"three parts, the second stored first",
       {Part(kSm, 1, 2, 3, "B"), Part(kSm, 2, 1, 3, "A"), Part(kSm, 3, 3, 3, "C")},
       {{"ABC", P{{kSm, 2}, {kSm, 1}, {kSm, 3}}, false}}},
      {"ordinary messages stay as they are",
       {Ordinary(kSm, 1, "x"), Part(kSm, 2, 1, 2, "A"), Part(kSm, 3, 2, 2, "B"),
        Ordinary(kMe, 1, "y")},
       {{"x", P{}, false}, {"AB", P{{kSm, 2}, {kSm, 3}}, false}, {"y", P{}, false}}},
      {"same reference from two senders stays apart",
       {Part(kSm, 1, 1, 2, "A1", "+1111"), Part(kSm, 2, 1, 2, "B1", "+2222"),
        Part(kSm, 3, 2, 2, "B2", "+2222"), Part(kSm, 4, 2, 2, "A2", "+1111")},
       {{"A1A2", P{{kSm, 1}, {kSm, 4}}, false}, {"B1B2", P{{kSm, 2}, {kSm, 3}}, false}}},
      {"same reference, other total stays apart",
       {Part(kSm, 1, 1, 2, "A1"), Part(kSm, 2, 1, 3, "B1"), Part(kSm, 3, 2, 2, "A2")},
       {{"A1A2", P{{kSm, 1}, {kSm, 3}}, false}, {"B1", P{{kSm, 2}}, true}}},
      {"other reference stays apart",
       {Part(kSm, 1, 1, 2, "A1", "+1", 5), Part(kSm, 2, 2, 2, "B2", "+1", 6)},
       {{"A1", P{{kSm, 1}}, true}, {"B2", P{{kSm, 2}}, true}}},
      {"parts in both storages keep their own storage",
       {Part(kMe, 1, 2, 2, "B"), Part(kSm, 5, 1, 2, "A")},
       {{"AB", P{{kSm, 5}, {kMe, 1}}, false}}},
      {"first part without its followers", {Part(kSm, 1, 1, 3, "A")}, {{"A", P{{kSm, 1}}, true}}},
      {"a missing middle part",
       {Part(kSm, 1, 1, 3, "A"), Part(kSm, 2, 3, 3, "C")},
       {{"AC", P{{kSm, 1}, {kSm, 2}}, true}}},
      {"orphans are joined among themselves and shown",
       {Part(kSm, 4, 3, 3, "C"), Part(kSm, 6, 2, 3, "B")},
       {{"BC", P{{kSm, 6}, {kSm, 4}}, true}}},
      {"a second copy of a message is its own message",
       {Part(kSm, 1, 1, 2, "A"), Part(kSm, 2, 2, 2, "B"), Part(kMe, 1, 1, 2, "A"),
        Part(kMe, 2, 2, 2, "B")},
       {{"AB", P{{kSm, 1}, {kSm, 2}}, false}, {"AB", P{{kMe, 1}, {kMe, 2}}, false}}},
      {"a left-over copy of a part",
       {Part(kSm, 1, 1, 2, "A"), Part(kSm, 2, 2, 2, "B"), Part(kSm, 3, 2, 2, "B")},
       {{"AB", P{{kSm, 1}, {kSm, 2}}, false}, {"B", P{{kSm, 3}}, true}}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Join(std::move(c.messages)), c.shown) << "row: " << c.name;
  }
}

TEST(JoinSmsParts, MoreThanTenParts) {
  std::vector<SmsMessage> messages;
  std::string expected;
  std::vector<SmsPartLocation> locations;
  for (int sequence = 1; sequence <= 255; ++sequence) {
    const std::string text = std::to_string(sequence) + ",";
    // Stored backwards, so that every part is found out of order.
    messages.push_back(Part(kSm, 300 - sequence, static_cast<std::uint16_t>(sequence), 255, text));
    expected += text;
    locations.push_back({kSm, 300 - sequence});
  }
  EXPECT_EQ(Join(std::move(messages)), (std::vector<Shown>{{expected, locations, false}}));
}

TEST(JoinSmsParts, JoiningAgainChangesNothing) {
  SmsList list;
  list.InsertAll({Part(kSm, 1, 2, 3, "B"), Part(kSm, 2, 1, 3, "A"), Part(kSm, 3, 3, 3, "C"),
                  Part(kSm, 4, 3, 3, "c")});
  JoinSmsParts(list);
  JoinSmsParts(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].joined_text, "ABC");
  EXPECT_EQ(list[1].joined_text, "c");
  EXPECT_TRUE(list[1].partial);
}

TEST(JoinSmsParts, JoinedMessageIsMarkedInTheView) {
  SmsList list;
  list.InsertAll({Part(kSm, 1, 2, 2, "B"), Part(kSm, 2, 1, 2, "A")});
  JoinSmsParts(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(SmsInfoText(list[0]), " SM  EMS");
  EXPECT_EQ(SmsDeletionTargets(list[0]), (std::vector<SmsPartLocation>{{kSm, 2}, {kSm, 1}}));
}

}  // namespace
}  // namespace tavoli

#include "services/sms/sms_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tavoli {
namespace {

SmsMessage Message(SmsStorage storage, std::uint8_t status, std::string sort_key, int index,
                   std::string text = {}) {
  SmsMessage m;
  m.storage = storage;
  m.status = status;
  m.sort_key = std::move(sort_key);
  m.index = index;
  m.joined_text = std::move(text);
  return m;
}

std::vector<std::string> Texts(const SmsList& list) {
  std::vector<std::string> texts;
  for (const SmsMessage& m : list) texts.push_back(m.joined_text);
  return texts;
}

TEST(SmsList, ViewOrder) {
  SmsList list;
  // Inserted in an order that each key has to correct.
  list.Insert(Message(SmsStorage::kMe, 0, "2001/01/01 10:00:00", 1, "ME unread"));
  list.Insert(Message(SmsStorage::kSm, 3, "", 9, "SM sent"));
  list.Insert(Message(SmsStorage::kSm, 1, "2001/06/12 15:17:09", 2, "SM read later"));
  list.Insert(Message(SmsStorage::kSm, 1, "2001/06/12  9:17:09", 5, "SM read earlier"));
  list.Insert(Message(SmsStorage::kSm, 1, "", 7, "SM read no time"));
  list.Insert(Message(SmsStorage::kSm, 0, "2002/01/01 00:00:00", 4, "SM unread"));
  list.Insert(Message(SmsStorage::kSm, 1, "2001/06/12 15:17:09", 1, "SM read later, lower index"));
  list.Insert(Message(SmsStorage::kSm, 2, "", 3, "SM unsent"));
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"SM unread", "SM read no time", "SM read earlier",
                                      "SM read later, lower index", "SM read later", "SM unsent",
                                      "SM sent", "ME unread"}));
}

TEST(SmsList, EqualMessagesKeepInsertionOrderAndBatchesMatchSingleInserts) {
  std::mt19937 random(3);
  std::vector<SmsMessage> messages;
  for (int i = 0; i < 500; ++i) {
    // Few distinct keys, so that many compare equal.
    messages.push_back(Message(static_cast<SmsStorage>(random() % 2),
                               static_cast<std::uint8_t>(random() % 4),
                               random() % 3 ? "2001/01/0" + std::to_string(random() % 3) : "",
                               static_cast<int>(random() % 5), std::to_string(i)));
  }
  SmsList one_by_one;
  for (const auto& m : messages) one_by_one.Insert(m);
  SmsList batched;
  batched.InsertAll({messages.begin(), messages.begin() + 200});
  batched.InsertAll({messages.begin() + 200, messages.end()});
  EXPECT_EQ(Texts(batched), Texts(one_by_one));
  for (std::size_t i = 1; i < one_by_one.size(); ++i) {
    const SmsMessage& a = one_by_one[i - 1];
    const SmsMessage& b = one_by_one[i];
    ASSERT_FALSE(SmsMessageLess(b, a)) << i;
    if (!SmsMessageLess(a, b)) {
      ASSERT_LT(std::stoi(a.joined_text), std::stoi(b.joined_text));
    }
  }
}

TEST(SmsList, RemoveAtAndRemoveIf) {
  SmsList list;
  for (int i = 1; i <= 5; ++i) list.Insert(Message(SmsStorage::kSm, 0, "", i, std::to_string(i)));
  list.RemoveAt(0);
  list.RemoveAt(99);  // beyond the end: nothing
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"2", "3", "4", "5"}));
  list.RemoveIf([](std::size_t i) { return i % 2 == 1; });
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"2", "4"}));
  list.Clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

TEST(SmsList, MovingHandsTheMessagesOver) {
  SmsList a;
  a.Insert(SmsMessage{});
  a.Insert(SmsMessage{});
  SmsList b(std::move(a));
  EXPECT_EQ(b.size(), 2u);
  EXPECT_TRUE(a.empty());  // NOLINT: a moved-from list is empty and usable
  a.Insert(SmsMessage{});
  b = std::move(a);
  EXPECT_EQ(b.size(), 1u);
}

}  // namespace
}  // namespace tavoli

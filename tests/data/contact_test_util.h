// Helpers of the contact tests: a folder with a contacts table, contacts made in one line,
// a user interface that records what it was told and presses Esc on cue, and a phone that
// keeps its vCard objects in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/contacts/contact_list.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_table.h"
#include "data/vcard_object_store.h"
#include "support/temp_dir.h"
#include "texts/user_interface.h"

namespace tavoli::contacttest {

inline ContactRecord Contact(int index, std::string_view display_name,
                             std::string_view tel_cell = {}) {
  ContactRecord c;
  c.index = static_cast<std::int16_t>(index);
  c.display_name = display_name;
  c.tel_cell = tel_cell;
  return c;
}

// A folder with the path of a contacts table in it (the table itself is up to the test).
class TableTest : public ::testing::Test {
 protected:
  std::string path() const { return dir_.File("TAVOLI.DBF"); }

  // Writes contacts straight into the table, as an earlier run of the program left them.
  void SaveAsEarlierRun(std::vector<ContactRecord> contacts) {
    ContactList list = OpenContactList(path(), false);
    for (auto& c : contacts) ASSERT_TRUE(list.Insert(std::move(c)));
    ASSERT_TRUE(SaveContacts(list));
  }

  // Returns field `field` of record `record` as the file stores it, trailing blanks removed.
  std::string RawField(std::int64_t record, int field) {
    DbfTable table;
    table.Open(path(), DbfMode::ReadOnly);
    table.GoTo(record);
    table.ReadRecord();
    EXPECT_EQ(table.LastError(), 0) << "record " << record;
    return table.GetFieldTrimmed(field);
  }

  // Overwrites one field of a record behind the program's back.
  void SetRawField(std::int64_t record, int field, const std::string& value) {
    DbfTable table;
    table.Open(path(), DbfMode::Update);
    table.GoTo(record);
    table.ReadRecord();
    table.SetField(field, value);
    table.GoTo(record);
    table.WriteRecord();
    ASSERT_EQ(table.LastError(), 0);
  }

  std::int64_t RecordCount() {
    DbfTable table;
    table.Open(path(), DbfMode::ReadOnly);
    return table.RecordCount();
  }

  // The indexes of the list, in list order.
  static std::vector<int> Indexes(const ContactList& list) {
    std::vector<int> out;
    for (const auto& c : list) out.push_back(c.index);
    return out;
  }

  testing::TempDir dir_;
};

class RecordingUi : public UserInterface {
 public:
  Button Box(BoxKind kind, std::string_view, std::string_view text) override {
    boxes.push_back({kind, std::string(text)});
    return Button::kOk;
  }
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view text) override { progress.emplace_back(text); }
  std::optional<std::string> AskAccessCode(std::string_view) override { return std::nullopt; }
  std::optional<PukAnswer> AskPuk(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  void Yield(int, int) override {}
  bool EscPressed() override {
    ++esc_queries;
    return esc_at_query == esc_queries;
  }

  struct ShownBox {
    BoxKind kind;
    std::string text;
  };
  std::vector<ShownBox> boxes;
  std::vector<std::string> progress;
  int esc_queries = 0;
  int esc_at_query = -1;  // Esc was pressed before this query (1 is the first)
};

// A phone that keeps its cards in memory.
class FakeVCardStore : public VCardObjectStore {
 public:
  std::optional<VCardIndexRange> Indexes() override { return range; }
  bool Read(int index, std::size_t capacity, std::string& bytes) override {
    reads.push_back(index);
    read_error_boxes.push_back(ui != nullptr && ui->error_boxes_enabled());
    if (dead_from && index >= *dead_from) return false;
    const auto it = cards.find(index);
    bytes = it == cards.end() ? std::string() : it->second.substr(0, capacity);
    return true;
  }
  bool Write(int index, std::string_view bytes) override {
    writes.push_back(index);
    if (refuse.count(index) != 0) return false;
    cards[index] = std::string(bytes);
    return true;
  }
  bool Erase(int index) override {
    cards.erase(index);
    return true;
  }

  std::optional<VCardIndexRange> range = VCardIndexRange{1, 10};
  std::map<int, std::string> cards;
  std::optional<int> dead_from;  // the line is gone from this index on
  std::set<int> refuse;          // writes the phone refuses
  std::vector<int> reads;
  std::vector<bool> read_error_boxes;  // whether error boxes were on during each read
  std::vector<int> writes;
  const UserInterface* ui = nullptr;
};

}  // namespace tavoli::contacttest

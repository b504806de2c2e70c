// The gateway's tables on both databases: the migration, taking a message exactly once,
// long messages joined across a restart, delivery reports matched to their parts.
#include "gateway/gateway_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "gateway/database.h"
#include "gateway_rig.h"

namespace tavoli::gateway {
namespace {

using testing::PostgresCluster;
using testing::TempDir;

// Exercises GatewayStore against real SQLite and PostgreSQL databases, running each test once per
// kind. SetUp points target_ at a cluster or file belonging to that one test, and Open connects to
// that target, so two calls in a test give two connections to the same data. A store works on a
// borrowed Database under a service name, and a new store with the same name stands for a
// restarted service. Each test migrates before it queues or receives anything. Times are plain
// numbers passed in, so nothing waits for a clock.
class GatewayStoreTest : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  void SetUp() override {
    if (GetParam() == DatabaseKind::kPostgres) {
      cluster_ = std::make_unique<PostgresCluster>();
      // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
      // empty target.
      ASSERT_TRUE(cluster_->ok()) << cluster_->why();
      target_.postgres = cluster_->connection();
    } else {
      target_.sqlite_path = dir_.path() + "/smsd.db";
    }
  }
  std::unique_ptr<Database> Open() {
    std::string error;
    auto db = OpenDatabase(target_, &error);
    // ASSERT_TRUE needs a function returning void, so this only records the failure, and callers
    // must check the pointer before using it.
    EXPECT_TRUE(db) << error;
    return db;
  }

  // Members go in reverse order, after the test body's own connections are closed, so the folder
  // outlives everything that uses it.
  TempDir dir_;
  std::unique_ptr<PostgresCluster> cluster_;
  DatabaseTarget target_;
};

// Builds one part of a three-part message, with sender and reference fixed so that the parts
// belong together. The storage index and the sequence are separate: Part(4, 2, "BB") is the second
// part, lies in slot 4 and has the PDU "PDU4", which Known and Forget are later asked for.
ReceivedPdu Part(int index, int sequence, const std::string& text) {
  ReceivedPdu p;
  p.storage = "SM";
  p.index = index;
  p.pdu = "PDU" + std::to_string(index);
  p.sender = "+421905000001";
  p.text = text;
  p.sent_time = "2004/03/05  9:07:03";
  p.coding = "7bit";
  p.concatenated = true;
  p.concat_reference = 7;
  p.concat_total = 3;
  p.concat_sequence = sequence;
  return p;
}

TEST_P(GatewayStoreTest, MigratesOnceAndRefusesANewerSchema) {
  auto db = Open();
  ASSERT_TRUE(db);
  GatewayStore store(*db, "a");
  ASSERT_TRUE(store.Migrate()) << store.error();
  ASSERT_TRUE(store.Migrate()) << "a second start finds its tables: " << store.error();
  EXPECT_EQ(store.SchemaVersion(), kSchemaVersion);
  {
    SCOPED_TRACE("a database of version 1 is brought up to date");
    // Puts the indexes and the version number back to their version 1 form, so the next Migrate
    // has a real step to run.
    ASSERT_TRUE(db->Exec("DROP INDEX outbox_queue"));
    ASSERT_TRUE(db->Exec("DROP INDEX outbox_parts_open"));
    ASSERT_TRUE(db->Exec("CREATE INDEX outbox_due ON outbox (state, priority, id)"));
    ASSERT_TRUE(db->Exec("UPDATE smsd_schema SET version = 1"));
    ASSERT_TRUE(store.Migrate()) << store.error();
    // The literal 2 ties this block to the current schema; a higher kSchemaVersion needs this
    // number changed too.
    EXPECT_EQ(store.SchemaVersion(), 2);
    // The statement has to fail because the name is already in use, which shows that the step
    // created the index again.
    EXPECT_FALSE(db->Exec("CREATE INDEX outbox_queue ON outbox (id)")) << "made by the step";
  }
  ASSERT_TRUE(db->Exec("UPDATE smsd_schema SET version = 99"));
  EXPECT_FALSE(store.Migrate());
  EXPECT_NE(store.error().find("newer"), std::string::npos) << store.error();
}

TEST_P(GatewayStoreTest, AMessageIsTakenByOneServiceAndResumedAfterARestart) {
  auto db_a = Open();
  auto db_b = Open();
  ASSERT_TRUE(db_a && db_b);
  GatewayStore a(*db_a, "a");
  GatewayStore b(*db_b, "b");
  ASSERT_TRUE(a.Migrate()) << a.error();
  long long first = 0, second = 0;
  ASSERT_TRUE(a.Enqueue({.recipient = "+421900000001", .text = "jedna"}, &first));
  // Queued later but with priority 5, so taking messages by id alone would fail the first check
  // below.
  ASSERT_TRUE(a.Enqueue({.recipient = "+421900000002", .text = "dva", .priority = 5}, &second));
  ASSERT_TRUE(
      a.Enqueue({.recipient = "+421900000003", .text = "neskôr", .not_before = 2000}, nullptr));

  const auto taken = a.TakeNext(1000);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->id, second) << "the higher priority goes first";
  const auto other = b.TakeNext(1000);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->id, first);
  // Finishing comes before the next take, because a service that still holds a message is given
  // that one again.
  ASSERT_TRUE(b.Finish(first, true, "", 1000));
  EXPECT_FALSE(b.TakeNext(1000)) << "the third is not due before 2000";

  // A restarted service goes on with what it took; the other never sees it.
  GatewayStore a_again(*db_a, "a");
  const auto resumed = a_again.TakeNext(1000);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->id, second);
  EXPECT_EQ(resumed->state, "taken");
  ASSERT_TRUE(a_again.Finish(second, true, "", 1001));
  // Time 1001 is still before 2000, so the third message stays in the queue.
  EXPECT_FALSE(a_again.TakeNext(1001));
}

TEST_P(GatewayStoreTest, ALongMessageIsJoinedInOrderAcrossARestart) {
  auto db = Open();
  ASSERT_TRUE(db);
  {
    GatewayStore store(*db, "a");
    ASSERT_TRUE(store.Migrate());
    // The parts arrive in the order 2, 3, 1, so joining them by arrival would give "BBCCAA".
    ASSERT_TRUE(store.Receive(Part(4, 2, "BB"), 10)) << store.error();
    EXPECT_TRUE(store.Known("SM", 4, "PDU4"));
    EXPECT_TRUE(store.Inbox().empty());
  }
  GatewayStore store(*db, "a");
  ASSERT_TRUE(store.Receive(Part(1, 3, "CC"), 20));
  // Counting this repeat would make three parts (BB, CC, CC) and complete the message without its
  // beginning; the empty inbox below rules that out.
  ASSERT_TRUE(store.Receive(Part(1, 3, "CC"), 21)) << "the same part twice counts once";
  EXPECT_TRUE(store.Inbox().empty());
  ASSERT_TRUE(store.Receive(Part(2, 1, "AA"), 30));
  const auto inbox = store.Inbox();
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(inbox[0].text, "AABBCC");
  EXPECT_EQ(inbox[0].parts, 3);
  // Forgetting one slot leaves the others known, although their parts went into the same message.
  EXPECT_TRUE(store.Forget("SM", 4, "PDU4"));
  EXPECT_FALSE(store.Known("SM", 4, "PDU4"));
  EXPECT_TRUE(store.Known("SM", 2, "PDU2"));
}

TEST_P(GatewayStoreTest, AReportConfirmsTheLatestSentPartWithItsReference) {
  auto db = Open();
  ASSERT_TRUE(db);
  GatewayStore store(*db, "a");
  ASSERT_TRUE(store.Migrate());
  long long old_id = 0, new_id = 0;
  ASSERT_TRUE(store.Enqueue({.recipient = "+421900000001", .text = "stará"}, &old_id));
  ASSERT_TRUE(store.Enqueue({.recipient = "+421900000001", .text = "nová"}, &new_id));
  // Both messages get a part with reference 9, sent at 100 and at 200, so only the time of sending
  // tells them apart. Each is finished before the next TakeNext, which would otherwise return the
  // same message again.
  for (const auto& [id, at] : {std::pair{old_id, 100LL}, std::pair{new_id, 200LL}}) {
    ASSERT_TRUE(store.TakeNext(at));
    OutboxPart part{.message_id = id, .sequence = 1, .pdu = "00", .tpdu_length = 1, .reference = 9};
    ASSERT_TRUE(store.AddParts({part}, 10));
    part.state = "sent";
    part.sent_at = at;
    ASSERT_TRUE(store.UpdatePart(part));
    ASSERT_TRUE(store.Finish(id, true, "", at));
  }
  EXPECT_TRUE(store.MatchReport(9, 0, 300));
  EXPECT_EQ(store.Parts(new_id)[0].report_status, 0);
  // A value of -1 means no report has come; the older part must keep it.
  EXPECT_EQ(store.Parts(old_id)[0].report_status, -1);
  // The old part still waits for a report with reference 9, so only the service name keeps this
  // one from matching.
  EXPECT_FALSE(GatewayStore(*db, "b").MatchReport(9, 0, 300)) << "another service's parts";
  // The 10 saved by AddParts wins over the argument, which is returned only while nothing is
  // saved.
  EXPECT_EQ(store.NextReference(145), 10);
}

// The first part is written "storing" with the parts (a run killed before it reached the phone
// settles it from the phone's storage), and the last part's record ends its message with it.
TEST_P(GatewayStoreTest, PartsKeepTheirStateAndTheLastOneEndsItsMessage) {
  auto db = Open();
  ASSERT_TRUE(db);
  GatewayStore store(*db, "a");
  ASSERT_TRUE(store.Migrate());
  long long id = 0;
  ASSERT_TRUE(store.Enqueue({.recipient = "+421900000001", .text = "dlhá"}, &id));
  ASSERT_TRUE(store.TakeNext(100));
  OutboxPart first{.message_id = id, .sequence = 1, .pdu = "00", .tpdu_length = 1, .reference = 7};
  first.state = "storing";
  // No state is set here, so the part is stored with the default, "pending".
  OutboxPart second{.message_id = id, .sequence = 2, .pdu = "01", .tpdu_length = 1, .reference = 8};
  ASSERT_TRUE(store.AddParts({first, second}, 9));
  auto parts = store.Parts(id);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].state, "storing");
  EXPECT_EQ(parts[1].state, "pending");
  EXPECT_EQ(store.UnsettledMessages(), std::vector<long long>{id});

  // Changes only the local copies; the database learns of them through the two calls that follow,
  // one for each part.
  for (OutboxPart& part : parts) part.state = "sent";
  ASSERT_TRUE(store.UpdatePart(parts[0]));
  // Records the part and ends the message at 200 in one call, so no separate Finish is needed.
  ASSERT_TRUE(store.FinishWithPart(parts[1], 200));
  EXPECT_EQ(store.Parts(id)[1].state, "sent");
  ASSERT_EQ(store.Outbox().size(), 1u);
  EXPECT_EQ(store.Outbox()[0].state, "sent");
  EXPECT_EQ(store.Outbox()[0].finished, 200);
  EXPECT_TRUE(store.UnsettledMessages().empty());
}

// A batch is taken in one transaction made of calls that have transactions of their own:
// they join it, and a batch given up leaves no trace (the messages queued for any gateway,
// no parts); a batch kept holds them all.
TEST_P(GatewayStoreTest, ABatchTakenTogetherIsKeptOrGivenUpWhole) {
  auto db = Open();
  ASSERT_TRUE(db);
  GatewayStore store(*db, "a");
  ASSERT_TRUE(store.Migrate()) << store.error();
  for (const char* text : {"jedna", "dva", "tri"}) {
    ASSERT_TRUE(store.Enqueue({.recipient = "+421900000001", .text = text}, nullptr));
  }
  // The value returned by the inner function decides the transaction: false undoes both takes and
  // their parts, true keeps them.
  const auto take_two = [&](bool keep) {
    return store.Atomically([&] {
      for (int i = 0; i < 2; ++i) {
        // Gives a different message on each pass although the first is still held; TakeNext would
        // return the held one again.
        const std::optional<OutboxMessage> m = store.TakeQueued(0);
        if (!m) return false;
        OutboxPart part;
        part.message_id = m->id;
        part.pdu = "00";
        part.state = "storing";
        if (!store.AddParts({part}, 150 + i)) return false;
      }
      return keep;
    });
  };
  EXPECT_FALSE(take_two(false));
  for (const auto& m : store.Outbox()) {
    EXPECT_EQ(m.state, "queued") << m.text;
    EXPECT_TRUE(store.Parts(m.id).empty()) << m.text;
  }
  // The references 150 and 151 were undone with the batch, so the fallback 145 comes back.
  EXPECT_EQ(store.NextReference(145), 145);
  ASSERT_TRUE(take_two(true)) << store.error();
  const auto outbox = store.Outbox();
  ASSERT_EQ(outbox.size(), 3u);
  EXPECT_EQ(outbox[0].state, "taken");
  EXPECT_EQ(outbox[1].state, "taken");
  EXPECT_EQ(outbox[2].state, "queued");
  EXPECT_EQ(store.Parts(outbox[1].id).at(0).state, "storing");
  // The second pass saved 150 + 1 = 151, replacing the 150 of the first.
  EXPECT_EQ(store.NextReference(145), 151);
  EXPECT_EQ(store.UnsettledMessages(), (std::vector<long long>{outbox[0].id, outbox[1].id}));
}

INSTANTIATE_TEST_SUITE_P(Databases, GatewayStoreTest,
                         ::testing::Values(DatabaseKind::kSqlite, DatabaseKind::kPostgres),
                         [](const auto& info) {
                           // The returned word ends the test's name in place of a number, so it
                           // must be unique and purely alphanumeric.
                           return info.param == DatabaseKind::kSqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace tavoli::gateway

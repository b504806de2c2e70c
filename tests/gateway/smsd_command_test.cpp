// tavolictl smsd over the gateway's database: what a shell script puts into the outbox and
// reads back, as JSON lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "gateway/database.h"
#include "gateway/gateway_store.h"
#include "gateway_rig.h"

namespace tavoli::gateway {
namespace {

using nlohmann::json;
using testing::BuiltProgram;
using testing::RunProgram;

// Runs the built tavolictl as a separate process on a temporary SQLite file and checks its exit
// status and printed JSON. Lines parses the output line by line and throws on anything that is not
// JSON, so stray text fails the test. The test first queues a message through the command, then
// opens the same file itself in the role of a gateway, and finally reads those rows back through
// the command. The order matters, since the later steps count on what the earlier ones stored.
std::vector<json> Lines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

TEST(SmsdCommand, SendsIntoTheOutboxAndReadsTheTablesBack) {
  testing::TempDir dir;
  const std::string db_path = dir.path() + "/smsd.db";
  const std::vector<std::string> ctl = {BuiltProgram("src/cli/tavolictl"), "smsd", "--database",
                                        db_path};
  auto with = [&](std::vector<std::string> more) {
    // Works on a copy, so the arguments of one call do not pile up in the next.
    std::vector<std::string> argv = ctl;
    argv.insert(argv.end(), more.begin(), more.end());
    return RunProgram(argv);
  };
  const auto sent = with({"send", "--to", "+421905123456", "--text", "Dvere otvorené", "--unicode",
                          "--report", "--priority", "3"});
  ASSERT_EQ(sent.status, 0) << sent.out;
  // The whole object is compared, so an extra field would fail as well; the id is 1 because the
  // file is new.
  EXPECT_EQ(Lines(sent.out)[0], (json{{"id", 1}, {"state", "queued"}}));
  EXPECT_EQ(with({"send", "--to", "+421905123456"}).status, 2) << "the text is required";

  const auto outbox = with({"outbox"});
  ASSERT_EQ(outbox.status, 0);
  const auto rows = Lines(outbox.out);
  // One row also shows that the refused send above queued nothing.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["text"], "Dvere otvorené");
  EXPECT_EQ(rows[0]["state"], "queued");
  EXPECT_EQ(rows[0]["priority"], 3);

  // What a gateway received and said shows in the inbox and the status.
  std::string error;
  auto db = OpenDatabase({db_path, ""}, &error);
  ASSERT_TRUE(db) << error;
  // Migrate is not called here: the tables are already there from the first send.
  GatewayStore store(*db, "office");
  ReceivedPdu pdu{.storage = "SM",
                  .index = 1,
                  .pdu = "00",
                  .sender = "+421905000001",
                  .text = "Ďakujem",
                  .sent_time = "2004/03/05  9:07:03",
                  .coding = "ucs2"};
  ASSERT_TRUE(store.Receive(pdu, 100));
  ASSERT_TRUE(store.Receive({.storage = "SM",
                             .index = 2,
                             .pdu = "01",
                             .sender = "+421905000002",
                             .text = "druhá",
                             .sent_time = "",
                             .coding = "7bit"},
                            101));
  ASSERT_TRUE(store.SetStatus("no-phone", "no answer on /dev/ttyUSB0", 102));
  // The two messages received have ids 1 and 2, and --after leaves out the id it names, so only
  // the second is listed.
  const auto inbox = Lines(with({"inbox", "--after", "1"}).out);
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(inbox[0]["text"], "druhá");
  EXPECT_EQ(inbox[0]["service"], "office");
  EXPECT_EQ(Lines(with({"status"}).out)[0], (json{{"service", "office"},
                                                  {"state", "no-phone"},
                                                  {"detail", "no answer on /dev/ttyUSB0"},
                                                  {"updated", 102}}));
}

}  // namespace
}  // namespace tavoli::gateway

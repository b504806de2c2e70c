#include "session/backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::SimulatedPhoneRig;

// The default phone with nothing stored: no entries, messages or objects.
phonesim::Scenario EmptyPhone() {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  for (auto& storage : scenario.phone.phonebooks) storage.entries.clear();
  scenario.phone.messages.sm.messages.clear();
  scenario.phone.messages.me.messages.clear();
  scenario.phone.objects.stored.clear();
  scenario.phone.operators.preferred.clear();
  scenario.phone.messages.service_centre.clear();
  return scenario;
}

// The default phone with one SIM entry that has a number and no name.
phonesim::Scenario PhoneWithANamelessEntry() {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  for (auto& storage : scenario.phone.phonebooks) {
    if (storage.code == "SM") storage.entries.push_back({12, "0905777888", 129, ""});
  }
  return scenario;
}

// The members a backup keeps but a restore never writes back.
bool KeptOnly(const std::string& name) {
  return name.starts_with("calls/") || name.starts_with("states/");
}

// What a backup holds, without its manifest (which has the date) and with each message
// list as its sorted lines without the index: a message written back takes a free index.
std::map<std::string, std::string> Contents(const std::vector<BackupMember>& members) {
  std::map<std::string, std::string> out;
  for (const BackupMember& m : members) {
    if (m.name == "manifest.json" || KeptOnly(m.name)) continue;
    if (!m.name.starts_with("sms/")) {
      out[m.name] = m.bytes;
      continue;
    }
    std::vector<std::string> lines;
    std::istringstream in(m.bytes);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(',')));
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) out[m.name] += line + "\n";
  }
  return out;
}

std::vector<BackupMember> BackupOf(SimulatedPhoneRig& rig) {
  std::vector<BackupMember> members;
  EXPECT_TRUE(ReadPhoneBackup(rig.context, members));
  return members;
}

TEST(Backup, RestoredIntoAnEmptyPhoneGivesTheSameContentsAlsoWhenBrokenOffAndRunAgain) {
  SimulatedPhoneRig full(PhoneWithANamelessEntry());
  ASSERT_TRUE(full.Connect());
  const std::vector<BackupMember> saved = BackupOf(full);
  ASSERT_TRUE(VerifyBackup(saved).empty()) << VerifyBackup(saved);
  const auto expected = Contents(saved);
  for (const char* name : {"phonebooks/SM.csv", "sms/SM.pdu", "organiser/1.vcs", "logos/0.bmp",
                           "melodies/0.mid", "cards/1.vcf", "networks/preferred.csv",
                           "networks/centre.txt"}) {
    ASSERT_TRUE(expected.contains(name)) << name;
    EXPECT_FALSE(expected.at(name).empty()) << name;
  }

  SimulatedPhoneRig empty(EmptyPhone());
  ASSERT_TRUE(empty.Connect());
  empty.ui.access_codes.push_back("4321");  // the PIN2 that writing FD asks for
  const RestorePlan first = PlanRestore(empty.context, saved, kAllBackupKinds);
  EXPECT_TRUE(first.read_ok);
  // The phone's one status report cannot be written back; nothing else is kept out.
  ASSERT_EQ(first.refused.size(), 1u);
  EXPECT_NE(Cp1250ToUtf8(first.refused[0]).find("hlásenie o doručení"), std::string::npos)
      << first.refused[0];
  int added = 0;
  for (const RestoreCount& c : first.counts) {
    // The empty phone's own service centre is another one.
    EXPECT_EQ(c.replaced, c.kind == "centre" ? 1 : 0) << c.kind << " " << c.storage;
    if (c.restored) EXPECT_EQ(c.left, 0) << c.kind << " " << c.storage;
    added += c.added;
  }
  EXPECT_EQ(added, static_cast<int>(first.entries.size() + first.messages.size() +
                                    first.objects.size() + first.networks.size()));
  EXPECT_EQ(first.centre, "+421903333000");

  // Ctrl+C half way through the messages: what was written stays, the rest is not.
  empty.EscAfter("AT+CMGW=", 4);
  EXPECT_FALSE(ApplyRestore(empty.context, first));
  const RestorePlan again = PlanRestore(empty.context, saved, kAllBackupKinds);
  EXPECT_LT(again.messages.size(), first.messages.size());
  EXPECT_TRUE(again.entries.empty()) << "the phonebooks were written before the break";
  EXPECT_TRUE(ApplyRestore(empty.context, again));

  auto without_report = expected;
  std::string& me = without_report["sms/ME.pdu"];
  const std::size_t report = me.find(",0,25,079124913033030006");
  ASSERT_NE(report, std::string::npos) << me;
  me.erase(report, me.find('\n', report) + 1 - report);
  EXPECT_EQ(Contents(BackupOf(empty)), without_report);
  const RestorePlan after = PlanRestore(empty.context, saved, kAllBackupKinds);
  EXPECT_FALSE(RestoreWrites(after)) << "a restore into the same phone again changes nothing";
  EXPECT_NE(expected.at("phonebooks/SM.csv").find("\"SM\",12,\"\",\"'0905777888\""),
            std::string::npos)
      << "the entry without a name came back: " << expected.at("phonebooks/SM.csv");
}

// The calls lists, the locks and the forwarding are in the archive as the phone reported
// them, and a restore lists them as left, writing none of them.
TEST(Backup, KeepsTheCallsListsLocksAndForwardingAndLeavesThemOnRestore) {
  SimulatedPhoneRig phone;
  ASSERT_TRUE(phone.Connect());
  const std::vector<BackupMember> saved = BackupOf(phone);
  std::map<std::string, std::string> by_name;
  for (const BackupMember& m : saved) by_name[m.name] = m.bytes;
  EXPECT_NE(by_name["calls/MC.csv"].find("'+421903555666"), std::string::npos)
      << by_name["calls/MC.csv"];
  EXPECT_NE(by_name["calls/RC.csv"].find("\"RC\",3,"), std::string::npos)
      << by_name["calls/RC.csv"];
  EXPECT_NE(by_name["calls/DC.csv"].find("\"DC\",2,"), std::string::npos)
      << by_name["calls/DC.csv"];
  EXPECT_NE(by_name["states/locks.jsonl"].find(
                "{\"class\":\"voice\",\"facility\":\"OI\",\"locked\":true}"),
            std::string::npos)
      << by_name["states/locks.jsonl"];
  EXPECT_NE(by_name["states/forwarding.jsonl"].find(
                "{\"class\":\"voice\",\"reason\":1,\"active\":true,\"number\":"
                "\"+421905000111\""),
            std::string::npos)
      << by_name["states/forwarding.jsonl"];
  EXPECT_NE(saved[0].bytes.find("\"calls/MC\": 2"), std::string::npos) << saved[0].bytes;
  EXPECT_NE(saved[0].bytes.find("\"locks\": 27"), std::string::npos) << saved[0].bytes;

  SimulatedPhoneRig empty(EmptyPhone());
  ASSERT_TRUE(empty.Connect());
  const RestorePlan plan = PlanRestore(empty.context, saved, kAllBackupKinds);
  int kept = 0;
  for (const RestoreCount& c : plan.counts) {
    if (c.restored) continue;
    ++kept;
    EXPECT_EQ(c.added + c.replaced, 0) << c.kind << " " << c.storage;
  }
  EXPECT_EQ(kept, 6) << "four calls lists, the locks and the forwarding";
  EXPECT_NE(Cp1250ToUtf8(RestoreChangesText(plan)).find("Zoznam hovorov MC: ponechá sa, ako je"),
            std::string::npos)
      << Cp1250ToUtf8(RestoreChangesText(plan));
}

// A preferred network at a position the SIM's list has not is named and not written; the
// networks alone are restored with --only networks.
TEST(Backup, PreferredNetworksStayWithinTheSimsList) {
  SimulatedPhoneRig phone;
  ASSERT_TRUE(phone.Connect());
  std::vector<BackupMember> saved = BackupOf(phone);
  phonesim::Scenario small = EmptyPhone();
  small.phone.operators.preferred_positions = 5;
  SimulatedPhoneRig target(small);
  ASSERT_TRUE(target.Connect());
  const RestorePlan plan = PlanRestore(target.context, saved, kBackupNetworks);
  EXPECT_TRUE(plan.entries.empty() && plan.messages.empty() && plan.objects.empty());
  ASSERT_EQ(plan.networks.size(), 3u);  // positions 1, 3 and 4 of 1, 3, 4, 7, 9
  ASSERT_EQ(plan.refused.size(), 2u);
  EXPECT_NE(Cp1250ToUtf8(plan.refused[0]).find("pozíciu 7 (1 až 5)"), std::string::npos)
      << plan.refused[0];
  EXPECT_TRUE(ApplyRestore(target.context, plan));
  const RestorePlan again = PlanRestore(target.context, saved, kBackupNetworks);
  EXPECT_TRUE(again.networks.empty());
  EXPECT_TRUE(again.centre.empty()) << "the centre was set by the first restore";
}

TEST(Backup, APhoneThatHoldsOtherThingsCountsThemAsReplacedOrLeft) {
  SimulatedPhoneRig phone;
  ASSERT_TRUE(phone.Connect());
  std::vector<BackupMember> saved = BackupOf(phone);
  for (BackupMember& m : saved) {
    if (m.name == "logos/0.bmp") m.bytes[m.bytes.size() - 1] ^= 0x55;
  }
  const RestorePlan plan = PlanRestore(phone.context, saved, kBackupLogos | kBackupPhonebooks);
  ASSERT_EQ(plan.objects.size(), 1u);
  EXPECT_EQ(plan.objects[0].index, 0);
  EXPECT_TRUE(plan.entries.empty());
  for (const RestoreCount& c : plan.counts) {
    EXPECT_EQ(c.added, 0) << c.kind << c.storage;
    EXPECT_EQ(c.replaced, c.kind == "logos" ? 1 : 0) << c.kind << c.storage;
  }
}

TEST(Backup, VerifyNamesWhatIsWrong) {
  SimulatedPhoneRig phone;
  ASSERT_TRUE(phone.Connect());
  const std::vector<BackupMember> saved = BackupOf(phone);
  struct Case {
    const char* name;
    void (*change)(std::vector<BackupMember>&);
    const char* names;  // a text the problem must hold
  } cases[] = {
      {"a damaged member", [](std::vector<BackupMember>& m) { m.back().bytes += "x"; },
       "poškodený"},
      {"a member missing", [](std::vector<BackupMember>& m) { m.pop_back(); }, "chýba"},
      {"a member not listed",
       [](std::vector<BackupMember>& m) {
         m.push_back({"logos/9.bmp", "BM"});
       },
       "logos/9.bmp"},
      {"a newer version",
       [](std::vector<BackupMember>& m) {
         const std::size_t at = m[0].bytes.find("\"version\": 1");
         m[0].bytes.replace(at, 12, "\"version\": 2");
       },
       "verzie 2"},
      {"no manifest", [](std::vector<BackupMember>& m) { m.erase(m.begin()); }, "manifest.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BackupMember> members = saved;
    c.change(members);
    const std::string problem = Cp1250ToUtf8(VerifyBackup(members));
    EXPECT_NE(problem.find(c.names), std::string::npos) << problem;
  }
}

TEST(BackupFile, WritesBesideTheFileAndReadsBackEveryMember) {
  testing::TempDir dir;
  const std::string path = dir.File("phone.tar");
  testing::WriteFileBytes(path, "the earlier backup");
  const std::vector<BackupMember> members = {{"manifest.json", "{}\n"},
                                             {"logos/0.bmp", std::string("BM\0\x01", 4)}};
  std::string error;
  ASSERT_TRUE(WriteBackupFile(path, members, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  std::vector<BackupMember> back;
  ASSERT_TRUE(ReadBackupFile(path, back, &error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].name, "logos/0.bmp");
  EXPECT_EQ(back[1].bytes, members[1].bytes);

  // A name that would leave the folder it is unpacked in is never written, and the earlier
  // file stays whole.
  EXPECT_FALSE(WriteBackupFile(path, {{"../x", "y"}}, &error));
  ASSERT_TRUE(ReadBackupFile(path, back, &error)) << error;
  EXPECT_EQ(back.size(), 2u);
  testing::WriteFileBytes(dir.File("cut.tar"), testing::ReadFileBytes(path).substr(0, 700));
  EXPECT_FALSE(ReadBackupFile(dir.File("cut.tar"), back, &error));
  EXPECT_FALSE(ReadBackupFile(dir.File("none.tar"), back, &error));
  EXPECT_NE(error.find("none.tar"), std::string::npos) << error;
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace tavoli

// tavolictl backup, backup --verify and restore over a real pty: the simulated phone's whole
// contents go into one archive and into a second, empty phone, which then backs up the same;
// a damaged archive is named and changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ctl_over_simulated_phone.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::CtlOverSimulatedPhone;
using Json = nlohmann::json;

// The default phone with nothing stored, as a scenario file in `dir`.
std::string EmptyPhoneScenario(const testing::TempDir& dir) {
  // The simulator prints its own default scenario, so only the parts emptied below differ from the
  // phone that was backed up.
  const auto dump =
      testing::RunProgram({testing::BuiltProgram("tavoli-phonesim"), "--dump-scenario"});
  Json scenario = Json::parse(dump.out);
  // Each phonebook storage stays in the list and loses just its entries; dropping the storage
  // itself would leave a restore no place to write them.
  for (Json& storage : scenario["phonebooks"]) storage["entries"] = Json::array();
  scenario["messages"]["sm"]["messages"] = Json::array();
  scenario["messages"]["me"]["messages"] = Json::array();
  scenario["objects"]["stored"] = Json::array();
  scenario["operators"]["preferred"] = Json::array();
  // A number unlike the +421903333000 of the default phone, so that a restore has to count the
  // centre as replaced, not as added or left.
  scenario["messages"]["service_centre"] = "+421900000001";
  const std::string path = dir.File("empty.json");
  testing::WriteFileBytes(path, scenario.dump());
  return path;
}

// Sums the number field `what` over JSON lines: rows with "added" 5 and 0 give 5. Empty text gives
// 0, and a row without the field throws instead of counting as none. Each row, the last one too,
// must end in a newline, since the next row's start is taken from it.
int Changes(const std::string& lines, const char* what) {
  int n = 0;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    n += Json::parse(lines.substr(at, end - at))[what].get<int>();
    at = end + 1;
  }
  return n;
}

// The dry run serves as the measure throughout: it compares the archive with the phone, so its
// counts show what a restore would still have to write, before and after the real one.
TEST(BackupCommand, ABackupRestoredIntoAnEmptyPhoneBacksUpTheSame) {
  CtlOverSimulatedPhone full;
  const std::string archive = full.dir.File("phone.tar");
  const auto backup = full.Run({"backup", archive});
  ASSERT_EQ(backup.status, 0) << backup.err;
  // The archive's name with ".part" added must not remain beside a finished backup.
  EXPECT_FALSE(std::filesystem::exists(archive + ".part"));
  const auto verified = full.Run({"backup", "--verify", archive});
  ASSERT_EQ(verified.status, 0) << verified.err;
  EXPECT_EQ(Json::parse(verified.out)["verified"], true);

  // Declared before the phone that is given a file in it, so the folder is removed only after that
  // phone is gone.
  testing::TempDir scenarios;
  CtlOverSimulatedPhone empty({"--scenario", EmptyPhoneScenario(scenarios)});
  const auto dry = empty.Run({"restore", archive, "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_GT(Changes(dry.out, "added"), 20) << dry.out;
  EXPECT_EQ(Changes(dry.out, "replaced"), 1) << "the empty phone's own service centre: " << dry.out;
  // The match stops after the "added" count, leaving the row's other counts open.
  EXPECT_NE(dry.out.find("{\"kind\":\"phonebooks\",\"storage\":\"SM\",\"added\":3,"),
            std::string::npos)
      << dry.out;

  // Without --yes and without a terminal nothing is written.
  const auto unasked = empty.Run({"restore", archive});
  EXPECT_EQ(unasked.status, 1);
  EXPECT_NE(unasked.err.find("--yes"), std::string::npos) << unasked.err;
  // The same number still to add means that the refused restore wrote no entries.
  EXPECT_EQ(Changes(empty.Run({"restore", archive, "--dry-run"}).out, "added"),
            Changes(dry.out, "added"));

  // The PIN2 for FD on standard input. The one status report cannot go back: named, and
  // the run says it was not whole.
  const auto restored = empty.Run({"restore", archive, "--yes"}, "4321\n");
  // Status 1 here does not mean that nothing was written: the dry run that follows finds nothing
  // left to add or replace.
  EXPECT_EQ(restored.status, 1) << restored.err;
  EXPECT_NE(restored.err.find("hlásenie o doručení"), std::string::npos) << restored.err;
  const auto again = empty.Run({"restore", archive, "--dry-run"});
  EXPECT_EQ(Changes(again.out, "added"), 0) << again.out;
  EXPECT_EQ(Changes(again.out, "replaced"), 0) << again.out;
  // The phones are also compared with each other, without the archive, so an entry lost already by
  // the backup would show.
  EXPECT_EQ(empty.Run({"phonebook", "read", "SM", "ME", "ON"}).out,
            full.Run({"phonebook", "read", "SM", "ME", "ON"}).out);
  EXPECT_EQ(empty.Run({"calendar", "read"}).out, full.Run({"calendar", "read"}).out);
}

// --only networks writes the preferred networks and the service centre and nothing else; the
// calls lists, locks and forwarding are listed only when everything is restored, as left.
TEST(BackupCommand, OnlyNetworksRestoresThePreferredNetworksAndTheCentre) {
  CtlOverSimulatedPhone full;
  const std::string archive = full.dir.File("phone.tar");
  ASSERT_EQ(full.Run({"backup", archive}).status, 0);

  testing::TempDir scenarios;
  CtlOverSimulatedPhone empty({"--scenario", EmptyPhoneScenario(scenarios)});
  // The unrestricted dry run comes first, to show that the calls and locks rows do exist when
  // nothing is filtered out.
  const auto everything = empty.Run({"restore", archive, "--dry-run"});
  ASSERT_EQ(everything.status, 0) << everything.err;
  EXPECT_NE(everything.out.find("{\"kind\":\"calls\",\"storage\":\"MC\",\"added\":0,"
                                "\"replaced\":0,\"left\":2,\"restored\":false}"),
            std::string::npos)
      << everything.out;
  EXPECT_NE(everything.out.find("{\"kind\":\"locks\""), std::string::npos) << everything.out;

  const auto dry = empty.Run({"restore", archive, "--only", "networks", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  // The whole output is compared, so a row of any further kind would fail. The five networks are
  // all added because the scenario emptied that list; the centre had a number, hence replaced.
  EXPECT_EQ(dry.out,
            "{\"kind\":\"networks\",\"storage\":\"\",\"added\":5,\"replaced\":0,\"left\":0}\n"
            "{\"kind\":\"centre\",\"storage\":\"\",\"added\":0,\"replaced\":1,\"left\":0}\n");
  const auto restored = empty.Run({"restore", archive, "--only", "networks", "--yes"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(empty.Run({"networks", "preferred"}).out, full.Run({"networks", "preferred"}).out);
  EXPECT_EQ(empty.Run({"sms", "centre"}).out, "{\"centre\":\"+421903333000\"}\n");
  // An unrestricted restore would have put three entries into SM.
  EXPECT_EQ(empty.Run({"phonebook", "read", "SM"}).out, "") << "only the networks were written";
}

// One byte is changed inside an organiser entry, then the damaged copy is verified and restored.
TEST(BackupCommand, ADamagedArchiveIsNamedAndChangesNothing) {
  CtlOverSimulatedPhone full;
  const std::string archive = full.dir.File("phone.tar");
  ASSERT_EQ(full.Run({"backup", archive}).status, 0);
  std::string bytes = testing::ReadFileBytes(archive);
  const std::size_t at = bytes.find("CATEGORIES:MEETING");
  // Without a match the index below would lie far outside the string.
  ASSERT_NE(at, std::string::npos);
  // Overwriting keeps the length, so every later part of the archive stays at its offset and only
  // this entry's contents differ.
  bytes[at] = 'X';
  const std::string damaged = full.dir.File("damaged.tar");
  testing::WriteFileBytes(damaged, bytes);

  const auto verify = full.Run({"backup", "--verify", damaged});
  EXPECT_EQ(verify.status, 1);
  EXPECT_NE(verify.err.find("poškodený: organiser/"), std::string::npos) << verify.err;

  testing::TempDir scenarios;
  CtlOverSimulatedPhone empty({"--scenario", EmptyPhoneScenario(scenarios)});
  // With --yes given, the failure cannot come from a missing confirmation.
  const auto restore = empty.Run({"restore", damaged, "--yes"});
  EXPECT_EQ(restore.status, 1);
  EXPECT_EQ(restore.out, "");
  EXPECT_EQ(empty.Run({"calendar", "read"}).out, "");
  // The damage is in the organiser, yet the phonebook must stay empty too: a restore may not write
  // the intact parts first.
  EXPECT_EQ(empty.Run({"phonebook", "read", "SM"}).out, "");

  const auto missing = full.Run({"backup", "--verify", full.dir.File("none.tar")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("none.tar"), std::string::npos) << missing.err;
  // The archive is intact here; one unknown kind in the list is enough for status 2, apart from
  // the 1 of a failed run, even beside a valid one.
  EXPECT_EQ(full.Run({"restore", archive, "--only", "phonebooks,fotky"}).status, 2);
}

}  // namespace
}  // namespace tavoli

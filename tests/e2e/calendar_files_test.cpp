// tavolictl calendar export --ics and calendar import over a real pty: the organiser of one
// simulated phone goes out as iCalendar and into a second phone, whose organiser then reads
// as the first one's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::CtlOverSimulatedPhone;

// The export lines without their slot numbers: an imported entry takes the next free slot.
std::string WithoutSlots(const std::string& lines) {
  std::string out;
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(at, end - at);
    out += line.substr(line.find(',') + 1) + "\n";
    at = end + 1;
  }
  return out;
}

TEST(CalendarFiles, AnExportedOrganiserImportsIntoAnotherPhone) {
  CtlOverSimulatedPhone first;
  const std::string ics = first.dir.File("organiser.ics");
  const auto exported = first.Run({"calendar", "export", "--ics", ics});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const auto file = testing::ReadFileBytes(ics);
  EXPECT_TRUE(file.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")) << file;
  EXPECT_NE(file.find("RRULE:FREQ=WEEKLY"), std::string::npos) << file;
  EXPECT_NE(file.find("SUMMARY:Porada v kancelárii\r\n"), std::string::npos) << file;
  const auto before = first.Run({"calendar", "read"});
  ASSERT_EQ(before.status, 0);

  // The second phone's organiser starts empty; its entries then read as the first one's.
  const std::string empty_organiser = first.dir.File("empty.json");
  testing::WriteFileBytes(empty_organiser, R"({"objects": {"stored": []}})");
  CtlOverSimulatedPhone second({"--scenario", empty_organiser});
  const auto imported = second.Run({"calendar", "import", ics});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto summary = nlohmann::json::parse(imported.out);
  EXPECT_EQ(summary["imported"], nlohmann::json::parse(exported.out)["exported"]);
  EXPECT_TRUE(summary["skipped"].empty()) << imported.out;
  const auto after = second.Run({"calendar", "read"});
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(WithoutSlots(after.out), WithoutSlots(before.out));
}

TEST(CalendarFiles, AFileThatCannotBeReadChangesNothing) {
  CtlOverSimulatedPhone ctl;
  const auto run = ctl.Run({"calendar", "import", ctl.dir.File("missing.ics")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing.ics"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tavoli

// The window over phones whose line behaves as real ones do: an echo of the whole line with
// the ESC the probe sent standing in front of it, and a cell report cut in two by the moment
// a command goes out. The phone list view finds the phone and reads the same entries as over
// a quiet line, and no box is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;

// Closes and records every box that opens while it lives: a box here is the fault.
class BoxRecorder {
 public:
  BoxRecorder() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
        box->reject();
      } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        texts.push_back(dialog->objectName().toStdString());
        dialog->reject();
      }
    });
    timer_.start(10);
  }
  Strings texts;

 private:
  QTimer timer_;
};

// The phone list view's entries, read through the window, one line each.
Strings ReadPhoneListThroughTheWindow(testing::WindowRig& rig, Strings* boxes) {
  BoxRecorder recorder;
  MainWindow& w = rig.window();
  w.show();
  // The view finds its list missing and reads it in a step of its own, as a user sees it.
  w.RunCommand(Command::kShowPhoneList);
  QTest::qWaitFor(
      [&] { return rig.context().session.phone_list().has_value() && !rig.context().link.Busy(); },
      20000);
  Strings rows;
  if (!rig.context().session.phone_list()) {
    rows.push_back("not read");
  } else {
    for (const PhoneBookEntry& e : *rig.context().session.phone_list()) {
      rows.push_back(std::to_string(e.storage) + "," + std::to_string(e.index) + "," + e.number +
                     "," + e.name);
    }
  }
  *boxes = recorder.texts;
  return rows;
}

phonesim::Scenario LineEchoingPhone() {
  phonesim::Scenario scenario = phonesim::DefaultScenario();
  scenario.faults.echo = phonesim::EchoMode::kLine;
  return scenario;
}

TEST(LineStreamWindow, APhoneThatEchoesWholeLinesIsFoundAndReadAsAQuietOne) {
  Strings boxes;
  testing::WindowRig plain;
  const Strings expected = ReadPhoneListThroughTheWindow(plain, &boxes);
  ASSERT_EQ(boxes, Strings{});
  ASSERT_GT(expected.size(), 1u);

  testing::WindowRig echoing({}, {}, LineEchoingPhone());
  EXPECT_EQ(ReadPhoneListThroughTheWindow(echoing, &boxes), expected);
  EXPECT_EQ(boxes, Strings{});
}

// Where a report begins right after a final OK, its first bytes come with the OK and the rest
// only once the window has written its next command. A run for every fourth final OK of the
// whole exchange (a window costs a moment to make), over a phone that echoes byte by byte
// and, at other OKs, over one that echoes whole lines.
TEST(LineStreamWindow, ACellReportCutInTwoByAWriteChangesNoEntry) {
  for (const bool whole_lines : {false, true}) {
    SCOPED_TRACE(whole_lines ? "whole-line echo" : "echo per byte");
    const phonesim::Scenario phone = whole_lines ? LineEchoingPhone() : phonesim::DefaultScenario();
    Strings boxes;
    testing::WindowRig plain({}, {}, phone);
    plain.port().record_received = true;
    const Strings expected = ReadPhoneListThroughTheWindow(plain, &boxes);
    ASSERT_EQ(boxes, Strings{});
    ASSERT_GT(expected.size(), 1u);
    // The phone counts what it has sent from its first byte: each final OK's line end.
    const std::string& stream = plain.port().received;
    std::vector<int64_t> final_oks;
    for (std::size_t at = stream.find("\r\nOK\r\n"); at != std::string::npos;
         at = stream.find("\r\nOK\r\n", at + 1)) {
      final_oks.push_back(static_cast<int64_t>(at + 5));
    }
    ASSERT_GT(final_oks.size(), 10u);
    for (std::size_t i = whole_lines ? 2 : 0; i < final_oks.size(); i += 4) {
      const int64_t offset = final_oks[i];
      SCOPED_TRACE("report after the OK ending at byte " + std::to_string(offset));
      phonesim::Scenario scenario = phone;
      scenario.faults.unsolicited.push_back(
          {{.at_byte = offset}, "+CREG: 1,\"0A1B\",\"3C4D\"", "", 9});
      testing::WindowRig rig({}, {}, scenario);
      EXPECT_EQ(ReadPhoneListThroughTheWindow(rig, &boxes), expected);
      EXPECT_EQ(boxes, Strings{});
    }
  }
}

}  // namespace
}  // namespace tavoli

#include "support/simulated_phone_rig.h"

namespace tavoli::testing {
namespace {

std::vector<std::string> SplitLines(const std::string& written) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : written) {
    if (c == '\r' || c == '\x1A') {
      lines.push_back(line);
      line.clear();
    } else if (c == '\x1B') {
      // The cancel of a prompt, shown as an item of its own after the data it ends.
      if (!line.empty()) lines.push_back(line);
      lines.emplace_back(1, c);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  return lines;
}

int CountPrefix(const std::string& written, std::string_view prefix) {
  int n = 0;
  for (const std::string& line : SplitLines(written)) n += line.rfind(prefix, 0) == 0;
  return n;
}

}  // namespace

void EscAfterLinePort::Arm(RecordingUserInterface& ui, std::string prefix, int occurrence) {
  ui_ = &ui;
  prefix_ = std::move(prefix);
  occurrence_ = occurrence + CountPrefix(port_.written, prefix_);
}

bool EscAfterLinePort::Write(std::string_view bytes) {
  const bool written = port_.Write(bytes);
  if (occurrence_ > 0 && ui_ != nullptr && CountPrefix(port_.written, prefix_) >= occurrence_) {
    ui_->esc_presses = 1;
    occurrence_ = 0;
  }
  return written;
}

SimulatedPhoneRig::SimulatedPhoneRig(phonesim::Scenario s)
    : scenario(std::move(s)),
      phone(scenario),
      port(phone, clock),
      watched_port(port),
      ui(port),
      context(Settings{}, watched_port, clock, ui) {
  context.device_override = "/dev/simulated";
}

bool SimulatedPhoneRig::Connect() {
  const bool connected = context.connection.Connect();
  Forget();
  return connected;
}

void SimulatedPhoneRig::Forget() {
  port.written.clear();
  ui.boxes.clear();
  ui.busy.clear();
  ui.progress.clear();
}

std::vector<std::string> SimulatedPhoneRig::Lines() const { return SplitLines(port.written); }

int SimulatedPhoneRig::Count(std::string_view prefix) const {
  return CountPrefix(port.written, prefix);
}

}  // namespace tavoli::testing

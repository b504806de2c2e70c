#include "sim/phone.h"

#include <algorithm>

#include "sim/at_interpreter.h"
#include "sim/command_families.h"
#include "sim/output_line.h"
#include "sim/phone_state.h"
#include "sim/scenario.h"

namespace phonesim {
namespace {
constexpr int64_t kNsPerMs = 1'000'000;
}  // namespace

struct Phone::Works {
  Works(const Scenario& scenario, PhoneState& state)
      : commands(StandardCommandTable()),
        output(LineTiming{scenario.faults.baud, scenario.faults.chunk_bytes,
                          scenario.faults.chunk_gap_ms}),
        interpreter(state, commands, scenario.faults, output) {}

  CommandTable commands;
  OutputLine output;
  AtInterpreter interpreter;
};

Phone::Phone(const Scenario& scenario)
    : state_(std::make_unique<PhoneState>(scenario)),
      works_(std::make_unique<Works>(scenario, *state_)) {}

Phone::~Phone() = default;

void Phone::Receive(std::string_view bytes, int64_t now_ms) {
  works_->interpreter.Receive(bytes, now_ms);
}

std::size_t Phone::Transmit(char* out, std::size_t max, int64_t now_ms) {
  works_->interpreter.AdvanceTo(now_ms);
  return works_->output.Transmit(out, max, now_ms);
}

std::optional<int64_t> Phone::NextOutputAt() const {
  const std::optional<int64_t> byte = works_->output.NextOutputAt();
  const std::optional<int64_t> event = works_->interpreter.NextEventAt();
  if (byte && event) return std::min(*byte, *event);
  return byte ? byte : event;
}

void Phone::ReceiveNs(std::string_view bytes, int64_t now_ns) {
  works_->output.SetNowNs(now_ns);
  works_->interpreter.Receive(bytes, now_ns / kNsPerMs);
}

std::size_t Phone::TransmitNs(char* out, std::size_t max, int64_t now_ns) {
  works_->output.SetNowNs(now_ns);
  works_->interpreter.AdvanceTo(now_ns / kNsPerMs);
  return works_->output.TransmitNs(out, max, now_ns);
}

std::optional<int64_t> Phone::NextOutputAtNs() const {
  const std::optional<int64_t> byte = works_->output.NextOutputAtNs();
  std::optional<int64_t> event = works_->interpreter.NextEventAt();
  if (event) *event *= kNsPerMs;
  if (byte && event) return std::min(*byte, *event);
  return byte ? byte : event;
}

bool Phone::HungUp() const { return works_->output.HungUp(); }

}  // namespace phonesim

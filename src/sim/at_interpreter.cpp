#include "sim/at_interpreter.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "sim/registration.h"
#include "sim/sms_arrivals.h"

namespace phonesim {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kBackspace = 0x08;
constexpr char kCtrlZ = 0x1A;  // ends the data after a prompt
constexpr char kEsc = 0x1B;    // cancels it
constexpr std::size_t kMaxLine = 1024;
constexpr std::size_t kMaxPromptData = 16384;

std::string CommandKey(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.rfind("AT", 0) == 0 && name.size() > 2) name.erase(0, 2);
  return name;
}

// Where the command part starts: after the first "AT" (or "at"), as the phone skips line
// noise before it; npos when the line holds none.
std::size_t CommandStart(std::string_view line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if ((line[i] == 'A' && line[i + 1] == 'T') || (line[i] == 'a' && line[i + 1] == 't')) {
      return i + 2;
    }
  }
  return std::string_view::npos;
}

}  // namespace

AtInterpreter::AtInterpreter(PhoneState& state, const CommandTable& commands, const Faults& faults,
                             OutputLine& output)
    : state_(state), commands_(commands), faults_(faults), output_(output) {
  for (ErrorFault& f : faults_.errors) f.command = CommandKey(f.command);
  faults_.hangup.command = CommandKey(faults_.hangup.command);
  fault_uses_.assign(faults_.errors.size(), 0);
  const auto add = [this](const Trigger& when, const Insert& insert,
                          const std::optional<CellMove>& move) {
    if (when.after_command >= 0) after_events_.push_back({when, when.after_command, insert, move});
    if (when.before_reply >= 0) before_events_.push_back({when, when.before_reply, insert, move});
    if (when.at_ms >= 0) timed_events_.push_back({when, when.at_ms, insert, move});
    if (when.at_byte >= 0) byte_events_.push_back({when, when.at_byte, insert, move});
  };
  for (const Insert& insert : faults_.unsolicited) add(insert.when, insert, std::nullopt);
  for (const CellMove& move : state_.data.network.moves) add(move.when, Insert{}, move);
}

void AtInterpreter::Receive(std::string_view bytes, int64_t now_ms) {
  AdvanceTo(now_ms);
  if (output_.HungUp()) return;
  // The rest of a code that came in two pieces reaches the program just after its write.
  FlushHeld(now_ms);
  for (char c : bytes) {
    if (prompt_) {
      PromptByte(c, now_ms);
    } else {
      CommandByte(c, now_ms);
    }
  }
}

bool AtInterpreter::Silent() const {
  return state_.switched_off || (faults_.silent_after >= 0 && lines_seen_ >= faults_.silent_after);
}

bool AtInterpreter::Muted(int64_t line_number) const {
  return state_.switched_off || line_number <= faults_.ignore_lines ||
         (faults_.silent_after >= 0 && line_number > faults_.silent_after);
}

void AtInterpreter::Echo(char c, int64_t now) {
  if (!state_.line.echo || Muted(lines_seen_ + 1)) return;
  switch (faults_.echo) {
    case EchoMode::kByte:
      return Say(std::string_view(&c, 1), now);
    case EchoMode::kLine:
      // The whole line buffer at once, whatever stands in front of "AT" in it.
      if (c == kCr) {
        line_.push_back(kCr);
        Say(line_, now);
        line_.pop_back();
      }
      return;
    case EchoMode::kCrOnly:
      if (c == kCr) Say(std::string_view(&c, 1), now);
      return;
    case EchoMode::kOff:
      return;
  }
}

void AtInterpreter::Say(std::string_view bytes, int64_t at) {
  // The phone wrote the held rest of a code before this: it leaves first, whatever made the
  // program's side see a pause after the first piece.
  while (!bytes.empty()) {
    if (!held_.empty()) {
      FlushHeld(at);
      continue;
    }
    const std::size_t lf = bytes.find(kLf);
    const std::size_t n = lf == std::string_view::npos ? bytes.size() : lf + 1;
    output_.Send(bytes.substr(0, n), at);
    bytes_said_ += static_cast<int64_t>(n);
    bytes.remove_prefix(n);
    if (lf != std::string_view::npos) FireByteEvents(at);
  }
}

void AtInterpreter::FlushHeld(int64_t at) {
  while (!held_.empty()) {
    const std::string rest = std::exchange(held_, {});
    Say(rest, at);
  }
}

void AtInterpreter::FireByteEvents(int64_t at) {
  // The byte just said is number bytes_said_ - 1; a code due at or before it goes now.
  for (Event& e : byte_events_) {
    if (e.next < 0 || e.next >= bytes_said_) continue;
    e.next = e.when.every > 0
                 ? e.next + e.when.every * ((bytes_said_ - 1 - e.next) / e.when.every + 1)
                 : -1;
    Fire(e, at);
  }
}

void AtInterpreter::CommandByte(char c, int64_t now) {
  if (c == kCr || (c == kLf && !line_.empty())) {
    Echo(kCr, now);  // the line comes back ended by CR however it was ended
    if (!line_.empty()) ExecuteLine(now);
    line_.clear();
    line_too_long_ = false;
  } else if (c == kLf) {
    // the LF of a CR LF, or a stray one: not a line of its own
  } else if (c == kEsc && faults_.echo != EchoMode::kLine) {
    // cancels data after a prompt; in command mode it is ignored, and not echoed. A phone
    // that echoes whole lines keeps it in its line buffer (and skips it, as it skips any
    // noise before "AT").
  } else if (c == kBackspace) {
    if (!line_.empty()) line_.pop_back();
    Echo(c, now);
  } else {
    if (line_.size() < kMaxLine) {
      line_.push_back(c);
    } else {
      line_too_long_ = true;
    }
    Echo(c, now);
  }
}

void AtInterpreter::PromptByte(char c, int64_t now) {
  if (c == kCtrlZ || c == kEsc) {
    PromptHandler handler = std::exchange(prompt_, nullptr);
    reply_.clear();
    ReplyWriter reply(state_.line, &reply_);
    state_.now_ms = now;
    if (c == kEsc) {
      reply.Ok();  // cancelled: nothing is sent or stored
    } else if (prompt_too_long_) {
      reply.Error();
    } else {
      handler(prompt_data_, state_, reply);
    }
    reply.Finish();
    std::optional<std::size_t> cut;
    if (answer_cut_ >= 0) cut = std::min(reply_.size(), static_cast<std::size_t>(answer_cut_));
    answer_cut_ = -1;
    SendReply(reply, now, cut);
    prompt_ = reply.TakePrompt();
    prompt_data_.clear();
    prompt_too_long_ = false;
    DeliverArrivals(now);  // what came in while the data was typed, and a report at once
    return;
  }
  if (prompt_data_.size() < kMaxPromptData) {
    prompt_data_.push_back(c);
  } else {
    prompt_too_long_ = true;
  }
  if (state_.line.echo && faults_.echo == EchoMode::kByte) Say(std::string_view(&c, 1), now);
}

void AtInterpreter::ExecuteLine(int64_t now) {
  const int64_t number = ++lines_seen_;
  if (Muted(number)) return;
  state_.now_ms = now;
  FireCommandEvents(before_events_, number, now);

  const std::size_t start = CommandStart(line_);
  if (start == std::string_view::npos) return;  // line noise, not a command: no answer

  reply_.clear();
  ReplyWriter reply(state_.line, &reply_);
  bool hang_up = faults_.hangup.nth == number && !hangup_done_;
  if (const ErrorFault* fault = FaultForLine(number)) {
    ApplyFault(*fault, reply);
  } else if (line_too_long_) {
    reply.Error();
  } else {
    RunCommands(std::string_view(line_).substr(start), reply, hang_up);
  }
  reply.Finish();
  SendReply(reply, now, hang_up ? HangUpCut(reply.HasPrompt()) : std::nullopt);
  if (reply.HasPrompt()) {
    prompt_ = reply.TakePrompt();
    prompt_data_.clear();
    prompt_too_long_ = false;
  }
  FireCommandEvents(after_events_, number, now);
  DeliverArrivals(now);
}

void AtInterpreter::RunCommands(std::string_view line, ReplyWriter& reply, bool& hang_up) {
  if (!ParseCommandLine(line, &parsed_)) return reply.Error();
  for (const AtCommand& command : parsed_) {
    if (!hangup_done_ && command.name == faults_.hangup.command &&
        ++hangup_seen_ == faults_.hangup.occurrence) {
      hang_up = true;
    }
    reply.BeginCommand();
    if (const ErrorFault* fault = FaultForCommand(command)) {
      ApplyFault(*fault, reply);
      return;
    }
    Dispatch(command, reply);
    if (reply.Failed() || reply.HasPrompt() || state_.switched_off) return;
  }
}

void AtInterpreter::Dispatch(const AtCommand& command, ReplyWriter& reply) {
  for (const CommandObserver& observer : commands_.observers()) observer(command, state_);
  const CommandSpec* entry = commands_.Find(command.name);
  if (entry == nullptr || (command.name.front() == '^' && !state_.maker_commands)) {
    return reply.Error();
  }
  if (entry->options.needs_sim && command.form != CommandForm::kTest &&
      state_.sim.lock != SimLock::kReady) {
    if (entry->options.message_errors) return reply.Error(SimLockSmsError(state_.sim.lock));
    return reply.Error(SimLockError(state_.sim.lock));
  }
  entry->handler(command, state_, reply);
}

// Where the line dies in the reply to the hung-up command; nullopt when it lives on. A
// prompt's reply goes on after the data: past the prompt, the count runs on into the answer.
std::optional<std::size_t> AtInterpreter::HangUpCut(bool prompt) {
  hangup_done_ = true;
  const int after = faults_.hangup.after_bytes;
  const std::size_t size = reply_.size();
  if (!prompt) return after < 0 ? size / 2 : std::min(size, static_cast<std::size_t>(after));
  if (after < 0) return size;  // right after the prompt: the data goes into a dead line
  if (static_cast<std::size_t>(after) <= size) return static_cast<std::size_t>(after);
  answer_cut_ = after - static_cast<int64_t>(size);
  return std::nullopt;
}

void AtInterpreter::SendReply(const ReplyWriter& reply, int64_t now,
                              std::optional<std::size_t> cut) {
  const int64_t at = now + reply.delay_ms();
  if (!cut) return Say(reply_, at);
  Say(std::string_view(reply_).substr(0, *cut), at);
  output_.HangUp(at);
}

const ErrorFault* AtInterpreter::FaultForLine(int64_t line_number) const {
  for (const ErrorFault& f : faults_.errors) {
    if (f.nth == line_number) return &f;
  }
  return nullptr;
}

const ErrorFault* AtInterpreter::FaultForCommand(const AtCommand& command) {
  for (std::size_t i = 0; i < faults_.errors.size(); ++i) {
    const ErrorFault& f = faults_.errors[i];
    if (f.command.empty() || f.command != command.name) continue;
    if (f.times > 0 && fault_uses_[i] >= f.times) continue;
    ++fault_uses_[i];
    return &f;
  }
  return nullptr;
}

void AtInterpreter::ApplyFault(const ErrorFault& fault, ReplyWriter& reply) {
  if (!fault.reply.empty()) return reply.FinalText(fault.reply);
  if (fault.cme >= 0) return reply.Error(CmeByNumber(fault.cme));
  if (fault.cms >= 0) return reply.Error(CmsByNumber(fault.cms));
  reply.Error();
}

void AtInterpreter::FireCommandEvents(std::vector<Event>& events, int64_t line_number,
                                      int64_t now) {
  for (Event& e : events) {
    if (e.next != line_number) continue;
    Fire(e, now);
    e.next = e.when.every > 0 ? e.next + e.when.every : -1;
  }
}

void AtInterpreter::Fire(const Event& event, int64_t at) {
  if (output_.HungUp()) return;
  std::string text = event.insert.text;
  if (event.move) text = MoveToCell(state_, *event.move);
  if (Silent()) return;
  std::string bytes = text.empty() ? event.insert.bytes : FrameUnsolicited(text, state_.line);
  if (bytes.empty()) return;
  const int split = event.insert.split;
  FlushHeld(at);  // an earlier code's rest goes first
  if (split >= 0 && static_cast<std::size_t>(split) < bytes.size()) {
    held_.append(bytes, static_cast<std::size_t>(split));
    bytes.resize(static_cast<std::size_t>(split));
  }
  // Said as it stands: a code is no reply, and the byte events it passes wait for the next
  // line end of the phone's own output.
  output_.Send(bytes, at);
  bytes_said_ += static_cast<int64_t>(bytes.size());
}

void AtInterpreter::AdvanceTo(int64_t now_ms) {
  if (!power_on_ms_) {
    power_on_ms_ = now_ms;
    ScheduleIncoming(state_, now_ms);
  }
  DeliverArrivals(now_ms);
  const int64_t elapsed = now_ms - *power_on_ms_;
  // Fire what is due in time order, so two events keep their order on the line.
  for (;;) {
    Event* due = nullptr;
    for (Event& e : timed_events_) {
      if (e.next >= 0 && e.next <= elapsed && (due == nullptr || e.next < due->next)) due = &e;
    }
    if (due == nullptr) break;
    state_.now_ms = *power_on_ms_ + due->next;
    Fire(*due, *power_on_ms_ + due->next);
    // A repeating event the clock ran far past fires once, then waits for its next turn.
    const int64_t every = due->when.every;
    due->next = every > 0 ? due->next + every * ((elapsed - due->next) / every + 1) : -1;
  }
}

// Messages reach a phone that is on, has its SIM open and is not in the middle of taking
// a PDU after "> "; the announcements wait until the data is in (AT+CNMI mode 1 buffers).
bool AtInterpreter::Receiving() const {
  return !prompt_ && !output_.HungUp() && !Silent() && state_.sim.lock == SimLock::kReady;
}

void AtInterpreter::DeliverArrivals(int64_t now_ms) {
  if (!Receiving()) return;
  state_.now_ms = now_ms;
  for (const std::string& text : DeliverDueArrivals(state_, now_ms)) {
    output_.Send(FrameUnsolicited(text, state_.line), now_ms);
  }
}

std::optional<int64_t> AtInterpreter::NextEventAt() const {
  if (!power_on_ms_ || output_.HungUp() || Silent()) return std::nullopt;
  std::optional<int64_t> arrival;
  if (Receiving()) arrival = NextArrivalAt(state_);
  std::optional<int64_t> next;
  for (const Event& e : timed_events_) {
    if (e.next < 0) continue;
    // A move shows on the line only while registration reports are on.
    if (e.move && state_.line.registration_reports == 0) continue;
    if (!next || e.next < *next) next = e.next;
  }
  if (!next) return arrival;
  if (arrival) return std::min(*arrival, *power_on_ms_ + *next);
  return *power_on_ms_ + *next;
}

}  // namespace phonesim

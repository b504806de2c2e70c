#include "link/phone_link.h"

#include <string.h>  // explicit_bzero

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <utility>

#include "link/phone_error.h"
#include "link/port_error.h"
#include "link/reply_collector.h"
#include "link/reply_parser.h"
#include "texts/ascii.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr char kCr = '\r';
// Each reply-timeout hundredth is ten milliseconds of the clock.
constexpr int64_t kMsPerHundredth = 10;
constexpr std::size_t kMaxLine = PhoneLink::kMaxLine;

constexpr int kMessageTimeout = 2;
constexpr int kMessageStoreFull = 3;
constexpr int kMessageCommandFailed = 4;

// How long to block for more of a reply: until the phone sends more or the silence runs out;
// the +1 makes the next round see the limit passed.
int WaitBudgetMs(int64_t timeout_ms, int64_t silent) {
  return static_cast<int>(
      std::clamp<int64_t>(timeout_ms - silent + 1, 1, std::numeric_limits<int>::max()));
}

constexpr char kEsc = 0x1B;
// The longest single block of an idle wait (a day): a longer wait blocks again.
constexpr int64_t kMaxWaitMs = 86'400'000;
// How long the line must stay quiet after the ESC that cancels a prompt nobody answers.
constexpr int kPromptSettleMs = 250;

// True when the reply stops at the phone's "> " prompt: the phone waits for data.
bool EndsAtPrompt(std::string_view reply) {
  return reply.size() >= 2 && reply.substr(reply.size() - 2) == "> ";
}

bool IsCregQuery(std::string_view command) {
  constexpr std::string_view kCregQuery = "AT+CREG?";
  if (command.size() < kCregQuery.size()) return false;
  for (std::size_t i = 0; i < kCregQuery.size(); ++i) {
    const char c = command[i];
    if (AsciiUpper(c) != kCregQuery[i]) return false;
  }
  return true;
}

}  // namespace

PhoneLink::PhoneLink(SerialPort& port, Clock& clock, UserInterface& ui)
    : port_(port),
      clock_(clock),
      ui_(ui),
      sink_([this](std::string_view line) { HandUnsolicited(line); }) {}

PhoneLink::~PhoneLink() { Close(); }

bool PhoneLink::Open(std::string_view device, int32_t speed) {
  if (port_open_) {
    PortErrorText(kPortAlreadyOpen, device, ui_);
    return false;
  }
  phone_found_ = false;
  error_text_length_ = 0;
  prompt_length_ = 0;
  store_length_ = 0;
  chunk_length_ = 0;
  device_lost_ = false;
  loss_unreported_ = false;
  carry_length_ = 0;
  owed_lines_ = 0;
  echo_length_ = 0;

  port_id_ = port_.Open(device, speed);
  if (PortErrorText(port_id_, device, ui_)) return false;
  store_ = std::make_unique_for_overwrite<char[]>(kStoreSize);
  port_open_ = true;
  return true;
}

void PhoneLink::Close() {
  store_.reset();
  store_length_ = 0;
  chunk_length_ = 0;
  port_.Close();
  port_open_ = false;
  phone_found_ = false;
}

bool PhoneLink::MayWrite() {
  if (!MayStart()) {
    Refuse();
    return false;
  }
  if (abandoned_) {
    AnswerWithoutPhone();
    return false;
  }
  return true;
}

void PhoneLink::SendLine(std::string_view command) {
  const Operation lone(*this);
  if (!MayWrite()) return;
  RunPendingReinit();
  TakePending();
  timed_out_ = false;
  creg_query_ = IsCregQuery(command);
  if (!port_open_) return;
  const std::size_t n = std::min(command.size(), kMaxLine - 1);
  std::memcpy(out_buffer_.data(), command.data(), n);
  std::memcpy(echo_.data(), command.data(), n);
  echo_length_ = n;
  out_buffer_[n] = kCr;
  out_buffer_[n + 1] = '\0';
  Write({out_buffer_.data(), n + 1});
}

void PhoneLink::SendBytes(int count) {
  const Operation lone(*this);
  if (!MayWrite()) return;
  const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, kBufferSize));
  if (reinit_pending_ && !reinit_running_) {
    // The initialisation writes its own lines through OutBuffer; keep the caller's bytes.
    std::array<char, kBufferSize> kept;
    std::memcpy(kept.data(), out_buffer_.data(), n);
    RunPendingReinit();
    std::memcpy(out_buffer_.data(), kept.data(), n);
  }
  TakePending();
  timed_out_ = false;
  creg_query_ = false;
  echo_length_ = 0;  // binary data: no echo is looked for
  if (!port_open_) return;
  Write({out_buffer_.data(), n});
}

void PhoneLink::WriteText(std::string_view text) {
  const Operation lone(*this);
  if (!MayWrite()) return;
  // Through OutBuffer in pieces, so a body longer than the buffer is written whole.
  constexpr std::size_t kPiece = kBufferSize - 1;
  echo_length_ = 0;
  while (port_open_ && !text.empty()) {
    const std::size_t n = std::min(text.size(), kPiece);
    std::memcpy(out_buffer_.data(), text.data(), n);
    out_buffer_[n] = '\0';
    text.remove_prefix(n);
    Write({out_buffer_.data(), n});
  }
}

void PhoneLink::ReadChunk() {
  if (!MayStart()) return;  // the bytes belong to the reply in flight
  chunk_length_ = 0;
  if (!port_open_) return;
  const SerialPort::ReadResult r = port_.Read(read_buffer_.data(), kMaxChunk);
  if (r.lost) {
    LoseDevice();
    return;
  }
  chunk_length_ = static_cast<int>(std::min<std::size_t>(r.count, kMaxChunk));
}

void PhoneLink::CancelAndSettle(int quiet_ms) {
  if (!port_open_) return;
  Write(std::string_view(&kEsc, 1));
  const int64_t start = clock_.NowMs();
  const int64_t give_up_ms = std::max<int64_t>(2 * quiet_ms, 4 * reply_timeout_ * kMsPerHundredth);
  int64_t last_byte_at = start;
  for (int64_t drained = 0; port_open_ && drained < kMaxDrained;) {
    const int taken = TakePending();
    const int64_t now = clock_.NowMs();
    if (taken > 0) {
      drained += taken;
      last_byte_at = now;
      continue;
    }
    const int64_t quiet = now - last_byte_at;
    if (quiet >= quiet_ms || now - start >= give_up_ms) break;
    {
      UserWait wait(*this);
      ui_.Yield(port_.PollFd(), static_cast<int>(quiet_ms - quiet));
    }
    if (EscNoted()) break;
  }
  chunk_length_ = 0;
}

void PhoneLink::Write(std::string_view bytes) {
  if (!port_.Write(bytes)) LoseDevice();
}

void PhoneLink::RunPendingReinit() {
  if (!reinit_pending_ || reinit_running_) return;
  reinit_pending_ = false;
  error_text_length_ = 0;
  reinit_running_ = true;
  const bool boxes = ui_.error_boxes_enabled();
  ui_.set_error_boxes_enabled(false);
  if (initializer_) initializer_(true);
  ui_.set_error_boxes_enabled(boxes);
  reinit_running_ = false;
}

int PhoneLink::TakePending() {
  // Whatever whole lines the phone sent since the last reply ended are no part of the next
  // one: a late answer after a time-out, the rest of an overflowing reply, codes nobody asked
  // for. The line still in progress is kept: it is judged whole when its end comes, so a code
  // cut in two by our write is still known for one. Bounded, so a phone that babbles without
  // pause cannot hold the command back for ever. The store keeps the last reply.
  int taken = 0;
  UnsolicitedFilter filter;
  filter.SetSink(&sink_);
  while (port_open_ && taken < kStoreSize) {
    ReadChunk();
    if (!port_open_ || chunk_length_ == 0) break;
    taken += chunk_length_;
    const auto n = static_cast<std::size_t>(chunk_length_);
    std::memcpy(work_.data(), carry_.data(), carry_length_);
    std::memcpy(work_.data() + carry_length_, read_buffer_.data(), n);
    filter.Reset(false, {}, 0, owed_lines_);
    const std::size_t length = filter.Apply(work_.data(), carry_length_ + n);
    owed_lines_ = filter.owed_lines();
    // The whole lines left are what nobody asked for; the line in progress stays.
    const std::size_t start = std::min(filter.pending_start(), length);
    Carry({work_.data() + start, length - start});
  }
  chunk_length_ = 0;
  return taken;
}

void PhoneLink::Carry(std::string_view bytes) {
  // A line longer than the carry is no code; its end is all that can still matter.
  if (bytes.size() > carry_.size()) bytes = bytes.substr(bytes.size() - carry_.size());
  std::memmove(carry_.data(), bytes.data(), bytes.size());
  carry_length_ = bytes.size();
}

void PhoneLink::HandUnsolicited(std::string_view line) {
  ++delivered_;
  if (!unsolicited_handler_) return;
  UserWait wait(*this);
  unsolicited_handler_(line);
}

bool PhoneLink::EscNoted() {
  if (!break_latched_ && ui_.EscPressed()) {
    break_latched_ = true;
    esc_pending_ = true;
  }
  return break_latched_;
}

void PhoneLink::LoseDevice() {
  device_lost_ = true;
  loss_unreported_ = true;
  Close();
  ReportLostDevice();
  if (on_device_lost_) on_device_lost_();
}

void PhoneLink::ReportLostDevice() {
  // While the boxes are off (probe, re-initialisation) the news waits for the caller's own
  // command, which then ends at once on the closed link.
  if (!loss_unreported_ || !ui_.error_boxes_enabled()) return;
  loss_unreported_ = false;
  UserWait wait(*this);
  ui_.ShowError("Spojenie s telefónom sa prerušilo (zariadenie odpojené)"_cp);
}

Reply PhoneLink::WaitReply(Boxes boxes) {
  const Operation lone(*this);
  if (!MayStart()) return Refuse();
  if (abandoned_) return AnswerWithoutPhone();
  CollectReply(boxes);
  const Reply reply = MadeReply();
  ReportOutcome();
  return reply;
}

Reply PhoneLink::MadeReply() const {
  Reply reply;
  reply.lines = Store();
  reply.line = FirstReplyLine(reply.lines);
  if (!port_open_) {
    reply.status = ReplyStatus::kDeviceLost;
  } else if (cancelled_) {
    reply.status = ReplyStatus::kCancelled;
  } else if (timed_out_) {
    reply.status = ReplyStatus::kTimeout;
  } else if (overflow_) {
    reply.status = ReplyStatus::kOverflow;
  } else if (last_ok_) {
    reply.status = ReplyStatus::kOk;
  } else {
    reply.status = ReplyStatus::kError;
    reply.error_line = PhoneErrorLine();
  }
  return reply;
}

void PhoneLink::CollectReply(Boxes boxes) {
  error_line_length_ = 0;
  timed_out_ = false;
  overflow_ = false;
  cancelled_ = false;
  last_ok_ = false;
  store_length_ = 0;
  failure_to_report_ = false;
  if (!port_open_) {
    ReportLostDevice();
    return;
  }
  ReplyCollector collector({store_.get(), static_cast<std::size_t>(kStoreSize)}, kStoreMargin);
  collector.SetSink(&sink_);
  collector.Start(creg_query_, Prompt(), {echo_.data(), echo_length_},
                  {carry_.data(), carry_length_}, owed_lines_);
  carry_length_ = 0;
  const int64_t timeout_ms = reply_timeout_ * kMsPerHundredth;
  const int64_t first_byte_ms =
      first_byte_timeout_ > 0 ? first_byte_timeout_ * kMsPerHundredth : timeout_ms;
  bool answered = false;
  int64_t last_byte_at = clock_.NowMs();
  std::size_t progress = collector.Progress();
  ReplyCollector::End end = ReplyCollector::End::kMore;
  for (;;) {
    ReadChunk();
    if (!port_open_) return;  // the device went away; LoseDevice has told the user
    const int64_t now = clock_.NowMs();
    end = collector.Feed(ReadBuffer());
    store_length_ = collector.Length();
    overflow_ = end == ReplyCollector::End::kOverflow;
    // The time-out measures silence of the reply, not its whole length: codes the phone
    // sends unasked meanwhile (RING every few seconds during a call) are no sign of it.
    if (chunk_length_ > 0 && !overflow_) {
      const std::size_t now_progress = collector.Progress();
      if (now_progress > progress) {
        last_byte_at = now;
        answered = true;
      }
      progress = now_progress;
    }
    const int64_t silent = now - last_byte_at;
    const int64_t limit_ms = answered ? timeout_ms : first_byte_ms;
    if (silent > limit_ms) timed_out_ = true;

    if (end == ReplyCollector::End::kOk) {
      last_ok_ = true;
      break;
    }
    if (end == ReplyCollector::End::kError) {
      const std::string_view tail = Tail();
      std::memcpy(error_text_.data(), tail.data(), tail.size());
      error_text_length_ = tail.size();
      KeepErrorLine();
      reinit_pending_ = true;
      break;
    }
    if (overflow_) {
      DrainOverlongReply(timeout_ms);
      if (!port_open_) return;  // the device went away meanwhile; the user has been told
      break;
    }
    if (timed_out_) break;
    if (end == ReplyCollector::End::kPrompt) {
      last_ok_ = true;
      break;
    }
    if (EscNoted()) {
      cancelled_ = true;
      break;
    }
    YieldMarked(limit_ms, silent);
  }
  owed_lines_ = collector.OwedLines();
  // The start of the stream's next line stays for the next exchange.
  if (end == ReplyCollector::End::kOk || end == ReplyCollector::End::kError || timed_out_ ||
      cancelled_) {
    Carry(collector.Leftover());
  }

  // Noise was taken out of a line that held data: the reply cannot be trusted.
  if (collector.Damaged()) last_ok_ = false;

  if (cancelled_) {
    // Esc: the operation ends; the loop that looks at BreakPressed says "Break!". The phone
    // may still answer: the next command puts it back into the known state first.
    reinit_pending_ = true;
  } else if (timed_out_) {
    // A prompt nobody awaited (a line typed by the user, say) is ended here, or the phone
    // would take every later command, of this run and the next, for its data.
    if (prompt_length_ == 0 && EndsAtPrompt(Store())) CancelAndSettle(kPromptSettleMs);
    timeout_seen_ = true;
    reinit_pending_ = true;
    failure_to_report_ = true;
  } else if (overflow_) {
    last_ok_ = false;
    reinit_pending_ = true;
    failure_to_report_ = true;
  } else if (!last_ok_ && boxes == Boxes::kShow) {
    reinit_pending_ = true;
    failure_to_report_ = true;
  }
}

void PhoneLink::ReportOutcome() {
  if (!failure_to_report_) return;
  failure_to_report_ = false;
  if (timed_out_) {
    ShowErrorMarked(MessageText(kMessageTimeout));
  } else if (overflow_) {
    ShowErrorMarked(MessageText(kMessageStoreFull));
  } else if (!last_ok_) {
    // The phone's own reason, where it gave one, under ours.
    const std::string reason = PhoneErrorReason(PhoneErrorLine());
    if (reason.empty()) return ShowErrorMarked(MessageText(kMessageCommandFailed));
    std::string text(MessageText(kMessageCommandFailed));
    text.append("\n").append("Telefón hlási: "_cp).append(reason);
    ShowErrorMarked(text);
  }
}

void PhoneLink::KeepErrorLine() {
  // The reply's last line that holds anything: its final error result, whole.
  std::string_view reply = Store();
  while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n')) reply.remove_suffix(1);
  const std::size_t start = reply.find_last_of("\r\n");
  std::string_view line = start == std::string_view::npos ? reply : reply.substr(start + 1);
  line = line.substr(0, error_line_.size());
  std::memcpy(error_line_.data(), line.data(), line.size());
  error_line_length_ = line.size();
}

void PhoneLink::YieldMarked(int64_t timeout_ms, int64_t silent) {
  UserWait wait(*this);
  ui_.Yield(port_.PollFd(), WaitBudgetMs(timeout_ms, silent));
}

void PhoneLink::ShowErrorMarked(std::string_view text) {
  UserWait wait(*this);
  ui_.ShowError(text);
}

void PhoneLink::DrainOverlongReply(int64_t timeout_ms) {
  // The last bytes dropped, where the reply's final result shows up: room for a whole
  // verbose error line. The chunk that did not fit is the first of them.
  constexpr std::size_t kWindow = 128;
  std::array<char, kWindow + kMaxChunk> dropped;
  std::size_t dropped_length = 0;
  const auto drop = [&] {
    std::memcpy(dropped.data() + dropped_length, read_buffer_.data(), chunk_length_);
    dropped_length += static_cast<std::size_t>(chunk_length_);
    if (dropped_length > kWindow) {
      std::memmove(dropped.data(), dropped.data() + dropped_length - kWindow, kWindow);
      dropped_length = kWindow;
    }
  };
  drop();
  int64_t last_byte_at = clock_.NowMs();
  for (int64_t drained = chunk_length_; drained < kMaxDrained;) {
    const std::string_view window(dropped.data(), dropped_length);
    if (FinalOk(TailOf(window)).value_or(false) || IsErrorReply(window)) return;
    const int64_t silent = clock_.NowMs() - last_byte_at;
    if (silent > timeout_ms) return;
    YieldMarked(timeout_ms, silent);
    ReadChunk();
    if (!port_open_) return;
    if (chunk_length_ > 0) {
      drop();
      drained += chunk_length_;
      last_byte_at = clock_.NowMs();
    }
  }
}

Reply PhoneLink::AnswerWithoutPhone() {
  store_length_ = 0;
  last_ok_ = false;
  timed_out_ = false;
  overflow_ = false;
  Reply reply;
  reply.status = abandoned_ ? ReplyStatus::kCancelled : ReplyStatus::kDeviceLost;
  return reply;
}

Reply PhoneLink::Query(std::string_view command, Boxes boxes) { return Execute(command, boxes); }

Reply PhoneLink::Execute(std::string_view command, Boxes boxes) {
  const Operation lone(*this);
  if (!MayStart()) return Refuse();
  if (!phone_found_ || abandoned_) return AnswerWithoutPhone();
  SendLine(command);
  CollectReply(boxes);
  // Taken apart before a box can run anything; the store stays as it is behind the box,
  // since a command started from the box's loop is refused.
  const Reply reply = MadeReply();
  ReportOutcome();
  return reply;
}

Reply PhoneLink::ExecuteRaw(int count, Boxes boxes) {
  const Operation lone(*this);
  if (!MayStart()) return Refuse();
  if (!phone_found_ || abandoned_) return AnswerWithoutPhone();
  SendBytes(count);
  CollectReply(boxes);
  const Reply reply = MadeReply();
  ReportOutcome();
  return reply;
}

PhoneLink::Operation::Operation(PhoneLink& link) : link_(link), refused_(false) {
  if (link.operation_depth_ > 0 && link.wait_depth_ != link.operation_wait_depth_) {
    // Started from inside a wait of the operation in flight: its commands are refused too.
    refused_ = true;
    return;
  }
  if (link.operation_depth_ == 0) link.operation_wait_depth_ = link.wait_depth_;
  ++link.operation_depth_;
}

PhoneLink::Operation::~Operation() {
  if (refused_) return;
  // An Esc that ended a wait ends its operation; the next one starts afresh.
  if (--link_.operation_depth_ == 0) {
    link_.break_latched_ = false;
    link_.abandoned_ = false;
  }
}

PhoneLink::UserWait::UserWait(PhoneLink& link)
    : link_(link),
      saved_last_ok_(link.last_ok_),
      saved_timed_out_(link.timed_out_),
      saved_overflow_(link.overflow_) {
  ++link.wait_depth_;
}

PhoneLink::UserWait::~UserWait() {
  // A command refused meanwhile said it failed; the command in flight keeps its own outcome.
  link_.last_ok_ = saved_last_ok_;
  link_.timed_out_ = saved_timed_out_;
  link_.overflow_ = saved_overflow_;
  --link_.wait_depth_;
}

bool PhoneLink::MayStart() {
  if (operation_depth_ == 0 || wait_depth_ == operation_wait_depth_) return true;
  ++refused_commands_;
  // A caller that sends from inside a wait is a fault: the front end asks Busy() first.
  assert(!stop_on_refusal_ && "a phone command was started while another one waits");
  return false;
}

Reply PhoneLink::Refuse() {
  last_ok_ = false;
  Reply reply;
  reply.status = ReplyStatus::kRefused;
  return reply;
}

std::string_view PhoneLink::NextLine(int& pos) const { return tavoli::NextLine(Store(), pos); }

std::string_view PhoneLink::NextGroup(int& pos) const { return tavoli::NextGroup(Store(), pos); }

std::string PhoneLink::NextField(std::string_view line, int& pos) const {
  return tavoli::NextField(line, pos, semicolon_fields_);
}

int32_t PhoneLink::NextNumber(std::string_view line, int& pos) const {
  return tavoli::NextNumber(line, pos, semicolon_fields_);
}

void PhoneLink::Delay(int ms) {
  // A pause between the commands of an operation is part of it.
  const Operation lone(*this);
  const int64_t start = clock_.NowMs();
  for (;;) {
    const int64_t left = ms - (clock_.NowMs() - start);
    if (left <= 0 || break_latched_ || abandoned_) return;
    // No descriptor: this is a pause, and input that arrives meanwhile waits for the next read.
    {
      UserWait wait(*this);
      ui_.Yield(-1, static_cast<int>(left));
    }
    if (EscNoted()) return;
  }
}

void PhoneLink::ClearBreak() {
  ui_.EscPressed();
  break_latched_ = false;
  esc_pending_ = false;
}

bool PhoneLink::BreakPressed() {
  if (abandoned_) return true;  // the user has said so already
  break_latched_ = false;
  if (!std::exchange(esc_pending_, false) && !ui_.EscPressed()) return false;
  ShowErrorMarked("Break!");
  return true;
}

bool PhoneLink::BreakRequested() {
  EscNoted();
  return esc_pending_;
}

bool PhoneLink::WaitUnsolicited(int ms) {
  const Operation lone(*this);
  if (!MayStart() || !port_open_) return false;
  delivered_ = 0;
  const int64_t start = clock_.NowMs();
  for (;;) {
    TakePending();
    if (delivered_ > 0 || !port_open_) break;
    const int64_t left = ms - (clock_.NowMs() - start);
    if (left <= 0) break;
    {
      UserWait wait(*this);
      ui_.Yield(port_.PollFd(), static_cast<int>(std::min<int64_t>(left, kMaxWaitMs)));
    }
    if (EscNoted()) break;
  }
  return delivered_ > 0;
}

void PhoneLink::ShowProgress(std::string_view text) { ui_.ShowProgress(text); }

void PhoneLink::ForgetExchange() {
  // explicit_bzero, not memset: the compiler may drop stores to memory nobody reads again.
  explicit_bzero(out_buffer_.data(), out_buffer_.size());
  explicit_bzero(read_buffer_.data(), read_buffer_.size());
  explicit_bzero(echo_.data(), echo_.size());
  echo_length_ = 0;
  explicit_bzero(error_text_.data(), error_text_.size());
  explicit_bzero(error_line_.data(), error_line_.size());
  error_line_length_ = 0;
  if (store_) explicit_bzero(store_.get(), kStoreSize);
  error_text_length_ = 0;
  store_length_ = 0;
  chunk_length_ = 0;
}

std::string_view PhoneLink::Store() const {
  if (!store_) return {};
  return {store_.get(), static_cast<std::size_t>(store_length_)};
}

std::string_view PhoneLink::Tail() const { return TailOf(Store()); }

void PhoneLink::SetPrompt(std::string_view prompt) {
  prompt_length_ = std::min(prompt.size(), prompt_.size());
  // An empty view may carry no pointer at all; copy nothing then.
  if (prompt_length_ > 0) std::memcpy(prompt_.data(), prompt.data(), prompt_length_);
}

void PhoneLink::SetReplyTimeout(int hundredths) {
  reply_timeout_ = std::clamp(hundredths, int{std::numeric_limits<int16_t>::min()},
                              int{std::numeric_limits<int16_t>::max()});
}

}  // namespace tavoli

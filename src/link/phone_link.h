// The link to the phone: the serial channel with its fixed buffers, and the AT command engine
// that runs one command at a time, collects its reply into the receive store, decides whether
// it succeeded, reports failures, and hands the reply to the parsers.
//
//   PhoneLink link(port, clock, ui);
//   link.SetInitializer([&](bool with_reset) { InitializePhone(link, with_reset); });
//   if (link.Open("/dev/ttyUSB0", 19200)) { ...probe..., link.SetPhoneFound(true); }
//   std::string_view csq = link.Query("AT+CSQ").line.line;     // "17,99"
//   if (!link.Execute("AT+CPBR=1,5").ok()) return;
//   for (int pos = 0;;) { std::string_view line = link.NextLine(pos); if (line.empty()) break; }
//
// One phone command at a time: a whole phone operation (reading a storage, sending a list, a
// dialog's refresh: from its first command to its end, its boxes and code prompts included)
// holds a PhoneLink::Operation; a lone command is an operation of its own. While the engine
// waits (the yield between reads, the box that ends a failed command, a box or prompt an
// operation shows inside a PhoneLink::UserWait), the user interface may run code of its own:
// a command started from there is refused at once. A timer asks Busy() first.
//
//   { PhoneLink::Operation op(link); link.Execute("AT+CPBS=\"SM\""); link.Execute("AT+CPBR=1"); }
//
// Texts are cp1250 bytes. Views returned by Query, NextLine, NextGroup, Store and Tail point
// into the receive store: they hold until the next command (or Close); copy what you keep.
// The engine allocates nothing per command: the store is allocated once per connection.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "link/clock.h"
#include "link/field_tokenizer.h"
#include "link/reply.h"
#include "link/reply_end.h"
#include "link/serial_port.h"
#include "link/unsolicited_filter.h"

namespace tavoli {

class UserInterface;

class PhoneLink {
 public:
  static constexpr int kStoreSize = 32000;   // the receive store
  static constexpr int kStoreMargin = 1000;  // a chunk may not bring the store closer to full
  static constexpr int kBufferSize = 401;    // OutBuffer and ReadBuffer
  static constexpr int kMaxChunk = 400;      // the most one read fetches
  static constexpr int kMaxPrompt = 10;
  static constexpr std::size_t kMaxLine = 255;      // the longest command line, its CR included
  static constexpr int kDefaultReplyTimeout = 750;  // hundredths of a second
  // The most of a line in progress that is kept from one exchange to the next: room for
  // the PDU line of a message the phone reports unasked.
  static constexpr int kMaxCarry = 512;
  // The most of an overflowing reply that is read and dropped before the engine gives up on
  // its end: a phone that never stops talking costs about a minute at 19200 bit/s.
  static constexpr int64_t kMaxDrained = 4 * kStoreSize;

  // The initialisation sequence of the phone, set by the connection layer. The engine runs it
  // with `with_reset` true before the next command after a failure.
  using Initializer = std::function<void(bool with_reset)>;

  // The port, the clock and the user interface must outlive the link.
  PhoneLink(SerialPort& port, Clock& clock, UserInterface& ui);
  ~PhoneLink();
  PhoneLink(const PhoneLink&) = delete;
  PhoneLink& operator=(const PhoneLink&) = delete;

  // --- The channel -------------------------------------------------------------------------

  // Opens and configures the port and allocates the store; returns true when it did. The
  // phone probe is the caller's (ATZ with SendLine/WaitReply, then SetPhoneFound). On an open
  // error the port error text is shown, PortId() holds the code and nothing is allocated; on
  // a link that is open already "Port je už otvorený" is shown and the open link stays.
  bool Open(std::string_view device, int32_t speed);
  // Releases the store and closes the port. PhoneFound() becomes false, so that commands on
  // a closed link answer at once instead of writing to nothing and waiting out a time-out.
  void Close();

  // Writes `command` and CR (the line at most 255 bytes), after a pending re-initialisation
  // and after taking in whatever the phone sent since the last reply: its whole lines go
  // (unsolicited ones to the handler), a line still in progress stays to be judged whole
  // when its end comes with the reply.
  void SendLine(std::string_view command);
  // Writes the first `count` bytes of OutBuffer(), which the caller has filled, after a
  // pending re-initialisation (which leaves those bytes alone) and the same discarding.
  void SendBytes(int count);
  // Writes `text` as it stands: data after a prompt. No CR, no re-initialisation, no wait.
  void WriteText(std::string_view text);
  // Fetches at most 400 bytes that have arrived into ReadBuffer() and sets ChunkLength().
  void ReadChunk();
  // Writes ESC, which ends a "> " prompt the phone may still be waiting at (a phone in
  // command mode ignores it), then reads and drops whole lines until the line has been quiet
  // for `quiet_ms`: the end of an earlier run's reply, or the phone's answer to the ESC,
  // cannot then be taken for the answer to the next command. Gives up on a phone that never
  // pauses after kMaxDrained bytes or four reply time-outs; Esc ends it at once.
  void CancelAndSettle(int quiet_ms);

  // --- One command at a time -------------------------------------------------------------

  // Marks a phone operation from its construction to its end. Operations nest: one opened by
  // the code of the operation in flight joins it. One opened from inside the engine's wait
  // (or a UserWait of the operation in flight) is refused: Refused() is true and every
  // command it starts fails without a byte written.
  class Operation {
   public:
    explicit Operation(PhoneLink& link);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    bool Refused() const { return refused_; }

   private:
    PhoneLink& link_;
    bool refused_;
  };
  // Marks a box or a code prompt that an operation shows while it holds the phone: whatever
  // the user interface runs meanwhile cannot send a command. The engine marks its own waits.
  class UserWait {
   public:
    explicit UserWait(PhoneLink& link);
    ~UserWait();
    UserWait(const UserWait&) = delete;
    UserWait& operator=(const UserWait&) = delete;

   private:
    PhoneLink& link_;
    bool saved_last_ok_;
    bool saved_timed_out_;
    bool saved_overflow_;
  };

  // True while a phone operation or command is in flight: a timer waits for its next period.
  bool Busy() const { return operation_depth_ > 0; }
  // Gives up the operation in flight (the user cancelled a code prompt it needs): until it
  // ends, each of its commands fails at once without a byte written or a box shown, and
  // BreakPressed says true (silently), so that its loops stop. Outside an operation: nothing.
  void AbandonOperation() {
    if (operation_depth_ > 0) abandoned_ = true;
  }
  bool Abandoned() const { return abandoned_; }
  // How many commands were refused since the link was made (they came from inside a wait).
  int RefusedCommands() const { return refused_commands_; }
  // A refused command is a fault of the caller: a debug build stops on it. Tests that
  // provoke a refusal on purpose switch the stop off.
  void SetStopOnRefusal(bool stop) { stop_on_refusal_ = stop; }

  // --- Commands ----------------------------------------------------------------------------

  // Collects the reply to what was just written, until a final OK, an error line, the
  // awaited Prompt(), ReplyTimeout() of silence, a nearly full store, or the loss of the
  // device. Afterwards TimedOut, Overflow, ErrorText and Store describe the reply
  // (line noise read together with the final result is no part of it, see ReplyLength).
  // A reply too long for the store keeps its beginning; the rest is read to its end and
  // dropped. Unsolicited codes and line noise are cut out (unsolicited_filter.h); a reply
  // with noise inside a line of data counts as failed.
  // Returns the reply's outcome (reply.h); with Boxes::kQuiet a refusal by the phone shows no
  // box, the caller tells the user (or not) itself.
  Reply WaitReply(Boxes boxes = Boxes::kShow);
  // Sends `command`, waits, and returns the reply; its `line` is the first reply line without
  // its prefix (Query("AT+CSQ").line is "17,99"), whatever the outcome. Without a phone: an
  // empty reply of kDeviceLost, and nothing sent.
  Reply Query(std::string_view command, Boxes boxes = Boxes::kShow);
  // Sends `command` and waits; the reply stays for NextLine and NextGroup as well. Without a
  // phone the store is left empty and nothing is sent.
  Reply Execute(std::string_view command, Boxes boxes = Boxes::kShow);
  // Like Execute for the first `count` bytes of OutBuffer().
  Reply ExecuteRaw(int count, Boxes boxes = Boxes::kShow);

  // --- Unsolicited codes -------------------------------------------------------------------

  // Gets every whole unsolicited line the phone sends (RING, +CREG: ..., +CMTI: ..., +CDSI:
  // ..., ^SMGO: ...; +CMT: / +CDS: / +CBM: come as two calls, the header, then its PDU line),
  // without CR LF, whether it arrives during a command's wait, between commands or in
  // WaitUnsolicited. The view holds for the call only. The handler runs inside the engine's
  // wait: a command it starts is refused, so it notes what it needs and acts afterwards.
  using UnsolicitedHandler = std::function<void(std::string_view line)>;
  void SetUnsolicitedHandler(UnsolicitedHandler handler) {
    unsolicited_handler_ = std::move(handler);
  }
  // While no command is in flight: waits up to `ms` on the port for unsolicited lines and
  // hands each to the handler. Returns true as soon as at least one line was handed over
  // (after the first read that brought one), false after `ms` without one, on Esc, on a
  // closed link or when called from inside a wait. Counts as a command: views of the last
  // reply do not outlive it.
  bool WaitUnsolicited(int ms);

  // The reply parsers of reply_parser.h on the store of the last command; `pos` starts at 0.
  std::string_view NextLine(int& pos) const;
  std::string_view NextGroup(int& pos) const;
  // The field tokenizers of field_tokenizer.h, with SemicolonFields(); `pos` starts at 1.
  std::string NextField(std::string_view line, int& pos) const;
  int32_t NextNumber(std::string_view line, int& pos) const;

  // --- Loop services -----------------------------------------------------------------------

  // Waits `ms` milliseconds on the clock, yielding to the user interface.
  void Delay(int ms);
  // Forgets an Esc pressed before a long loop starts.
  void ClearBreak();
  // True when Esc was pressed since the last call; then "Break!" has been shown. An Esc
  // that ended a wait counts, until the operation it came in ends.
  bool BreakPressed();
  // True when Esc was pressed: during a wait of the operation in flight (which it ended) or
  // now. Shows nothing and keeps the press for BreakPressed.
  bool BreakRequested();
  // Shows a progress text at once (status-bar field 3).
  void ShowProgress(std::string_view text);
  // Overwrites everything the last command left in the link's buffers (the line written, the
  // bytes read, the store, ErrorText) and empties the store: after a command that carried an
  // access code, so that no copy of the code outlives it.
  void ForgetExchange();

  // --- Fields ------------------------------------------------------------------------------

  bool PortOpen() const { return port_open_; }
  bool PhoneFound() const { return phone_found_; }
  void SetPhoneFound(bool found) { phone_found_ = found; }
  bool Overflow() const { return overflow_; }
  bool TimedOut() const { return timed_out_; }
  // The last wait ended because Esc was pressed.
  bool Cancelled() const { return cancelled_; }
  int ChunkLength() const { return chunk_length_; }
  int PortId() const { return port_id_; }
  int StoreLength() const { return store_length_; }
  // The reply of the last command: the first StoreLength() bytes of the store.
  std::string_view Store() const;
  // The last (up to) 30 bytes of the reply.
  std::string_view Tail() const;
  // The tail of the last reply that ended in an error; cleared by Open and re-initialisation.
  std::string_view ErrorText() const { return {error_text_.data(), error_text_length_}; }
  void ClearErrorText() { error_text_length_ = 0; }
  // The final error line of the last reply, whole ("+CME ERROR: operation not supported");
  // "" when it did not end in an error.
  std::string_view PhoneErrorLine() const { return {error_line_.data(), error_line_length_}; }
  // A text whose arrival also ends the wait ("> " of AT+CMGS); "" when none is awaited.
  std::string_view Prompt() const { return {prompt_.data(), prompt_length_}; }
  void SetPrompt(std::string_view prompt);  // cut to 10 characters
  // What SendBytes writes: the caller fills it.
  std::span<char, kBufferSize> OutBuffer() { return out_buffer_; }
  // The bytes of the last read.
  std::string_view ReadBuffer() const {
    return {read_buffer_.data(), static_cast<std::size_t>(chunk_length_)};
  }

  // --- Engine flags ------------------------------------------------------------------------

  // The longest silence allowed while a reply is incomplete, in hundredths of a second.
  int ReplyTimeout() const { return reply_timeout_; }
  void SetReplyTimeout(int hundredths);  // kept within 16 bits
  // While no byte at all has come back for the command: the longest silence allowed, in
  // hundredths (0: ReplyTimeout). A phone that has begun to answer gets ReplyTimeout.
  int FirstByteTimeout() const { return first_byte_timeout_; }
  void SetFirstByteTimeout(int hundredths) { first_byte_timeout_ = std::max(0, hundredths); }
  // Set by every time-out; long loops clear it when they start and stop when it is set.
  bool TimeoutSeen() const { return timeout_seen_; }
  void SetTimeoutSeen(bool seen) { timeout_seen_ = seen; }
  // The next line or block sent is preceded by the initialisation sequence.
  bool ReinitPending() const { return reinit_pending_; }
  void SetReinitPending(bool pending) { reinit_pending_ = pending; }
  // The initialisation sequence is running; no second one starts inside it.
  bool ReinitRunning() const { return reinit_running_; }
  // The phone accepted the maker's extended commands at initialisation.
  bool ExtendedCommands() const { return extended_commands_; }
  void SetExtendedCommands(bool on) { extended_commands_ = on; }
  // NextField also ends a field at ";" (only while the local list file is read).
  bool SemicolonFields() const { return semicolon_fields_; }
  void SetSemicolonFields(bool on) { semicolon_fields_ = on; }

  void SetInitializer(Initializer initializer) { initializer_ = std::move(initializer); }
  // Called once when the device disappears and the link has closed itself, so that the
  // connection layer can drop its connected state.
  void SetOnDeviceLost(std::function<void()> on_lost) { on_device_lost_ = std::move(on_lost); }
  // The device disappeared since the last Open.
  bool DeviceLost() const { return device_lost_; }

  UserInterface& ui() { return ui_; }
  Clock& clock() { return clock_; }

 private:
  // True when a command may start now; otherwise counts the refusal (and stops a debug
  // build). A refused command writes nothing and leaves the reply in flight alone.
  bool MayStart();
  // Whether a write may go out now. When not, the command is answered at once: refused
  // inside another's wait, or without a byte when its operation was given up.
  bool MayWrite();
  // The refused command's own outcome: it failed. The wait it came from restores its flags.
  Reply Refuse();
  // The outcome of the reply just collected, from the engine's flags.
  Reply MadeReply() const;
  // WaitReply in its two halves: collecting the reply, and the box that ends a failed one,
  // shown only after the caller has taken the reply apart.
  void CollectReply(Boxes boxes);
  void ReportOutcome();
  // Yields to the user interface inside a wait, as a UserWait.
  void YieldMarked(int64_t timeout_ms, int64_t silent);
  void ShowErrorMarked(std::string_view text);
  void RunPendingReinit();
  void KeepErrorLine();
  // Reads what has arrived and takes its whole lines off (unsolicited ones to the handler);
  // the line in progress stays in carry_. Returns how many bytes were read.
  int TakePending();
  // Keeps `bytes`, the start of a line in progress, for the next reply.
  void Carry(std::string_view bytes);
  void HandUnsolicited(std::string_view line);
  // Notes an Esc: the wait in progress ends; true when there is one.
  bool EscNoted();
  void Write(std::string_view bytes);
  void LoseDevice();
  void ReportLostDevice();
  // A command without a phone to ask (or of an operation given up) fails unsent.
  Reply AnswerWithoutPhone();
  // After the store overflowed: reads and drops the rest of the reply up to its final result
  // (or `timeout_ms` of silence, or kMaxDrained bytes), so that it is not taken for the
  // answer to the next command.
  void DrainOverlongReply(int64_t timeout_ms);

  SerialPort& port_;
  Clock& clock_;
  UserInterface& ui_;

  bool port_open_ = false;
  bool phone_found_ = false;
  bool last_ok_ = false;
  bool overflow_ = false;
  bool timed_out_ = false;
  int chunk_length_ = 0;
  int port_id_ = 0;
  int store_length_ = 0;
  std::array<char, kTailSize> error_text_{};
  std::size_t error_text_length_ = 0;
  std::array<char, 96> error_line_{};
  std::size_t error_line_length_ = 0;
  std::array<char, kBufferSize> out_buffer_{};
  std::array<char, kBufferSize> read_buffer_{};
  std::unique_ptr<char[]> store_;
  std::array<char, kMaxPrompt> prompt_{};
  std::size_t prompt_length_ = 0;

  int reply_timeout_ = kDefaultReplyTimeout;
  int first_byte_timeout_ = 0;
  bool timeout_seen_ = false;
  bool reinit_pending_ = false;
  bool reinit_running_ = false;
  bool extended_commands_ = false;
  bool semicolon_fields_ = false;

  int operation_depth_ = 0;       // nested Operations in flight (refused ones not counted)
  int wait_depth_ = 0;            // nested waits (engine waits and UserWaits) in flight
  int operation_wait_depth_ = 0;  // wait_depth_ when the outermost Operation started
  int refused_commands_ = 0;
#ifdef NDEBUG
  bool stop_on_refusal_ = false;
#else
  bool stop_on_refusal_ = true;
#endif
  bool failure_to_report_ = false;  // the last reply awaits ReportOutcome

  bool creg_query_ = false;  // the command in flight is AT+CREG?
  bool cancelled_ = false;
  bool abandoned_ = false;
  bool break_latched_ = false;         // an Esc ended a wait: the operation in flight ends
  bool esc_pending_ = false;           // that Esc, until BreakPressed or ClearBreak takes it
  std::array<char, kMaxLine> echo_{};  // the command line written, for its echo
  std::size_t echo_length_ = 0;
  std::array<char, kMaxCarry> carry_{};  // a line in progress between two exchanges
  std::size_t carry_length_ = 0;
  std::array<char, kMaxCarry + kMaxChunk> work_{};  // a chunk behind the carried line
  int owed_lines_ = 0;                              // data lines an unsolicited header still owes
  int delivered_ = 0;  // unsolicited lines handed over since WaitUnsolicited began
  UnsolicitedHandler unsolicited_handler_;
  UnsolicitedFilter::Sink sink_;  // made once: handing a line over allocates nothing
  bool device_lost_ = false;
  bool loss_unreported_ = false;
  Initializer initializer_;
  std::function<void()> on_device_lost_;
};

// Sets a link's ReplyTimeout for one command and restores the previous value on leaving:
//   { ScopedReplyTimeout patience(link, 1000); link.Execute("AT^SBNR=\"vcs\",1"); }
class ScopedReplyTimeout {
 public:
  ScopedReplyTimeout(PhoneLink& link, int hundredths) : link_(link), saved_(link.ReplyTimeout()) {
    link.SetReplyTimeout(hundredths);
  }
  ~ScopedReplyTimeout() { link_.SetReplyTimeout(saved_); }
  ScopedReplyTimeout(const ScopedReplyTimeout&) = delete;
  ScopedReplyTimeout& operator=(const ScopedReplyTimeout&) = delete;

 private:
  PhoneLink& link_;
  int saved_;
};

}  // namespace tavoli

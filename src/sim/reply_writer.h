// How a command answers: information lines, then one final result, framed the way the
// phone's line settings (ATV, ATQ, AT+CMEE) ask for at the moment it is written.
//
//   reply.Line("+CSQ: 17,99");  reply.Ok();      -> "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"
//   reply.Error(kSimPinRequired);                 -> "\r\n+CME ERROR: SIM PIN required\r\n"
//                                                    (AT+CMEE=2; "ERROR" with AT+CMEE=0)
//   reply.Prompt(handler);                        -> "\r\n> ", then handler(data) at Ctrl-Z
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/phone_state.h"
#include "sim/result_codes.h"

namespace phonesim {

class ReplyWriter;

// Gets the bytes typed after the "> " prompt, up to (without) the Ctrl-Z, and answers them.
using PromptHandler =
    std::function<void(std::string_view data, PhoneState& state, ReplyWriter& reply)>;

class ReplyWriter {
 public:
  // Writes into `out` (appending), framed by `line` as it stands when each part is written.
  ReplyWriter(const LineSettings& line, std::string* out);

  // One line of information text.
  void Line(std::string_view text);

  // The final result; the last one given wins. A command that gives none answers OK.
  void Ok();
  void Error();  // plain ERROR: the command or its syntax is not known
  void Error(const CmeCode& code);
  void Error(const CmsCode& code);
  void Final(ResultCode code);
  void FinalText(std::string_view literal);  // written as it stands ("+CME ERROR: SIM busy")

  // Instead of a final result: the "> " prompt; the handler answers the data later.
  void Prompt(PromptHandler handler);
  // A result code that follows this command's final result (a registration that changed).
  void Unsolicited(std::string_view text);
  // The reply leaves the phone `ms` later than the command came (a slow search).
  void Delay(int ms) { delay_ms_ += ms; }

  // --- for the interpreter ---
  void BeginCommand() { block_open_ = false; }
  bool Failed() const;
  bool HasPrompt() const { return static_cast<bool>(prompt_); }
  PromptHandler TakePrompt();
  int delay_ms() const { return delay_ms_; }
  // Writes the final result (OK when none was given; nothing for a prompt, which Finish
  // writes instead) and the unsolicited codes after it.
  void Finish();

 private:
  enum class Kind { kNone, kResult, kCme, kCms, kLiteral };
  void WriteFinal(std::string_view text, ResultCode numeric_result);

  const LineSettings& line_;
  std::string* out_;
  bool block_open_ = false;
  Kind kind_ = Kind::kNone;
  ResultCode result_ = ResultCode::kOk;
  int number_ = 0;
  std::string text_;
  PromptHandler prompt_;
  std::vector<std::string> unsolicited_;
  int delay_ms_ = 0;
};

// An unsolicited result code as it goes on the line: "\r\nRING\r\n" (ATV1), "2\r" (ATV0).
std::string FrameUnsolicited(std::string_view text, const LineSettings& line);

}  // namespace phonesim

#include "sim/reply_writer.h"

#include <utility>

namespace phonesim {

ReplyWriter::ReplyWriter(const LineSettings& line, std::string* out) : line_(line), out_(out) {}

void ReplyWriter::Line(std::string_view text) {
  // A block of information text opens with CR LF once; its lines end in CR LF each.
  if (line_.verbose && !block_open_) out_->append("\r\n");
  block_open_ = true;
  out_->append(text);
  out_->append("\r\n");
}

void ReplyWriter::Ok() { Final(ResultCode::kOk); }
void ReplyWriter::Error() { Final(ResultCode::kError); }

void ReplyWriter::Error(const CmeCode& code) {
  kind_ = Kind::kCme;
  number_ = code.number;
  text_.assign(code.text);
}

void ReplyWriter::Error(const CmsCode& code) {
  kind_ = Kind::kCms;
  number_ = code.number;
  text_.assign(code.text);
}

void ReplyWriter::Final(ResultCode code) {
  kind_ = Kind::kResult;
  result_ = code;
}

void ReplyWriter::FinalText(std::string_view literal) {
  kind_ = Kind::kLiteral;
  text_.assign(literal);
}

void ReplyWriter::Prompt(PromptHandler handler) { prompt_ = std::move(handler); }

void ReplyWriter::Unsolicited(std::string_view text) { unsolicited_.emplace_back(text); }

bool ReplyWriter::Failed() const {
  switch (kind_) {
    case Kind::kNone:
      return false;
    case Kind::kResult:
      return result_ != ResultCode::kOk;
    case Kind::kCme:
    case Kind::kCms:
    case Kind::kLiteral:
      return true;
  }
  return true;
}

PromptHandler ReplyWriter::TakePrompt() { return std::exchange(prompt_, nullptr); }

void ReplyWriter::WriteFinal(std::string_view text, ResultCode numeric_result) {
  if (line_.quiet) return;
  if (line_.verbose) {
    out_->append("\r\n");
    out_->append(text);
    out_->append("\r\n");
  } else if (kind_ == Kind::kResult || kind_ == Kind::kNone ||
             (kind_ == Kind::kCme && line_.error_mode == 0)) {
    out_->append(std::to_string(static_cast<int>(numeric_result)));
    out_->push_back('\r');
  } else {
    out_->append(text);
    out_->push_back('\r');
  }
}

void ReplyWriter::Finish() {
  if (prompt_) {
    out_->append("\r\n> ");
  } else {
    switch (kind_) {
      case Kind::kNone:
        WriteFinal("OK", ResultCode::kOk);
        break;
      case Kind::kResult:
        WriteFinal(ResultText(result_), result_);
        break;
      case Kind::kCme:
        if (line_.error_mode == 0) {
          WriteFinal("ERROR", ResultCode::kError);
        } else if (line_.error_mode == 1) {
          WriteFinal("+CME ERROR: " + std::to_string(number_), ResultCode::kError);
        } else {
          WriteFinal("+CME ERROR: " + text_, ResultCode::kError);
        }
        break;
      case Kind::kCms:
        // Message errors come as +CMS ERROR whatever AT+CMEE says; it only picks the form.
        WriteFinal("+CMS ERROR: " + (line_.error_mode == 2 ? text_ : std::to_string(number_)),
                   ResultCode::kError);
        break;
      case Kind::kLiteral:
        WriteFinal(text_, ResultCode::kError);
        break;
    }
  }
  for (const std::string& u : unsolicited_) out_->append(FrameUnsolicited(u, line_));
  unsolicited_.clear();
}

std::string FrameUnsolicited(std::string_view text, const LineSettings& line) {
  if (line.verbose) return "\r\n" + std::string(text) + "\r\n";
  if (text == "RING") return std::to_string(static_cast<int>(ResultCode::kRing)) + "\r";
  return std::string(text) + "\r\n";
}

}  // namespace phonesim

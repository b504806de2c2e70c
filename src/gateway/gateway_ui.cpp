/*
 * Answers the program's dialogs with nobody present: messages go to the log, and a code request
 * gets the configured PIN or nothing. offered_, refused_ and missing_ carry the outcome between
 * requests.
 */
#include "gateway/gateway_ui.h"

#include <poll.h>
#include <string.h>

#include "link/access_codes.h"
#include "texts/cp1250.h"
#include "texts/name_tables.h"

namespace tavoli::gateway {

// A plain memset of a dying buffer could be optimised away.
GatewayUi::~GatewayUi() { explicit_bzero(pin_.data(), pin_.size()); }

UserInterface::Button GatewayUi::Box(BoxKind kind, std::string_view caption,
                                     std::string_view text) {
  std::string line = Cp1250ToUtf8(caption);
  if (!line.empty()) line += ": ";
  line += Cp1250ToUtf8(text);
  if (kind == BoxKind::kError || kind == BoxKind::kStop) {
    log_.Warning(line);
  } else {
    log_.Info(line);
  }
  // A question nobody can answer is answered no.
  return kind == BoxKind::kQuestion ? Button::kCancel : Button::kOk;
}

std::optional<std::string> GatewayUi::AskAccessCode(std::string_view kind_label) {
  // A request after the PIN was handed out counts as a refusal. The PIN is not repeated, because a
  // SIM blocks after a few wrong tries.
  if (offered_) {
    refused_ = true;
    return std::nullopt;
  }
  if (pin_.empty() || refused_ || kind_label != PinKindName(kSimPin)) {
    missing_ = true;
    log_.Error("the phone asks for " + Cp1250ToUtf8(kind_label) +
               (refused_ ? ", and the configured PIN was refused"
                         : ", which the configuration does not give"));
    return std::nullopt;
  }
  offered_ = true;
  return pin_;
}

std::optional<UserInterface::PukAnswer> GatewayUi::AskPuk(std::string_view puk_label,
                                                          std::string_view) {
  missing_ = true;
  log_.Error("the phone asks for " + Cp1250ToUtf8(puk_label) + "; enter it on the phone");
  return std::nullopt;
}

void GatewayUi::Yield(int fd, int timeout_ms) {
  if (wait_hook_) wait_hook_();
  // With a negative fd, poll watches nothing and only sleeps; a negative timeout becomes 0 instead
  // of waiting forever.
  pollfd p{fd, POLLIN, 0};
  ::poll(&p, fd >= 0 ? 1 : 0, timeout_ms < 0 ? 0 : timeout_ms);
}

}  // namespace tavoli::gateway

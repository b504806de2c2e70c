// Call forwarding, AT+CCFC, in the maker's form: reason, mode, number, type, class, time (no
// subaddress between class and time).
#include <algorithm>
#include <array>

#include "sim/command_families.h"

namespace phonesim {
namespace {

constexpr int kAllClasses = 7;
constexpr std::array kClassBits = {1, 2, 4};

constexpr int kNoReply = 2;         // the one reason that has a time
constexpr int kAllReasons = 4;      // 0-3 together
constexpr int kAllConditional = 5;  // 1-3 together
constexpr int kMinTime = 1;         // seconds before a call counts as not answered
constexpr int kMaxTime = 30;

constexpr int kTypeInternational = 145;  // a number that starts with "+"
constexpr int kTypeUnknown = 129;

enum Mode { kDisable = 0, kEnable = 1, kQuery = 2, kRegister = 3, kErase = 4 };

bool IsForwardNumber(const std::string& number) {
  if (number.empty()) return false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    const bool ok = (c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && i == 0);
    if (!ok) return false;
  }
  return true;
}

ForwardingRule* FindRule(std::vector<ForwardingRule>& rules, int reason, int bit) {
  for (ForwardingRule& r : rules) {
    if (r.reason == reason && r.class_bit == bit) return &r;
  }
  return nullptr;
}

void AnswerQuery(std::vector<ForwardingRule>& rules, int reason, int classes, ReplyWriter& reply) {
  bool any = false;
  for (int bit : kClassBits) {
    if (!(classes & bit)) continue;
    const ForwardingRule* r = FindRule(rules, reason, bit);
    if (r == nullptr || !r->active) continue;
    any = true;
    const int type = r->number.starts_with("+") ? kTypeInternational : kTypeUnknown;
    std::string line = "+CCFC: 1," + std::to_string(bit) + "," + QuoteString(r->number) + "," +
                       std::to_string(type);
    if (reason == kNoReply) line += "," + std::to_string(r->time);
    reply.Line(line);
  }
  if (!any) reply.Line("+CCFC: 0," + std::to_string(classes));
}

void Ccfc(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return reply.Line("+CCFC: (0-5)");
  if (cmd.form != CommandForm::kSet || cmd.Count() > 6) return reply.Error();
  const auto reason = cmd.Number(0);
  const auto mode = cmd.Number(1);
  if (!reason || *reason > kAllConditional || !mode || *mode > kErase) {
    return reply.Error(kOperationNotAllowed);
  }
  const std::string number = cmd.Text(2).value_or("");
  int classes = kAllClasses;
  if (cmd.Has(4)) {
    const auto c = cmd.Number(4);
    if (!c || *c < 1 || *c > kAllClasses) return reply.Error(kOperationNotAllowed);
    classes = static_cast<int>(*c);
  }
  std::vector<ForwardingRule>& rules = state.data.settings.forwarding;
  if (*mode == kQuery) {
    if (*reason >= kAllReasons) return reply.Error(kOperationNotSupported);
    return AnswerQuery(rules, static_cast<int>(*reason), classes, reply);
  }
  if (!number.empty() && !IsForwardNumber(number)) return reply.Error(kInvalidDialChars);
  if (*mode == kRegister && number.empty()) return reply.Error(kOperationNotAllowed);

  const int first = *reason == kAllConditional ? 1 : *reason == kAllReasons ? 0 : *reason;
  const int last = *reason >= kAllReasons ? kAllReasons - 1 : *reason;
  int time = -1;
  if (first <= kNoReply && kNoReply <= last && cmd.Has(5)) {
    const auto t = cmd.Number(5);
    if (!t || (*t != 0 && (*t < kMinTime || *t > kMaxTime))) {
      return reply.Error(kOperationNotAllowed);
    }
    if (*t != 0) time = static_cast<int>(*t);  // 0: the network's own time stays
  }
  // Enabling needs a number the network already holds, or one given with it.
  if (*mode == kEnable && number.empty()) {
    for (int r = first; r <= last; ++r) {
      for (int bit : kClassBits) {
        if ((classes & bit) && FindRule(rules, r, bit) == nullptr) {
          return reply.Error(kOperationNotAllowed);
        }
      }
    }
  }
  for (int r = first; r <= last; ++r) {
    for (int bit : kClassBits) {
      if (!(classes & bit)) continue;
      ForwardingRule* rule = FindRule(rules, r, bit);
      switch (*mode) {
        case kErase:
          if (rule != nullptr) {
            rules.erase(rules.begin() + (rule - rules.data()));
          }
          continue;
        case kDisable:
          if (rule != nullptr) rule->active = false;
          continue;
        default:  // registration and enabling both switch the forwarding on
          if (rule == nullptr) rule = &rules.emplace_back(ForwardingRule{r, bit, number});
          if (!number.empty()) rule->number = number;
          if (r == kNoReply && time > 0) rule->time = time;
          rule->active = true;
      }
    }
  }
}

}  // namespace

void RegisterForwardingCommands(CommandTable& table) {
  table.Add("+CCFC", Ccfc, {.needs_sim = true});
}

}  // namespace phonesim

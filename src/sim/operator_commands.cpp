// The networks the phone sees and knows, and the SIM's preferred-operator list: AT+COPS=?
// (through network_search.h), AT+COPN, the maker's AT^SPLR and AT^SPLW.
#include <algorithm>

#include "sim/command_families.h"
#include "sim/network_search.h"

namespace phonesim {
namespace {

// AT+COPS=? closes with the modes (automatic, manual, deregister... as this phone has them)
// and the formats it supports.
constexpr const char* kSearchModesAndFormats = ",,(0,1,3,4),(0,2)";

bool IsNetworkCode(const std::string& code) {
  if (code.size() < 5 || code.size() > 6) return false;  // three-digit country, two or three
  return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first and last position of an AT^SPLR / AT^SPLW test answer.
std::string PositionRange(const PhoneState& state) {
  return "(1-" + std::to_string(state.data.operators.preferred_positions) + ")";
}

bool ValidPosition(const PhoneState& state, int64_t position) {
  return position >= 1 && position <= state.data.operators.preferred_positions;
}

void Copn(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return;
  if (cmd.form != CommandForm::kAction) return reply.Error();
  for (const KnownOperator& op : state.data.operators.known) {
    reply.Line("+COPN: " + QuoteString(op.code) + "," + QuoteString(op.name));
  }
}

void Splr(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return reply.Line("^SPLR: " + PositionRange(state));
  if (cmd.form != CommandForm::kSet || cmd.Count() > 2) return reply.Error();
  const auto first = cmd.Number(0);
  const auto last = cmd.Has(1) ? cmd.Number(1) : first;
  if (!first || !last || !ValidPosition(state, *first) || !ValidPosition(state, *last) ||
      *last < *first) {
    return reply.Error(kInvalidIndex);
  }
  // Only the filled positions answer, in position order.
  for (const PreferredOperator& p : state.data.operators.preferred) {
    if (p.position >= *first && p.position <= *last) {
      reply.Line("^SPLR: " + std::to_string(p.position) + "," + QuoteString(p.code));
    }
  }
}

void Splw(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return reply.Line("^SPLW: " + PositionRange(state));
  if (cmd.form != CommandForm::kSet || cmd.Count() > 2) return reply.Error();
  const auto position = cmd.Number(0);
  if (!position || !ValidPosition(state, *position)) return reply.Error(kInvalidIndex);
  std::vector<PreferredOperator>& list = state.data.operators.preferred;
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const PreferredOperator& p) { return p.position == *position; });
  if (!cmd.Has(1)) {  // no code: the position is cleared
    if (at != list.end()) list.erase(at);
    return;
  }
  const auto code = cmd.String(1);
  if (!code || !IsNetworkCode(*code)) return reply.Error(kOperationNotAllowed);
  if (at != list.end()) {
    at->code = *code;
    return;
  }
  const auto place = std::find_if(
      list.begin(), list.end(), [&](const PreferredOperator& p) { return p.position > *position; });
  list.insert(place, {static_cast<int>(*position), *code});
}

}  // namespace

void AnswerNetworkSearch(const PhoneState& state, ReplyWriter& reply) {
  const Operators& ops = state.data.operators;
  std::string line = "+COPS: ";
  for (std::size_t i = 0; i < ops.visible.size(); ++i) {
    const VisibleNetwork& n = ops.visible[i];
    if (i > 0) line += ",";
    line += "(" + std::to_string(n.status) + "," + QuoteString(n.name) + "," +
            (n.short_name.empty() ? "" : QuoteString(n.short_name)) + "," + QuoteString(n.code) +
            ")";
  }
  line += kSearchModesAndFormats;
  reply.Line(line);
  reply.Delay(ops.search_ms);
}

void RegisterOperatorCommands(CommandTable& table) {
  table.Add("+COPN", Copn);
  table.Add("^SPLR", Splr, {.needs_sim = true});
  table.Add("^SPLW", Splw, {.needs_sim = true});
}

}  // namespace phonesim

// The short message commands of GSM 07.05 in PDU mode, and the maker's AT^SMGL (a listing
// that leaves unread messages unread; its test form is how the program finds the maker's
// commands at all). Messages live in the storages of sms_storage.h.
#include <string>

#include "sim/command_families.h"
#include "sim/sms_arrivals.h"
#include "sim/sms_pdu.h"
#include "sim/sms_storage.h"

namespace phonesim {
namespace {

constexpr CommandOptions kNeedsSim{.needs_sim = true, .message_errors = true};
constexpr int kMaxTpdu = 164;  // an SMS-SUBMIT with every field at its longest
constexpr int kNational = 129;
constexpr int kInternational = 145;
constexpr int kReferenceModulo = 256;  // TP-MR is one octet

std::string MemoryList(const SmsState& sms) {
  std::string list = "(";
  for (const SmsStore& store : sms.stores) {
    if (store.Total() == 0) continue;
    if (list.size() > 1) list += ",";
    list += "\"" + store.name() + "\"";
  }
  return list + ")";
}

void Cmgf(const AtCommand& cmd, PhoneState&, ReplyWriter& reply) {
  switch (cmd.form) {
    case CommandForm::kTest:
      return reply.Line("+CMGF: (0)");  // PDU mode only
    case CommandForm::kRead:
      return reply.Line("+CMGF: 0");
    case CommandForm::kAction:
      return;  // the default, PDU mode
    case CommandForm::kSet: {
      const auto mode = cmd.Has(0) ? cmd.Number(0) : std::optional<int64_t>(0);
      if (cmd.Count() > 1 || !mode || *mode > 1) return reply.Error();
      if (*mode == 1) return reply.Error(kCmsOperationNotSupported);  // text mode
      return;
    }
  }
}

void Cpms(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  SmsState& sms = state.sms;
  switch (cmd.form) {
    case CommandForm::kTest: {
      const std::string list = MemoryList(sms);
      return reply.Line("+CPMS: " + list + "," + list + "," + list);
    }
    case CommandForm::kRead: {
      std::string line = "+CPMS: ";
      for (std::size_t i = 0; i < sms.memories.size(); ++i) {
        const SmsStore& store = sms.Store(sms.memories[i]);
        if (i > 0) line += ",";
        line += "\"" + store.name() + "\"," + std::to_string(store.Used()) + "," +
                std::to_string(store.Total());
      }
      return reply.Line(line);
    }
    case CommandForm::kSet: {
      if (cmd.Count() > sms.memories.size()) return reply.Error(kCmsOperationNotAllowed);
      auto chosen = sms.memories;
      for (std::size_t i = 0; i < cmd.Count(); ++i) {
        if (!cmd.Has(i)) continue;  // AT+CPMS=,ME keeps <mem1>
        // The program names the storage without quotes (AT+CPMS=SM); both forms are taken.
        const auto memory = sms.MemoryNamed(cmd.Text(i).value_or(""));
        if (!memory) return reply.Error(kCmsOperationNotAllowed);
        chosen[i] = *memory;
      }
      sms.memories = chosen;
      std::string line = "+CPMS: ";
      for (std::size_t i = 0; i < chosen.size(); ++i) {
        const SmsStore& store = sms.Store(chosen[i]);
        if (i > 0) line += ",";
        line += std::to_string(store.Used()) + "," + std::to_string(store.Total());
      }
      return reply.Line(line);
    }
    case CommandForm::kAction:
      return reply.Error();
  }
}

void ListEntry(std::string_view prefix, std::string_view index_part, const StoredSms& m,
               ReplyWriter& reply) {
  reply.Line(std::string(prefix) + ": " + std::string(index_part) + std::to_string(m.status) +
             ",," + std::to_string(m.length));
  reply.Line(ToHex(m.pdu));
}

// AT+CMGL and AT^SMGL: every message of <mem1> with the status asked for (4: all).
void List(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply, const char* prefix,
          bool mark_read) {
  if (cmd.form == CommandForm::kTest) return reply.Line(std::string(prefix) + ": (0-4)");
  if (cmd.form == CommandForm::kRead) return reply.Error();
  int status = kRecUnread;  // without a parameter: the unread ones
  if (cmd.form == CommandForm::kSet) {
    const auto asked = cmd.Number(0);
    if (cmd.Count() != 1 || !asked || *asked > kAnyStatus) {
      return reply.Error(kCmsInvalidPduParameter);
    }
    status = static_cast<int>(*asked);
  }
  SmsStore& store = state.sms.Store(state.sms.memories[0]);
  for (int index = 1; index <= store.Total(); ++index) {
    StoredSms* m = store.At(index);
    if (m == nullptr || (status != kAnyStatus && m->status != status)) continue;
    ListEntry(prefix, std::to_string(index) + ",", *m, reply);
    if (mark_read && m->status == kRecUnread) m->status = kRecRead;
  }
}

std::optional<int> IndexParameter(const AtCommand& cmd) {
  const auto index = cmd.Number(0);
  if (cmd.form != CommandForm::kSet || cmd.Count() != 1 || !index || *index > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<int>(*index);
}

void Cmgr(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return;
  const auto index = IndexParameter(cmd);
  if (!index) return reply.Error(kCmsInvalidPduParameter);
  StoredSms* m = state.sms.Store(state.sms.memories[0]).At(*index);
  if (m == nullptr) return reply.Error(kCmsInvalidMemoryIndex);
  ListEntry("+CMGR", "", *m, reply);
  if (m->status == kRecUnread) m->status = kRecRead;
}

void Cmgd(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return;
  const auto index = IndexParameter(cmd);
  if (!index) return reply.Error(kCmsInvalidPduParameter);
  if (!state.sms.Store(state.sms.memories[0]).Erase(*index)) {
    return reply.Error(kCmsInvalidMemoryIndex);
  }
}

// The PDU typed after the prompt: hex digits, the line ends the program puts in left out.
// Returns the octets when they are hex and their TPDU has `length` octets.
std::optional<std::string> PromptPdu(std::string_view typed, int length) {
  std::string hex;
  hex.reserve(typed.size());
  for (char c : typed) {
    if (c != '\r' && c != '\n') hex.push_back(c);
  }
  auto octets = FromHex(hex);
  if (!octets || TpduLength(*octets) != length) return std::nullopt;
  return octets;
}

// Refuses AT+CMGW / AT+CMGS whose length cannot be a TPDU's; returns it otherwise.
std::optional<int> LengthParameter(const AtCommand& cmd, ReplyWriter& reply) {
  const auto length = cmd.Number(0);
  if (cmd.form != CommandForm::kSet || !length || *length < 1 || *length > kMaxTpdu) {
    reply.Error(kCmsInvalidPduParameter);
    return std::nullopt;
  }
  return static_cast<int>(*length);
}

void Cmgw(const AtCommand& cmd, PhoneState&, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return;
  const auto length = LengthParameter(cmd, reply);
  if (!length) return;
  int status = kStoUnsent;
  if (cmd.Has(1)) {
    const auto asked = cmd.Number(1);
    if (!asked || *asked > kStoSent || cmd.Count() > 2) {
      return reply.Error(kCmsInvalidPduParameter);
    }
    status = static_cast<int>(*asked);
  }
  reply.Prompt(
      [length = *length, status](std::string_view typed, PhoneState& state, ReplyWriter& r) {
        const auto octets = PromptPdu(typed, length);
        std::string why;
        const auto pdu = octets ? DecodePdu(*octets, &why) : std::nullopt;
        if (!pdu || pdu->type == SmsType::kStatusReport) return r.Error(kCmsInvalidPduParameter);
        SmsStore& store = state.sms.Store(state.sms.memories[1]);
        const auto index = store.Put(0, StoredSms{status, *octets, length});
        if (!index) return r.Error(kCmsMemoryFull);
        r.Line("+CMGW: " + std::to_string(*index));
      });
}

void Cmgs(const AtCommand& cmd, PhoneState&, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return;
  const auto length = LengthParameter(cmd, reply);
  if (!length) return;
  if (cmd.Count() > 1) return reply.Error(kCmsInvalidPduParameter);
  reply.Prompt([length = *length](std::string_view typed, PhoneState& state, ReplyWriter& r) {
    const auto octets = PromptPdu(typed, length);
    std::string why;
    const auto pdu = octets ? DecodePdu(*octets, &why) : std::nullopt;
    if (!pdu || pdu->type != SmsType::kSubmit) return r.Error(kCmsInvalidPduParameter);
    if (state.data.messages.send_failure >= 0) {
      return r.Error(CmsByNumber(state.data.messages.send_failure));
    }
    // A reference of 0 leaves the choice to the phone; any other is the program's own.
    int reference = pdu->reference;
    if (reference == 0) {
      reference = state.sms.next_reference;
      state.sms.next_reference = (reference + 1) % kReferenceModulo;
    }
    state.sms.sent.push_back({reference, *octets, *pdu});
    LogSentMessage(state, state.sms.sent.back());
    if (pdu->status_report) ScheduleStatusReport(state, *pdu, reference);
    r.Line("+CMGS: " + std::to_string(reference));
  });
}

// AT+CMSS=<index>: sends a message stored with AT+CMGW from the write storage; it stays
// there, marked sent. A program that loses the answer can look at the mark afterwards.
void Cmss(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return;
  const auto index = cmd.Number(0);
  if (cmd.form != CommandForm::kSet || !index || *index > 0xFFFF || cmd.Count() > 3) {
    return reply.Error(kCmsInvalidPduParameter);
  }
  StoredSms* m = state.sms.Store(state.sms.memories[1]).At(static_cast<int>(*index));
  if (m == nullptr) return reply.Error(kCmsInvalidMemoryIndex);
  std::string why;
  const auto pdu = DecodePdu(m->pdu, &why);
  if (!pdu || pdu->type != SmsType::kSubmit) return reply.Error(kCmsOperationNotAllowed);
  if (state.data.messages.send_failure >= 0) {
    return reply.Error(CmsByNumber(state.data.messages.send_failure));
  }
  int reference = pdu->reference;
  if (reference == 0) {
    reference = state.sms.next_reference;
    state.sms.next_reference = (reference + 1) % kReferenceModulo;
  }
  m->status = kStoSent;
  state.sms.sent.push_back({reference, m->pdu, *pdu});
  LogSentMessage(state, state.sms.sent.back());
  if (pdu->status_report) ScheduleStatusReport(state, *pdu, reference);
  reply.Line("+CMSS: " + std::to_string(reference));
}

// AT+CNMI=<mode>,<mt>,<bm>,<ds>,<bfr>: which arrivals the phone announces on the line.
void Cnmi(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (!state.data.messages.new_message_indications) return reply.Error(kCmsOperationNotSupported);
  NewMessageIndications& n = state.sms.indications;
  switch (cmd.form) {
    case CommandForm::kTest:
      return reply.Line("+CNMI: (0-2),(0-1),(0),(0-2),(0-1)");
    case CommandForm::kRead:
      return reply.Line("+CNMI: " + std::to_string(n.mode) + "," + std::to_string(n.mt) + "," +
                        std::to_string(n.bm) + "," + std::to_string(n.ds) + "," +
                        std::to_string(n.bfr));
    case CommandForm::kAction:
      return reply.Error();
    case CommandForm::kSet: {
      constexpr int kHighest[] = {2, 1, 0, 2, 1};
      if (cmd.Count() > 5) return reply.Error(kCmsOperationNotSupported);
      NewMessageIndications chosen = n;
      int* chosen_fields[] = {&chosen.mode, &chosen.mt, &chosen.bm, &chosen.ds, &chosen.bfr};
      for (std::size_t i = 0; i < cmd.Count(); ++i) {
        if (!cmd.Has(i)) continue;
        const auto value = cmd.Number(i);
        if (!value || *value > kHighest[i]) return reply.Error(kCmsOperationNotSupported);
        *chosen_fields[i] = static_cast<int>(*value);
      }
      n = chosen;
      return;
    }
  }
}

bool ServiceCentreNumber(std::string_view number) {
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (number.size() > 20) return false;
  for (char c : number) {
    if (!(c >= '0' && c <= '9') && c != '*' && c != '#') return false;
  }
  return true;
}

void Csca(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  SmsState& sms = state.sms;
  switch (cmd.form) {
    case CommandForm::kTest:
      return;
    case CommandForm::kRead:
      return reply.Line("+CSCA: \"" + sms.service_centre + "\"," +
                        std::to_string(sms.service_centre_type));
    case CommandForm::kSet: {
      const auto number = cmd.Text(0);
      if (!number || !ServiceCentreNumber(*number) || cmd.Count() > 2) {
        return reply.Error(kCmsOperationNotAllowed);
      }
      int type = !number->empty() && number->front() == '+' ? kInternational : kNational;
      if (cmd.Has(1)) {
        const auto given = cmd.Number(1);
        if (!given || *given > 0xFF) return reply.Error(kCmsOperationNotAllowed);
        type = static_cast<int>(*given);
      }
      sms.service_centre = *number;
      sms.service_centre_type = type;
      return;
    }
    case CommandForm::kAction:
      return reply.Error();
  }
}

}  // namespace

void RegisterMessageCommands(CommandTable& table) {
  table.Add("+CMGF", Cmgf, {.message_errors = true});
  table.Add("+CPMS", Cpms, kNeedsSim);
  table.Add(
      "+CMGL",
      [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
        List(cmd, state, reply, "+CMGL", true);
      },
      kNeedsSim);
  table.Add(
      "^SMGL",
      [](const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
        List(cmd, state, reply, "^SMGL", false);
      },
      kNeedsSim);
  table.Add("+CMGR", Cmgr, kNeedsSim);
  table.Add("+CMGD", Cmgd, kNeedsSim);
  table.Add("+CMGW", Cmgw, kNeedsSim);
  table.Add("+CMGS", Cmgs, kNeedsSim);
  table.Add("+CSCA", Csca, kNeedsSim);
  table.Add("+CMSS", Cmss, kNeedsSim);
  table.Add("+CNMI", Cnmi, kNeedsSim);
}

}  // namespace phonesim

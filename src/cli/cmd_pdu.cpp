// tavolictl pdu decode HEX [--length OCTETS] | pdu encode --to N --smsc S --text T [...]
// The message codec on its own, without a phone: what a listed PDU says, and what the
// program would write to the phone for a text.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_settings.h"
#include "cli/cli_text.h"
#include "cli/cli_usage.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "cli/sms_submit_options.h"
#include "services/sms/sms_message.h"
#include "services/sms/sms_pdu_decoder.h"
#include "services/sms/sms_references.h"
#include "services/sms/sms_splitting.h"
#include "services/sms/sms_submit_encoder.h"
#include "texts/ascii.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

// Far more than the longest TPDU (some 176 octets); a listing never gives more.
constexpr int kMaxListedLength = 1000;

int Fail(const GlobalOptions& o, std::string_view cp1250_reason) {
  std::cerr << OutputText(o, cp1250_reason) << "\n";
  return kExitFailed;
}

int FailPdu(const GlobalOptions& o, std::string_view cp1250_reason) {
  return Fail(o, std::string("Chybné PDU: "_cp) + std::string(cp1250_reason));
}

std::string_view TypeName(std::uint8_t message_type) {
  switch (message_type) {
    case kSmsDeliver:
      return "deliver";
    case kSmsSubmit:
      return "submit";
    default:
      return "status-report";
  }
}

// Every text of the message goes out as UTF-8, whatever --cp1250 says: JSON is UTF-8.
nlohmann::ordered_json MessageJson(const SmsMessage& m) {
  // A DELIVER names its sender, the other two types the recipient.
  const bool from_sender = m.message_type == kSmsDeliver;
  nlohmann::ordered_json out;
  out["type"] = TypeName(m.message_type);
  out["smsc"] = Cp1250ToUtf8(m.service_centre);
  out["smsc_ton"] = m.centre_number_type;
  out["smsc_npi"] = m.centre_numbering_plan;
  out["address"] = Cp1250ToUtf8(m.address);
  out["address_ton"] = from_sender ? m.origin_number_type : m.destination_number_type;
  out["address_npi"] = from_sender ? m.origin_numbering_plan : m.destination_numbering_plan;
  out["message_reference"] = m.message_reference;
  // The one bit says different things by type; each is named for what it says.
  if (m.message_type == kSmsSubmit) {
    out["reject_duplicates"] = m.no_more_messages;
  } else {
    out["no_more_messages"] = m.no_more_messages;
  }
  out["reply_path"] = m.reply_path;
  out["validity_format"] = m.validity_format;
  out["pid"] = m.protocol_id;
  out["dcs"] = m.data_coding;
  out["ucs2"] = m.ucs2;
  out["eight_bit"] = m.eight_bit;
  out["flash"] = m.flash;
  out["status_report"] = m.status_report;
  out["udl"] = m.user_data_length;
  out["udhi"] = m.has_header;
  out["udh"] = PduHex(std::string_view(m.user_data_header));
  if (m.concatenated) {
    out["concat"] = {{"reference", m.concat_reference},
                     {"total", m.concat_total},
                     {"sequence", m.concat_sequence}};
  } else {
    out["concat"] = nullptr;
  }
  out["time"] = IsoTime(m.sort_key);
  out["display_time"] = Cp1250ToUtf8(m.display_time);
  out["sort_key"] = Cp1250ToUtf8(m.sort_key);
  out["validity_minutes"] = SmsValidityInMinutes(m);
  if (m.message_type == kSmsStatusReport) {
    out["delivery_status"] = m.delivery_status;
  } else {
    out["delivery_status"] = nullptr;
  }
  // One PDU: a part of a long message shows its own text.
  out["text"] = Cp1250ToUtf8(m.part_text);
  return out;
}

int Decode(const GlobalOptions& o, const std::string& hex, std::optional<int> length) {
  for (char c : hex) {
    if (HexValue(c) < 0) return FailPdu(o, "obsahuje iné znaky ako šestnástkové číslice"_cp);
  }
  if (hex.size() % 2 != 0) return FailPdu(o, "nepárny počet číslic"_cp);
  if (hex.empty()) return FailPdu(o, "je prázdne"_cp);
  const int centre_chars = 2 * (HexValue(hex[0]) * 16 + HexValue(hex[1]) + 1);
  const int after_centre = static_cast<int>(hex.size()) - centre_chars;
  if (after_centre <= 0) return FailPdu(o, "je kratšie ako adresa strediska služieb"_cp);
  // Without the length a listing gives, the TPDU is all the text after the centre's address;
  // with it, the text may go on (as a listing's buffer does) but must hold that much.
  const int tpdu_chars = length ? 2 * *length : after_centre;
  if (tpdu_chars > after_centre) return FailPdu(o, "je kratšie ako udaná dĺžka"_cp);
  // The status only tells a received status report from a stored command; a PDU handed to
  // us is taken as one the phone listed as read.
  const SmsMessage message = DecodeSmsPdu(kSmsReceivedRead, 0, SmsStorage::kSm, hex, tpdu_chars);
  if (message.message_type > kSmsStatusReport) return FailPdu(o, "neznámy typ správy"_cp);
  if (message.malformed) return FailPdu(o, "je kratšie, ako udávajú jeho polia"_cp);
  std::cout << MessageJson(message).dump(2) << "\n";
  return kExitOk;
}

int Encode(const GlobalOptions& o, const SmsSubmitOptions& options) {
  std::string error;
  const std::optional<SmsSendRequest> request =
      SmsRequestFrom(options, o, LoadCliSettings(o), error);
  if (!request) return Fail(o, error);
  // A fresh run's references: the first PDU carries message reference 145, as the first
  // message after the program starts.
  SmsReferences references;
  std::vector<std::string> lines;
  for (const SmsSubmitEncoder& part : PrepareSmsParts(*request, references)) {
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(part, references);
    if (!pdu.ok) {
      return Fail(o, "Číslo príjemcu aj strediska služieb musí mať 3 až 30 znakov"_cp);
    }
    lines.push_back(std::to_string(pdu.tpdu_length) + " " + PduHex(pdu.octets));
  }
  for (const std::string& line : lines) std::cout << line << "\n";
  return kExitOk;
}

}  // namespace

void RegisterPduCommands(CLI::App& app, Frame& frame) {
  auto* pdu = app.add_subcommand("pdu", "kódovanie správ bez telefónu");
  pdu->require_subcommand(1);

  auto* decode = pdu->add_subcommand(
      "decode", "dekóduje jedno uložené PDU (na začiatku adresa strediska správ) do JSON");
  auto hex = std::make_shared<std::string>();
  auto length = std::make_shared<std::optional<int>>();
  decode->add_option("HEX", *hex, "PDU v šestnástkovom zápise, ako ho vypisuje telefón")
      ->required();
  NumberFromTo(
      decode->add_option("--length", *length,
                         "dĺžka TPDU v oktetoch, ako ju udáva výpis (predvolene celé HEX)"),
      0, kMaxListedLength);
  decode->callback([&frame, hex, length] {
    frame.action = [&frame, hex, length] { return Decode(frame.options, *hex, *length); };
  });

  auto* encode =
      pdu->add_subcommand("encode", "PDU typu SUBMIT pre text: dĺžka TPDU a hex každej časti");
  auto options = std::make_shared<SmsSubmitOptions>();
  AddSmsSubmitOptions(encode, *options, /*smsc_required=*/true);
  encode->callback([&frame, options] {
    frame.action = [&frame, options] { return Encode(frame.options, *options); };
  });
}

}  // namespace tavoli::cli

// One stored short message as the program keeps it: what its PDU said, where it lies in the
// phone, and, after joining, the whole text of a long message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavoli {

// The phone's two message memories. The names go to AT+CPMS without quotes.
enum class SmsStorage : std::uint8_t { kSm = 0, kMe = 1 };

// "SM" or "ME".
std::string_view SmsStorageName(SmsStorage storage);

// The <stat> values of a PDU-mode listing.
inline constexpr std::uint8_t kSmsReceivedUnread = 0;
inline constexpr std::uint8_t kSmsReceivedRead = 1;
inline constexpr std::uint8_t kSmsStoredUnsent = 2;
inline constexpr std::uint8_t kSmsStoredSent = 3;

// TP-MTI of the first octet, as seen by the phone that holds the message.
inline constexpr std::uint8_t kSmsDeliver = 0;
inline constexpr std::uint8_t kSmsSubmit = 1;
inline constexpr std::uint8_t kSmsStatusReport = 2;

// Where one PDU lies in the phone.
struct SmsPartLocation {
  SmsStorage storage = SmsStorage::kSm;
  int index = 0;
  friend bool operator==(const SmsPartLocation&, const SmsPartLocation&) = default;
};

struct SmsMessage {
  // First octet.
  std::uint8_t message_type = kSmsDeliver;
  // Bit 0x04 of the first octet. DELIVER and STATUS-REPORT: TP-MMS, set when NO more messages
  // wait at the centre; SUBMIT: TP-RD, reject duplicates.
  bool no_more_messages = false;
  std::uint8_t validity_format = 0;  // bits 3-4
  bool status_report = false;        // indication in a DELIVER, request in a SUBMIT
  bool has_header = false;           // TP-UDHI
  bool reply_path = false;

  std::uint8_t protocol_id = 0;
  std::uint8_t message_reference = 0;  // SUBMIT and status report only
  std::uint8_t data_coding = 0;

  // From the data coding scheme.
  bool ucs2 = false;
  bool flash = false;      // class 0
  bool eight_bit = false;  // 8-bit data

  // "2001/06/12 15:17:09" and "12.6.2001 15:17:09"; empty when the PDU carries no time.
  std::string sort_key;
  std::string display_time;

  std::uint16_t user_data_length = 0;  // TP-UDL as received
  std::string user_data_header;        // the header octets after its length octet
  std::string part_text;               // this PDU's text, cp1250
  std::string joined_text;             // what is shown, exported and edited

  // Originating address of a DELIVER, destination of a SUBMIT, recipient of a status report;
  // "+" in front of an international number.
  std::string address;
  std::uint16_t origin_number_type = 0;
  std::uint16_t origin_numbering_plan = 0;
  std::uint16_t destination_number_type = 0;
  std::uint16_t destination_numbering_plan = 0;
  std::uint16_t centre_number_type = 0;
  std::uint16_t centre_numbering_plan = 0;
  std::string service_centre;  // digits only, never a "+"

  // A relative validity period of a SUBMIT; only the one that applies is non-zero.
  std::uint16_t validity_minutes = 0;
  std::uint16_t validity_days = 0;
  std::uint16_t validity_weeks = 0;

  // Concatenation: this PDU is part `concat_sequence` of `concat_total`.
  bool concatenated = false;
  std::uint16_t concat_reference = 0;
  std::uint16_t concat_total = 0;
  std::uint16_t concat_sequence = 0;

  // A status report's TP-ST; meaningful only when message_type is kSmsStatusReport.
  std::uint8_t delivery_status = 0;

  std::uint8_t status = kSmsReceivedUnread;
  int index = 0;
  SmsStorage storage = SmsStorage::kSm;

  // After joining: every PDU this message was made of, in sequence order, the first one's
  // own place included. Empty for an ordinary message. Each part keeps its own storage, so
  // deleting a long message never touches a message of the other storage.
  std::vector<SmsPartLocation> parts;
  // A long message some of whose parts are not in the phone.
  bool partial = false;
  // The PDU was shorter than its own fields said, or held a character that is not a hex
  // digit; the missing octets read as 0.
  bool malformed = false;
};

// "REC_UNREAD", "REC_READ", "STO_UNSENT", "STO_SENT"; empty for a status the phone should
// not give. The SMS view's bitmaps are these words with "tb" in front.
std::string_view SmsStatusWord(std::uint8_t status);

// The option words of the export and the view: " 8b", " disp", " potv", concatenated.
std::string SmsFlagWords(const SmsMessage& message);

// The SMS view's information text: " SM " + SmsFlagWords + " EMS" for a long message.
// A long message that lacks parts also says how many of them are here: " SM  EMS 2/3".
std::string SmsInfoText(const SmsMessage& message);

// The text export line of a message, CR LF included:
//   "REC_READ",3,"Jano","12.6.2001 15:17:09","'+421000000001"," potv","Hello"
// `name` is the phonebook name of the address. A double quote inside a field is written "".
std::string SmsExportLine(const SmsMessage& message, std::string_view name);

// The relative validity in minutes (days and weeks converted), 0 when there is none.
std::int32_t SmsValidityInMinutes(const SmsMessage& message);

// The places to delete for a message, its own first: every part of a long message, each in
// its own storage.
std::vector<SmsPartLocation> SmsDeletionTargets(const SmsMessage& message);

}  // namespace tavoli

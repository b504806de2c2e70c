// Final result codes and the error numbers of 07.07 (+CME ERROR) and 07.05 (+CMS ERROR),
// each with the text the phone prints after AT+CMEE=2.
#pragma once

#include <string_view>

namespace phonesim {

// Final results of V.25ter with their numeric forms (ATV0).
enum class ResultCode {
  kOk = 0,
  kConnect = 1,
  kRing = 2,
  kNoCarrier = 3,
  kError = 4,
  kNoDialtone = 6,
  kBusy = 7,
  kNoAnswer = 8,
};
std::string_view ResultText(ResultCode code);

struct CmeCode {
  int number;
  std::string_view text;
};

inline constexpr CmeCode kPhoneFailure{0, "phone failure"};
inline constexpr CmeCode kNoConnectionToPhone{1, "no connection to phone"};
inline constexpr CmeCode kAdaptorLinkReserved{2, "phone-adaptor link reserved"};
inline constexpr CmeCode kOperationNotAllowed{3, "operation not allowed"};
inline constexpr CmeCode kOperationNotSupported{4, "operation not supported"};
inline constexpr CmeCode kPhSimPinRequired{5, "PH-SIM PIN required"};
inline constexpr CmeCode kSimNotInserted{10, "SIM not inserted"};
inline constexpr CmeCode kSimPinRequired{11, "SIM PIN required"};
inline constexpr CmeCode kSimPukRequired{12, "SIM PUK required"};
inline constexpr CmeCode kSimFailure{13, "SIM failure"};
inline constexpr CmeCode kSimBusy{14, "SIM busy"};
inline constexpr CmeCode kSimWrong{15, "SIM wrong"};
inline constexpr CmeCode kIncorrectPassword{16, "incorrect password"};
inline constexpr CmeCode kSimPin2Required{17, "SIM PIN2 required"};
inline constexpr CmeCode kSimPuk2Required{18, "SIM PUK2 required"};
inline constexpr CmeCode kMemoryFull{20, "memory full"};
inline constexpr CmeCode kInvalidIndex{21, "invalid index"};
inline constexpr CmeCode kNotFound{22, "not found"};
inline constexpr CmeCode kMemoryFailure{23, "memory failure"};
inline constexpr CmeCode kTextTooLong{24, "text string too long"};
inline constexpr CmeCode kInvalidTextChars{25, "invalid characters in text string"};
inline constexpr CmeCode kDialStringTooLong{26, "dial string too long"};
inline constexpr CmeCode kInvalidDialChars{27, "invalid characters in dial string"};
inline constexpr CmeCode kNoNetworkService{30, "no network service"};
inline constexpr CmeCode kNetworkTimeout{31, "network timeout"};
inline constexpr CmeCode kUnknownError{100, "unknown"};

// The table entry for a number; numbers the table lacks read "unknown".
CmeCode CmeByNumber(int number);

struct CmsCode {
  int number;
  std::string_view text;
};

inline constexpr CmsCode kCmsMeFailure{300, "ME failure"};
inline constexpr CmsCode kCmsServiceReserved{301, "SMS service of ME reserved"};
inline constexpr CmsCode kCmsOperationNotAllowed{302, "operation not allowed"};
inline constexpr CmsCode kCmsOperationNotSupported{303, "operation not supported"};
inline constexpr CmsCode kCmsInvalidPduParameter{304, "invalid PDU mode parameter"};
inline constexpr CmsCode kCmsInvalidTextParameter{305, "invalid text mode parameter"};
inline constexpr CmsCode kCmsSimNotInserted{310, "SIM not inserted"};
inline constexpr CmsCode kCmsSimPinRequired{311, "SIM PIN required"};
inline constexpr CmsCode kCmsPhSimPinRequired{312, "PH-SIM PIN required"};
inline constexpr CmsCode kCmsSimFailure{313, "SIM failure"};
inline constexpr CmsCode kCmsSimBusy{314, "SIM busy"};
inline constexpr CmsCode kCmsSimWrong{315, "SIM wrong"};
inline constexpr CmsCode kCmsSimPukRequired{316, "SIM PUK required"};
inline constexpr CmsCode kCmsSimPin2Required{317, "SIM PIN2 required"};
inline constexpr CmsCode kCmsSimPuk2Required{318, "SIM PUK2 required"};
inline constexpr CmsCode kCmsMemoryFailure{320, "memory failure"};
inline constexpr CmsCode kCmsInvalidMemoryIndex{321, "invalid memory index"};
inline constexpr CmsCode kCmsMemoryFull{322, "memory full"};
inline constexpr CmsCode kCmsSmscUnknown{330, "SMSC address unknown"};
inline constexpr CmsCode kCmsNoNetworkService{331, "no network service"};
inline constexpr CmsCode kCmsNetworkTimeout{332, "network timeout"};
inline constexpr CmsCode kCmsUnknownError{500, "unknown error"};

CmsCode CmsByNumber(int number);

}  // namespace phonesim

#include "sim/result_codes.h"

namespace phonesim {

std::string_view ResultText(ResultCode code) {
  switch (code) {
    case ResultCode::kOk:
      return "OK";
    case ResultCode::kConnect:
      return "CONNECT";
    case ResultCode::kRing:
      return "RING";
    case ResultCode::kNoCarrier:
      return "NO CARRIER";
    case ResultCode::kError:
      return "ERROR";
    case ResultCode::kNoDialtone:
      return "NO DIALTONE";
    case ResultCode::kBusy:
      return "BUSY";
    case ResultCode::kNoAnswer:
      return "NO ANSWER";
  }
  return "ERROR";
}

CmeCode CmeByNumber(int number) {
  static constexpr CmeCode kTable[] = {kPhoneFailure,
                                       kNoConnectionToPhone,
                                       kAdaptorLinkReserved,
                                       kOperationNotAllowed,
                                       kOperationNotSupported,
                                       kPhSimPinRequired,
                                       kSimNotInserted,
                                       kSimPinRequired,
                                       kSimPukRequired,
                                       kSimFailure,
                                       kSimBusy,
                                       kSimWrong,
                                       kIncorrectPassword,
                                       kSimPin2Required,
                                       kSimPuk2Required,
                                       kMemoryFull,
                                       kInvalidIndex,
                                       kNotFound,
                                       kMemoryFailure,
                                       kTextTooLong,
                                       kInvalidTextChars,
                                       kDialStringTooLong,
                                       kInvalidDialChars,
                                       kNoNetworkService,
                                       kNetworkTimeout,
                                       kUnknownError};
  for (const CmeCode& c : kTable) {
    if (c.number == number) return c;
  }
  return {number, "unknown"};
}

CmsCode CmsByNumber(int number) {
  static constexpr CmsCode kTable[] = {kCmsMeFailure,
                                       kCmsServiceReserved,
                                       kCmsOperationNotAllowed,
                                       kCmsOperationNotSupported,
                                       kCmsInvalidPduParameter,
                                       kCmsInvalidTextParameter,
                                       kCmsSimNotInserted,
                                       kCmsSimPinRequired,
                                       kCmsPhSimPinRequired,
                                       kCmsSimFailure,
                                       kCmsSimBusy,
                                       kCmsSimWrong,
                                       kCmsSimPukRequired,
                                       kCmsSimPin2Required,
                                       kCmsSimPuk2Required,
                                       kCmsMemoryFailure,
                                       kCmsInvalidMemoryIndex,
                                       kCmsMemoryFull,
                                       kCmsSmscUnknown,
                                       kCmsNoNetworkService,
                                       kCmsNetworkTimeout,
                                       kCmsUnknownError};
  for (const CmsCode& c : kTable) {
    if (c.number == number) return c;
  }
  return {number, "unknown error"};
}

}  // namespace phonesim

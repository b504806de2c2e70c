// The views of the main window's list, numbered as the whole program counts them.
#pragma once

namespace tavoli {

enum class ViewKind {
  kLocalList = 0,
  kPhoneList,
  kCalls,
  kSms,
  kInfo,
  kNetworks,
  kCalendar,
};

}  // namespace tavoli

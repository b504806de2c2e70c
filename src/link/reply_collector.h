// Collects the reply to one command from the chunks the phone sends: appends each chunk to
// the receive store, keeps unsolicited codes and line noise out (unsolicited_filter.h), and
// tells after every chunk whether the reply is complete and how it ended. Pure: no port, no
// clock, no user interface, so the end tests can be fed byte by byte in a test or a fuzzer.
// The waiting (the silence limit, the yield between reads, draining an overlong reply) is
// the engine's.
//
//   ReplyCollector collector(store, PhoneLink::kStoreSize, PhoneLink::kStoreMargin);
//   collector.Start(/*creg_query=*/false, /*prompt=*/"");
//   collector.Feed("\r\n+CSQ: 17,99\r\n");  // kMore
//   collector.Feed("\r\nOK\r\n");           // kOk; Length() covers the reply
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "link/unsolicited_filter.h"

namespace tavoli {

class ReplyCollector {
 public:
  enum class End {
    kMore,      // not complete yet
    kOk,        // the last line is "OK"
    kError,     // the last line is a final error result
    kPrompt,    // the awaited prompt arrived
    kOverflow,  // the chunk would bring the store closer to full than the margin allows;
                // it was not stored
  };

  // `store` must outlive the collector; a chunk is stored only while the store keeps at
  // least `margin` bytes free.
  ReplyCollector(std::span<char> store, int margin) : store_(store), margin_(margin) {}

  // Starts on a new reply: the store is empty. `creg_query` is set while AT+CREG? runs;
  // `prompt` (it must outlive the reply) also ends it when it arrives ("" for none).
  void Start(bool creg_query, std::string_view prompt);
  // Appends `chunk` (may be empty) and returns how the reply stands now. Once complete with
  // kOk or kError, Length() leaves out line noise that came after the final result.
  End Feed(std::string_view chunk);

  // The reply so far: the first Length() bytes of the store.
  int Length() const { return static_cast<int>(length_); }
  std::string_view Reply() const { return {store_.data(), length_}; }
  // Noise was taken out of a line that held data: the reply cannot be trusted.
  bool Damaged() const { return filter_.damaged(); }

 private:
  std::span<char> store_;
  int margin_;
  std::size_t length_ = 0;
  std::string_view prompt_;
  UnsolicitedFilter filter_;
};

}  // namespace tavoli

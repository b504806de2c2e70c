// Collects the reply to one command from the chunks the phone sends: appends each chunk to
// the receive store, keeps unsolicited codes, the echo and line noise out
// (unsolicited_filter.h), and tells after every chunk whether the reply is complete and how
// it ended. The bytes of a line that was in progress when the command was written come
// first and are judged with the rest of their line; bytes after the final result are left
// over for the stream's next line. Pure: no port, no
// clock, no user interface, so the end tests can be fed byte by byte in a test or a fuzzer.
// The waiting (the silence limit, the yield between reads, draining an overlong reply) is
// the engine's.
//
//   ReplyCollector collector(store, PhoneLink::kStoreSize, PhoneLink::kStoreMargin);
//   collector.Start(/*creg_query=*/false, /*prompt=*/"", /*echo=*/"AT+CSQ");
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

  // Starts on a new reply. `creg_query` is set while AT+CREG? runs; `prompt` also ends it
  // when it arrives ("" for none); `echo` is the command line written ("" when no echo is
  // looked for); both must outlive the reply. `carried` (at most the store's margin) is the
  // start of a line that was arriving when the command was written; `owed_lines` data lines
  // of an unsolicited code are still to come.
  void Start(bool creg_query, std::string_view prompt, std::string_view echo = {},
             std::string_view carried = {}, int owed_lines = 0);
  // Unsolicited lines go to `sink` (see UnsolicitedFilter::SetSink).
  void SetSink(const UnsolicitedFilter::Sink* sink) { filter_.SetSink(sink); }
  // Appends `chunk` (may be empty) and returns how the reply stands now. Once complete with
  // kOk or kError, Length() leaves out line noise that came after the final result.
  End Feed(std::string_view chunk);

  // The reply so far: the first Length() bytes of the store.
  int Length() const { return static_cast<int>(length_); }
  std::string_view Reply() const { return {store_.data(), length_}; }
  // Noise was taken out of a line that held data: the reply cannot be trusted.
  bool Damaged() const { return filter_.damaged(); }
  // Grows with the reply's own bytes only (UnsolicitedFilter::Progress): the silence that
  // ends a wait is silence of the reply, whatever codes come meanwhile.
  std::size_t Progress() const { return filter_.Progress(store_.data(), length_); }
  // What came after the reply's end in the same read (the start of the stream's next line),
  // once Feed said kOk or kError; else the line in progress when the wait ended.
  std::string_view Leftover() const;
  int OwedLines() const { return filter_.owed_lines(); }

 private:
  std::span<char> store_;
  int margin_;
  std::size_t length_ = 0;
  std::size_t received_ = 0;  // bytes in the store, the reply and what followed it
  std::string_view prompt_;
  UnsolicitedFilter filter_;
};

}  // namespace tavoli

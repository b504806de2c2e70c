// Feeds arbitrary bytes from the phone to the reply parsers, the end-of-reply tests, the field
// tokenizers and the unsolicited-code filter: they must never read past the reply, loop for
// ever, or return more than a short text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "link/field_tokenizer.h"
#include "link/reply_end.h"
#include "link/reply_parser.h"
#include "link/unsolicited_filter.h"

namespace {

void CheckFields(std::string_view line) {
  for (bool semicolons : {false, true}) {
    int pos = 1;
    int fields = 0;
    while (pos <= static_cast<int>(line.size())) {
      const int before = pos;
      if (tavoli::NextField(line, pos, semicolons).size() > tavoli::kMaxText) std::abort();
      if (pos <= before || ++fields > static_cast<int>(line.size()) + 1) std::abort();
    }
    pos = 1;
    tavoli::NextNumber(line, pos, semicolons);
  }
  tavoli::ParseRange(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view store(reinterpret_cast<const char*>(data), size);
  if (tavoli::FirstReplyLine(store).size() > tavoli::kMaxText) std::abort();
  if (tavoli::ReplyLength(store) > size) std::abort();
  tavoli::FinalOk(tavoli::TailOf(store));
  tavoli::IsErrorReply(store);
  tavoli::IsPromptSeen(tavoli::TailOf(store), "> ");

  for (int pos = 0;;) {
    const int before = pos;
    const std::string_view line = tavoli::NextLine(store, pos);
    if (line.size() > tavoli::kMaxText || pos <= before) std::abort();
    if (line.empty()) break;
    CheckFields(line);
  }
  for (int pos = 0;;) {
    const int before = pos;
    const std::string_view group = tavoli::NextGroup(store, pos);
    if (group.size() > tavoli::kMaxText || pos <= before) std::abort();
    if (group.empty()) break;
  }

  // The filter in place, on chunks of the sizes the first byte picks, in an exact-size store.
  auto buffer = std::make_unique<char[]>(size);
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 64;
  tavoli::UnsolicitedFilter filter;
  filter.Reset(size % 2 == 0);
  std::size_t length = 0;
  for (std::size_t taken = 0; taken < size; taken += step) {
    const std::size_t n = std::min(step, size - taken);
    std::memcpy(buffer.get() + length, data + taken, n);
    const std::size_t kept = filter.Apply(buffer.get(), length + n);
    if (kept > length + n) std::abort();
    length = kept;
  }
  return 0;
}

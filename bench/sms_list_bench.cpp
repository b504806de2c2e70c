// The message list at 15000 messages: inserted one by one in any order, as a listing in one
// batch, then joined; and the decoding of one PDU. The target for filling the list is well
// under 16 ms, a frame of the view; the phone's line needs minutes for as many messages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "list_timer.h"
#include "services/sms/sms_joining.h"
#include "services/sms/sms_list.h"
#include "services/sms/sms_pdu_decoder.h"

namespace tavoli {
namespace {

constexpr int kMessages = 15000;

// A full list: every third message a part of a three-part message from one of five senders.
std::vector<SmsMessage> Messages() {
  std::mt19937 random(kMessages);
  const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  std::vector<SmsMessage> messages(kMessages);
  for (int i = 0; i < kMessages; ++i) {
    SmsMessage& m = messages[i];
    m.storage = static_cast<SmsStorage>(pick(2));
    m.status = static_cast<std::uint8_t>(pick(4));
    m.index = i + 1;
    char key[32];
    std::snprintf(key, sizeof key, "20%02u/%02u/%02u %2u:%02u:%02u", pick(10), 1 + pick(12),
                  1 + pick(28), pick(24), pick(60), pick(60));
    m.sort_key = key;
    m.part_text = m.joined_text = "Prídem o siedmej, počkaj ma pri vchode.";
    m.address = "+42190000000" + std::to_string(pick(5));
    if (i % 3 == 0) {
      m.concatenated = true;
      m.concat_reference = static_cast<std::uint16_t>(pick(500));
      m.concat_total = 3;
      m.concat_sequence = static_cast<std::uint16_t>(1 + pick(3));
    }
  }
  return messages;
}

// Each round fills a fresh list with fresh messages, one by one or as a listing in one batch;
// making them and freeing the list are not the list's work and stay out of the time.
template <class Fill>
void FillList(benchmark::State& state, Fill fill) {
  const std::vector<SmsMessage> messages = Messages();
  ListTimer timer;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<SmsMessage> fresh = messages;
    auto list = std::make_unique<SmsList>();
    state.ResumeTiming();
    timer.Start();
    fill(*list, fresh);
    benchmark::DoNotOptimize((*list)[list->size() / 2]);
    timer.Stop();
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  timer.Report(state);
}

void InsertOneByOne(benchmark::State& state) {
  FillList(state, [](SmsList& list, std::vector<SmsMessage>& fresh) {
    for (SmsMessage& m : fresh) list.Insert(std::move(m));
  });
}
BENCHMARK(InsertOneByOne)->Unit(benchmark::kMillisecond);

void InsertListing(benchmark::State& state) {
  FillList(state,
           [](SmsList& list, std::vector<SmsMessage>& fresh) { list.InsertAll(std::move(fresh)); });
}
BENCHMARK(InsertListing)->Unit(benchmark::kMillisecond);

void Join(benchmark::State& state) {
  const std::vector<SmsMessage> messages = Messages();
  ListTimer timer;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<SmsList>();
    list->InsertAll(messages);
    state.ResumeTiming();
    timer.Start();
    JoinSmsParts(*list);
    benchmark::DoNotOptimize(list->size());
    timer.Stop();
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  timer.Report(state);
}
BENCHMARK(Join)->Unit(benchmark::kMillisecond);

void DecodeOnePdu(benchmark::State& state) {
  constexpr std::string_view kPart =
      "0791240100000020440C912410000000100000106021517190800C060804123403014F771904";
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeSmsPdu(1, 1, SmsStorage::kSm, kPart, 60));
  }
}
BENCHMARK(DecodeOnePdu);

}  // namespace
}  // namespace tavoli

BENCHMARK_MAIN();

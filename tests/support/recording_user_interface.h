// A UserInterface for tests: records every box, progress text and busy box, answers the
// access-code prompts from a script, presses Esc when told, and waits through a Waiter.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_clock.h"
#include "texts/user_interface.h"

namespace tavoli::testing {

class RecordingUserInterface final : public UserInterface {
 public:
  struct BoxRecord {
    BoxKind kind;
    std::string caption;
    std::string text;
  };
  struct BusyRecord {
    bool shown;
    BusyBox box;
  };

  explicit RecordingUserInterface(Waiter& waiter) : waiter_(waiter) {}

  Button Box(BoxKind kind, std::string_view caption, std::string_view text) override;
  void ShowBusy(BusyBox box) override { busy.push_back({true, box}); }
  void HideBusy(BusyBox box) override { busy.push_back({false, box}); }
  void ShowProgress(std::string_view text) override { progress.emplace_back(text); }
  void RefreshStatus() override { ++status_refreshes; }
  std::optional<std::string> AskAccessCode(std::string_view kind_label) override;
  std::optional<PukAnswer> AskPuk(std::string_view puk_label, std::string_view new_label) override;
  void Yield(int fd, int timeout_ms) override {
    ++yields;
    waiter_.Wait(fd, timeout_ms);
  }
  bool EscPressed() override;

  // The texts of the error boxes shown, in order.
  std::vector<std::string> ErrorTexts() const;
  // Their first lines: our own words, without the phone's reason under them.
  std::vector<std::string> ErrorHeadlines() const;

  // What happened.
  std::vector<BoxRecord> boxes;
  std::vector<BusyRecord> busy;
  std::vector<std::string> progress;
  std::vector<std::string> access_labels;  // labels of DL_PIN / DL_PUK prompts, in order
  int status_refreshes = 0;
  long yields = 0;

  // The script: answers to the prompts (nullopt cancels; an empty queue cancels too), the
  // button every box returns, and how many of the next EscPressed calls see Esc.
  std::deque<std::optional<std::string>> access_codes;
  std::deque<std::optional<PukAnswer>> puk_answers;
  Button box_answer = Button::kOk;
  int esc_presses = 0;

 private:
  Waiter& waiter_;
};

}  // namespace tavoli::testing

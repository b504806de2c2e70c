#include "texts/user_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavoli {
namespace {

// Records each box instead of showing it, and answers with a chosen button.
class RecordingUi : public UserInterface {
 public:
  struct Shown {
    BoxKind kind;
    std::string caption, text;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> boxes;
  Button answer = Button::kOk;

  Button Box(BoxKind kind, std::string_view caption, std::string_view text) override {
    boxes.push_back({kind, std::string(caption), std::string(text)});
    return answer;
  }
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view) override {}
  std::optional<std::string> AskAccessCode(std::string_view) override { return std::nullopt; }
  std::optional<PukAnswer> AskPuk(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  void Yield(int, int) override {}
  bool EscPressed() override { return false; }
};

using Kind = UserInterface::BoxKind;
using Button = UserInterface::Button;

TEST(UserInterface, ErrorBoxesOffSilenceOnlyShowError) {
  RecordingUi ui;
  ui.set_error_boxes_enabled(false);
  ui.ShowError("Timeout");
  ui.ShowNotice("Hotovo");
  ui.set_error_boxes_enabled(true);
  ui.ShowError("Timeout");
  EXPECT_EQ(ui.boxes, (std::vector<RecordingUi::Shown>{{Kind::kNotice, "", "Hotovo"},
                                                       {Kind::kError, "", "Timeout"}}));
}

TEST(UserInterface, ShowMessagePicksTheBoxFromTheLastCharacter) {
  struct Case {
    const char* text;
    Kind kind;
  } cases[] = {
      {"Chcete vymazat?", Kind::kQuestion}, {"Chyba!", Kind::kStop}, {"Hotovo", Kind::kInfo},
      {"Naozaj? Ano.", Kind::kInfo},        {"", Kind::kInfo},
  };
  for (const auto& c : cases) {
    RecordingUi ui;
    ui.set_error_boxes_enabled(false);  // must not silence ShowMessage
    ui.answer = Button::kCancel;
    EXPECT_EQ(ui.ShowMessage("Dotaz", c.text), Button::kCancel) << "row: " << c.text;
    EXPECT_EQ(ui.boxes, (std::vector<RecordingUi::Shown>{{c.kind, "Dotaz", c.text}}))
        << "row: " << c.text;
  }
}

}  // namespace
}  // namespace tavoli

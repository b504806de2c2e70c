#include "support/recording_user_interface.h"

namespace tavoli::testing {

UserInterface::Button RecordingUserInterface::Box(BoxKind kind, std::string_view caption,
                                                  std::string_view text) {
  boxes.push_back({kind, std::string(caption), std::string(text)});
  return box_answer;
}

std::optional<std::string> RecordingUserInterface::AskAccessCode(std::string_view kind_label) {
  access_labels.emplace_back(kind_label);
  if (access_codes.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(access_codes.front());
  access_codes.pop_front();
  return answer;
}

std::optional<UserInterface::PukAnswer> RecordingUserInterface::AskPuk(std::string_view puk_label,
                                                                       std::string_view new_label) {
  access_labels.emplace_back(puk_label);
  access_labels.emplace_back(new_label);
  if (puk_answers.empty()) return std::nullopt;
  std::optional<PukAnswer> answer = std::move(puk_answers.front());
  puk_answers.pop_front();
  return answer;
}

bool RecordingUserInterface::EscPressed() {
  if (esc_presses <= 0) return false;
  --esc_presses;
  return true;
}

std::vector<std::string> RecordingUserInterface::ErrorTexts() const {
  std::vector<std::string> texts;
  for (const BoxRecord& b : boxes) {
    if (b.kind == BoxKind::kError) texts.push_back(b.text);
  }
  return texts;
}

std::vector<std::string> RecordingUserInterface::ErrorHeadlines() const {
  std::vector<std::string> lines = ErrorTexts();
  for (std::string& line : lines) line = line.substr(0, line.find('\n'));
  return lines;
}

}  // namespace tavoli::testing

// Every text tavolictl's help shows, walked through the command tree itself: each command's
// and each option's description must be Slovak, so a command added later in English fails here
// without anyone having to remember to run its --help.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_usage.h"
#include "cli/commands.h"

namespace tavoli {
namespace {

// Common English words that are no Slovak word and no token the help shows literally (option
// values such as "voice", "now" or "json" stay out of the list). Compared as whole lowercase
// words, so placeholders like FILE or INDEX pass.
const std::set<std::string> kEnglishWords = {
    "the",         "of",      "and",     "or",       "is",       "with",  "from",    "into",
    "for",         "each",    "every",   "read",     "write",    "send",  "show",    "print",
    "file",        "phone",   "its",     "an",       "one",      "only",  "when",    "which",
    "default",     "set",     "message", "messages", "number",   "list",  "delete",  "erase",
    "change",      "new",     "value",   "storage",  "storages", "store", "centre",  "instead",
    "lines",       "seconds", "after",   "stop",     "dial",     "ask",   "how",     "long",
    "higher",      "those",   "their",   "what",     "where",    "this",  "options", "positionals",
    "subcommands",
};

// The English words in `text`, empty for a Slovak text.
std::vector<std::string> EnglishWordsIn(const std::string& text) {
  std::vector<std::string> found;
  std::string word;
  const auto flush = [&] {
    if (kEnglishWords.count(word) != 0) found.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    // Letters outside ASCII (UTF-8 bytes) belong to the word, so "čas" is never "as".
    if (std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80)) {
      word += c;
    } else {
      flush();
    }
  }
  flush();
  return found;
}

struct Text {
  std::string where;
  std::string text;
};

void Collect(const CLI::App& app, const std::string& path, std::vector<Text>& texts,
             std::vector<std::string>& commands) {
  commands.push_back(path);
  texts.push_back({path, app.get_description()});
  for (const CLI::Option* option : app.get_options()) {
    texts.push_back({path + " " + option->get_name(), option->get_description()});
    texts.push_back({path + " " + option->get_name() + " (type)", option->get_type_name()});
    // The heading the option stands under in the help.
    texts.push_back({path + " " + option->get_name() + " (group)", option->get_group()});
  }
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    Collect(*sub, path + " " + sub->get_name(), texts, commands);
  }
}

TEST(CtlHelpLanguage, TheMarkerWordsCatchEnglishAndPassSlovak) {
  EXPECT_FALSE(EnglishWordsIn("read the organiser and print its export lines").empty());
  EXPECT_FALSE(EnglishWordsIn("an .ics file").empty());
  EXPECT_TRUE(EnglishWordsIn("prečíta diár a vypíše jeho riadky exportu").empty());
  EXPECT_TRUE(EnglishWordsIn("trieda spojenia: voice (predvolene), data alebo fax").empty());
  EXPECT_TRUE(EnglishWordsIn("odošle súbor FILE ako objekt na pozíciu INDEX").empty());
}

TEST(CtlHelpLanguage, EveryCommandAndOptionIsDescribedInSlovak) {
  CLI::App app{"tavolictl", "tavolictl"};
  cli::UseSlovakUsage(app);
  cli::Frame frame;
  for (cli::RegisterFn reg : cli::kCommandFamilies) reg(app, frame);
  cli::FinishSlovakUsage(app);

  std::vector<Text> texts;
  std::vector<std::string> commands;
  for (const CLI::App* family : app.get_subcommands([](const CLI::App*) { return true; })) {
    Collect(*family, family->get_name(), texts, commands);
  }
  // The walk reaches the leaves, not only the families.
  for (const char* leaf : {"object write", "phone clock", "smsd send", "calendar export",
                           "contacts import", "networks preferred", "pdu decode"}) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), leaf), commands.end()) << leaf;
  }
  for (const Text& t : texts) {
    SCOPED_TRACE(t.where);
    const std::vector<std::string> english = EnglishWordsIn(t.text);
    EXPECT_TRUE(english.empty()) << "\"" << t.text << "\" has English: " << english.front();
  }
  for (const std::string& command : commands) {
    const Text* described = nullptr;
    for (const Text& t : texts) {
      if (t.where == command) described = &t;
    }
    ASSERT_NE(described, nullptr);
    EXPECT_FALSE(described->text.empty()) << command << " has no description";
  }
}

}  // namespace
}  // namespace tavoli

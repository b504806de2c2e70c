// tavolictl sms export over a real pty: every message as one JSON document, or as an mbox a
// mail program reads, one mail per message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ctl_over_simulated_phone.h"

namespace tavoli {
namespace {

using testing::CtlOverSimulatedPhone;

int CountLines(const std::string& text, const std::string& start) {
  int n = text.starts_with(start) ? 1 : 0;
  for (std::size_t at = text.find("\n" + start); at != std::string::npos;
       at = text.find("\n" + start, at + 1)) {
    ++n;
  }
  return n;
}

TEST(SmsExport, WritesEveryMessageAsJsonOrMbox) {
  CtlOverSimulatedPhone ctl;
  const auto listed = ctl.Run({"sms", "list", "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const int messages = CountLines(listed.out, "{");
  ASSERT_GT(messages, 1);

  const auto json = ctl.Run({"sms", "export", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto document = nlohmann::json::parse(json.out);
  ASSERT_EQ(document["messages"].size(), static_cast<std::size_t>(messages));
  EXPECT_EQ(document["messages"][0],
            nlohmann::json::parse(listed.out.substr(0, listed.out.find('\n'))));

  const auto mbox = ctl.Run({"sms", "export", "--format", "mbox"});
  ASSERT_EQ(mbox.status, 0) << mbox.err;
  EXPECT_EQ(CountLines(mbox.out, "From "), messages) << mbox.out;
  EXPECT_EQ(CountLines(mbox.out, "X-SMS-Storage: "), messages);
  EXPECT_NE(mbox.out.find("\nDate: Tue, 02 Mar 2004 12:30:45 "), std::string::npos) << mbox.out;
  EXPECT_NE(mbox.out.find("\n\nĎakujem, príď o šiestej – Ľuboš\n\n"), std::string::npos);

  EXPECT_EQ(ctl.Run({"sms", "export", "--format", "csv"}).status, 2);
}

}  // namespace
}  // namespace tavoli

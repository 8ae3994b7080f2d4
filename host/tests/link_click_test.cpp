#include "host/links/link_click.h"
#include "host/links/openable_address.h"

#include <gtest/gtest.h>

namespace hydrova::host {
namespace {

TEST(OpenableAddress, OnlyWebMailAndPhoneAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://www.hydrova.cn/user-agreement.html", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"HtTp://example.com/a?b=c#d", true},
      {"mailto:support@example.com", true},
      {"MAILTO:support@example.com", true},
      {"tel:+86-10-12345678", true},
      {"TEL:10086", true},
      {"ftp://files.example.com/setup.exe", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"hydrova://app/index.html", false},
      {"smb://server/share", false},
      {"https", false},
      {"https:", false},
      {"https:///path-without-host", false},
      {"//example.com/relative", false},
      {"/index.html", false},
      {"", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n", false},
      {"ht tp://example.com", false},
      {"https://[::1", false},
  };
  for (const auto& [url, openable] : cases) EXPECT_EQ(isOpenableAddress(url), openable) << url;
}

LinkClick anchorClick(std::string href, std::string target = "") {
  LinkClick click;
  click.onAnchor = true;
  click.href = std::move(href);
  click.target = std::move(target);
  return click;
}

TEST(LinkClick, EveryConditionMustHold) {
  struct Case {
    const char* what;
    LinkClick click;
    bool opens;
  };
  auto with = [](LinkClick click, auto change) {
    change(click);
    return click;
  };
  const LinkClick blank = anchorClick("https://example.com/", "_blank");
  const LinkClick plain = anchorClick("https://example.com/");
  const Case cases[] = {
      {"new target", blank, true},
      {"ctrl", with(plain, [](LinkClick& c) { c.ctrlKey = true; }), true},
      {"shift", with(plain, [](LinkClick& c) { c.shiftKey = true; }), true},
      {"ctrl and shift", with(plain, [](LinkClick& c) { c.ctrlKey = c.shiftKey = true; }), true},
      {"plain click, same target", plain, false},
      {"named target is no new target", anchorClick("https://example.com/", "help"), false},
      {"_BLANK is another name", anchorClick("https://example.com/", "_BLANK"), false},
      {"meta", with(blank, [](LinkClick& c) { c.metaKey = true; }), false},
      {"alt", with(blank, [](LinkClick& c) { c.altKey = true; }), false},
      {"ctrl with alt", with(plain, [](LinkClick& c) { c.ctrlKey = c.altKey = true; }), false},
      {"middle button", with(blank, [](LinkClick& c) { c.button = 1; }), false},
      {"secondary button", with(blank, [](LinkClick& c) { c.button = 2; }), false},
      {"page handled it", with(blank, [](LinkClick& c) { c.defaultPrevented = true; }), false},
      {"not on an anchor", with(blank, [](LinkClick& c) { c.onAnchor = false; }), false},
      {"anchor without address", anchorClick("", "_blank"), false},
      {"ftp with new target", anchorClick("ftp://files.example.com/a.zip", "_blank"), false},
      {"ftp with ctrl", with(anchorClick("ftp://files.example.com/a.zip"), [](LinkClick& c) { c.ctrlKey = true; }),
       false},
      {"file with new target", anchorClick("file:///home/user/.ssh/id_rsa", "_blank"), false},
      {"javascript with ctrl", with(anchorClick("javascript:void(0)"), [](LinkClick& c) { c.ctrlKey = true; }),
       false},
      {"own page with new target", anchorClick("hydrova://app/index.html", "_blank"), false},
      {"mail with new target", anchorClick("mailto:a@example.com", "_blank"), true},
      {"phone with shift", with(anchorClick("tel:10086"), [](LinkClick& c) { c.shiftKey = true; }), true},
      {"upper-case scheme", anchorClick("HTTP://EXAMPLE.COM/", "_blank"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(opensExternally(c.click), c.opens) << c.what;
}

TEST(LinkClick, ReadFromTheListenersMessage) {
  const auto click = linkClickFromJson(nlohmann::json::parse(R"({
    "button": 0, "metaKey": false, "altKey": false, "ctrlKey": true, "shiftKey": false,
    "defaultPrevented": false, "onAnchor": true, "href": "https://example.com/", "target": ""})"));
  ASSERT_TRUE(click);
  EXPECT_TRUE(click->ctrlKey);
  EXPECT_EQ(click->href, "https://example.com/");
  EXPECT_TRUE(opensExternally(*click));

  // Anything else a page script might post is no click.
  for (const char* text : {R"("https://example.com/")", "[]", "null", R"({"href": "https://example.com/"})",
                           R"({"button": "0", "metaKey": false, "altKey": false, "ctrlKey": true, "shiftKey": false,
                               "defaultPrevented": false, "onAnchor": true, "href": "https://x.org/", "target": ""})",
                           R"({"button": 0, "metaKey": false, "altKey": false, "ctrlKey": true, "shiftKey": false,
                               "defaultPrevented": false, "onAnchor": true, "href": 7, "target": ""})"}) {
    EXPECT_FALSE(linkClickFromJson(nlohmann::json::parse(text))) << text;
  }
}

}  // namespace
}  // namespace hydrova::host

// The settings page (shortcut 4, "设置关于"): every setting's control, the
// number-box rules, and the "about" section with its links.
#pragma once

#include "app/settings/option_store.h"

#include <functional>
#include <map>
#include <string>

namespace hydrova::app {

// What the page shows about this installation; the addresses are settings
// of the build, not of the user.
struct SiteSettings {
  std::string version = "1.4.4";
  std::string siteUrl;          // scheme included
  std::string icpNumber;        // the ICP filing number shown on the page
  std::string icpUrl = "https://beian.miit.gov.cn/";  // the public ICP filing site
  std::string supportContact;   // shown and copied by the "联系客服" dialog
};

struct SettingsActions {
  std::function<void(int id)> viewWeb;
  std::function<void()> checkUpdate;  // with toasts
};

class SettingsPage {
 public:
  SettingsPage(OptionStore& options, bool desktopHost, const SiteSettings& site, SettingsActions actions);

  Value page() const;
  // input, blur, check, select and click commands of its controls.
  bool handleCommand(const Value& command);

 private:
  void step(const std::string& field, int by);
  void commitNumberBox(const std::string& field);

  OptionStore& options_;
  bool desktopHost_;
  const SiteSettings& site_;
  SettingsActions actions_;
  // Text typed but not (yet) taken by the store, shown until the field is left.
  std::map<std::string, std::string, std::less<>> drafts_;
};

// The number boxes' rule for a typed text on leaving: a number is clamped to
// [low, high] and rounded to a whole number; anything else gives `previous`.
int settleNumberBox(const std::string& typed, int previous, int low, int high);

}  // namespace hydrova::app

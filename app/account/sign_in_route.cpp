#include "app/account/sign_in_route.h"

#include <exception>

namespace hydrova::app {

void forgetAccount(App& app) {
  app.user().clearUserData();
  app.options().clearOption();
}

void goToSignIn(App& app, AccountHost& host, bool rememberTool) {
  app.cache().remove(kRedirectKey);
  forgetAccount(app);
  if (rememberTool && host.shownToolId) {
    if (const auto tool = host.shownToolId()) {
      if (*tool == kWorkOrderMenuId) {
        if (host.saveWorkOrderDraft) host.saveWorkOrderDraft();
      } else {
        app.cache().set(kRedirectKey, Value{{"toolId", *tool}});
      }
    }
  }
  host.openSignInPage();
}

bool signedInAtStart(App& app) {
  bool signedIn = false;
  try {
    signedIn = app.user().isLoggedInUser();
  } catch (const std::exception& error) {
    app.platform().log().line(std::string("sign-in check failed: ") + error.what());
  }
  if (!signedIn) forgetAccount(app);
  return signedIn;
}

}  // namespace hydrova::app

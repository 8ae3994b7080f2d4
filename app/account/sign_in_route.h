// The one road to the sign-in page from anywhere in the application: the
// start check, signing out, an ended session and the "立即登录" button all
// take it, so none of them can leave a stale sign-in behind.
#pragma once

#include "app/account/account_host.h"
#include "app/app.h"

namespace hydrova::app {

inline constexpr const char* kRedirectKey = "redirect";
inline constexpr int kWorkOrderMenuId = 2;

// Empties the user store and puts the settings back to their defaults.
void forgetAccount(App& app);

// Forgets the account and replaces the page by the sign-in page. With
// `rememberTool`, the tool in view is stored under "redirect" so that the
// main page reopens it after the next sign-in.
void goToSignIn(App& app, AccountHost& host, bool rememberTool);

// Whether somebody is signed in; if not, the account is forgotten so the
// sign-in page starts from defaults.
bool signedInAtStart(App& app);

}  // namespace hydrova::app

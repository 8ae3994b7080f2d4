#include "host/desktop/link_opener.h"

#include <gio/gio.h>

#include <cstdio>

namespace hydrova::host {

void SystemLinkOpener::open(const std::string& address) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    // The address may carry personal data (a phone number, a mail
    // address): the log names the failure only.
    std::fprintf(stderr, "hydrova: no program opened the link: %s\n", error->message);
    g_error_free(error);
  }
}

}  // namespace hydrova::host

// The release manager's signing commands of `hydrova-service admin`: make
// the release key pair and sign a release artefact with it. They need no
// state folder, so they run on the machine that holds the secret key.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::service {

inline constexpr const char* kReleaseSigningUsage =
    "  make-release-key --secret-key FILE --public-key FILE\n"
    "                  (no --data; FILE must not exist; the secret key file is owner-only)\n"
    "  sign-release --secret-key FILE --installer FILE [--signature FILE]\n"
    "                  (no --data; writes FILE.minisig beside the installer unless told)\n";

// The exit status when args (what follows "admin") is one of these
// commands; nothing when it is another command.
std::optional<int> runReleaseSigning(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hydrova::service

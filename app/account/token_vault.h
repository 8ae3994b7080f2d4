// Keeps the access token out of the store file in readable form. The user
// record holds only a reference: "keyring:" when the token sits in the
// operating system's secret store, or "sealed:" and the token encrypted with
// a key that lives in its own owner-only file beside the store. A copy of
// the store file alone therefore signs nobody in.
#pragma once

#include "app/account/secret_store.h"
#include "app/runtime/log.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hydrova::app {

class TokenVault {
 public:
  // `keyring` may be null: then only the sealed form is written.
  TokenVault(std::filesystem::path keyFile, std::unique_ptr<SecretStore> keyring, Log& log);

  // The text the user record keeps for `token`; empty for an empty token.
  std::string seal(const std::string& token);
  // The token behind a kept text; nothing when it cannot be recovered (key
  // lost, text altered, keyring gone), which counts as signed out.
  std::optional<std::string> open(const std::string& kept);
  // Whether a kept text is in a form written by this vault (older records
  // held the token itself and are rewritten at once).
  static bool isVaultForm(const std::string& kept);

 private:
  std::optional<std::string> key(bool create);

  std::filesystem::path keyFile_;
  std::unique_ptr<SecretStore> keyring_;
  Log& log_;
};

// The vault for a profile folder: the secret service when one answers,
// else the key file "token.key" in the folder.
std::unique_ptr<TokenVault> openTokenVault(const std::filesystem::path& profileDir, Log& log);

}  // namespace hydrova::app

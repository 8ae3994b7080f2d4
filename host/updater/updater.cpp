#include "host/updater/updater.h"

#include "host/updater/linux_install.h"
#include "host/updater/minisign_verify.h"
#include "host/updater/private_folder.h"
#include "host/updater/updater_build_settings.h"

namespace hydrova::host::updater {
namespace {

constexpr long kStatusOk = 200;
constexpr long kStatusNoContent = 204;

LinuxInstallation installationOf(const std::filesystem::path& program) {
  auto installation = LinuxInstallation::containing(program);
  if (!installation) {
    throw UpdateError("this copy of Hydrova (" + program.string() +
                      ") was not installed from a release archive, so it cannot update itself");
  }
  return *installation;
}

}  // namespace

UpdaterSettings buildUpdaterSettings() {
  UpdaterSettings settings;
  settings.endpoint = std::string(build::kUpdateEndpoint);
  settings.publicKey = std::string(build::kUpdatePublicKey);
  settings.runningVersion = std::string(build::kRunningVersion);
  return settings;
}

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

std::optional<Release> Updater::check() {
  const auto answer = fetchText(settings_.endpoint, settings_.https);
  if (answer.status == kStatusNoContent) return std::nullopt;
  if (answer.status != kStatusOk) {
    throw UpdateError("the update endpoint answered with HTTP status " + std::to_string(answer.status));
  }
  return releaseFromManifest(answer.body, settings_.target, settings_.runningVersion);
}

void Updater::downloadAndInstall(const Release& release, const DownloadListener& listener) {
  const auto key = minisign::parsePublicKey(settings_.publicKey);
  if (!key) throw UpdateError("the update public key of this build is not a minisign public key");
  const auto signature = minisign::parseSignature(release.signature);
  if (!signature) throw UpdateError(kSignatureFailed);
  // Known before the download, so a copy that cannot update wastes no time.
  auto installation = installationOf(settings_.runningProgram);

  PrivateFolder folder("hydrova-update-");
  const auto artefact = folder.path() / "release.tar.gz";
  downloadToFile(release.url, artefact, settings_.https, listener);
  if (!minisign::verifyFile(*key, *signature, artefact)) throw UpdateError(kSignatureFailed);
  installation.install(artefact, release.version);
}

std::string Updater::restart(const std::vector<std::string>& arguments) {
  const auto installation = LinuxInstallation::containing(settings_.runningProgram);
  if (!installation) return "this copy of Hydrova was not installed from a release archive";
  return relaunch(installation->currentProgram(), arguments);
}

}  // namespace hydrova::host::updater

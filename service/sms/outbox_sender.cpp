#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "service/sms/sms_sender.h"

namespace hydrova::service {

OutboxSmsSender::OutboxSmsSender(std::filesystem::path file) : file_(std::move(file)) {}

void OutboxSmsSender::send(const std::string& phone, const std::string& text) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string line = std::to_string(now) + "\t" + phone + "\t" + text + "\n";
  std::lock_guard lock(mutex_);
  const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot open the SMS outbox");
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // The operator must see every code the user was told was sent.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!written || !synced) throw std::runtime_error("cannot write the SMS outbox");
}

}  // namespace hydrova::service

// Delivery of SMS verification codes. A company plugs its SMS gateway in
// here; the default hands messages to an operator through a file.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace hydrova::service {

class SmsSender {
 public:
  virtual ~SmsSender() = default;
  // Throws when the message cannot be handed over, so no code is promised.
  virtual void send(const std::string& phone, const std::string& text) = 0;
};

// Appends one line per message ("<unix time>\t<phone>\t<text>") to a file
// readable by its owner only. Codes never go to the log.
class OutboxSmsSender final : public SmsSender {
 public:
  explicit OutboxSmsSender(std::filesystem::path file);
  void send(const std::string& phone, const std::string& text) override;

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
};

}  // namespace hydrova::service

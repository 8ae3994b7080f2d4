// Where the host sends the external addresses it takes over.
#pragma once

#include <string>

namespace hydrova::host {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Only ever called with an address isOpenableAddress accepted.
  virtual void open(const std::string& address) = 0;
};

// The desktop's default handler for the address's scheme, started by GIO
// directly: no shell ever sees the address.
class SystemLinkOpener final : public LinkOpener {
 public:
  void open(const std::string& address) override;
};

}  // namespace hydrova::host

// The click listener's rule: which clicks on links the host takes over and
// opens with the desktop's default handler instead of letting the page
// navigate. The listener script in every page reports what it saw; the host
// decides again with this function, because any script in the page can
// post to the listener's channel.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace hydrova::host {

struct LinkClick {
  int button = 0;  // 0 is the primary button, as in DOM mouse events
  bool metaKey = false;
  bool altKey = false;
  bool ctrlKey = false;
  bool shiftKey = false;
  bool defaultPrevented = false;  // some handler of the page dealt with it
  bool onAnchor = false;          // the click landed on or inside an <a>
  std::string href;               // that anchor's resolved address; empty without one
  std::string target;             // that anchor's target attribute
};

// Nothing when the listener's message is not a click description.
std::optional<LinkClick> linkClickFromJson(const nlohmann::json& message);

bool opensExternally(const LinkClick& click);

}  // namespace hydrova::host

// Drives one application session as a renderer would, from its very first
// page: unlike the shell's headless driver it never skips the sign-in page,
// which is what these tests are about.
#pragma once

#include "app/app.h"
#include "app/shell/app_session.h"

#include <string>
#include <string_view>
#include <vector>

namespace hydrova::app::testing {

class SessionDriver final : public ViewSink {
 public:
  explicit SessionDriver(App& app) : app_(app), session_(app) {
    session_.attach(*this);
    command({{"type", "resize"}, {"width", 800}, {"height", 738}, {"scale", 1}});
  }

  void send(const nlohmann::json& message) override {
    if (message.value("type", "") == "effect") {
      effects_.push_back(message);
      return;
    }
    const auto& toast = message["root"]["toast"];
    if (toast.is_object()) {
      const std::string title = toast.value("title", "");
      if (toasts_.empty() || toasts_.back() != title) toasts_.push_back(title);
    }
  }

  // A virtual clock jumps there once every request under way was answered.
  void runFor(std::int64_t ms) {
    app_.loop().setTimeout(ms, [this] { app_.loop().quit(); });
    app_.loop().run();
  }
  void settle() { runFor(1); }

  void command(nlohmann::json command) {
    session_.handleCommand(command);
    settle();
  }
  void click(std::string_view id) { command({{"type", "click"}, {"id", id}}); }
  void type(std::string_view id, std::string_view text) { command({{"type", "input"}, {"id", id}, {"value", text}}); }
  void check(std::string_view id, bool value) { command({{"type", "check"}, {"id", id}, {"value", value}}); }
  void answerDialog(std::string_view answer) { command({{"type", "dialog"}, {"answer", answer}}); }

  const nlohmann::json& root() const { return session_.currentView()["root"]; }
  // The first node with the id anywhere in the view; null when none.
  nlohmann::json node(std::string_view id) const {
    nlohmann::json found;
    find(root(), id, found);
    return found;
  }
  std::vector<std::string> takeToasts() { return std::exchange(toasts_, {}); }
  const std::vector<nlohmann::json>& effects() const { return effects_; }
  AppSession& session() { return session_; }

 private:
  static void find(const nlohmann::json& node, std::string_view id, nlohmann::json& found) {
    if (!found.is_null()) return;
    if (node.is_object()) {
      if (const auto own = node.find("id"); own != node.end() && own->is_string() && *own == id) {
        found = node;
        return;
      }
      for (const auto& [key, child] : node.items()) find(child, id, found);
    } else if (node.is_array()) {
      for (const auto& child : node) find(child, id, found);
    }
  }

  App& app_;
  AppSession session_;
  std::vector<std::string> toasts_;
  std::vector<nlohmann::json> effects_;
};

}  // namespace hydrova::app::testing

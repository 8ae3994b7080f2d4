// Drives a session the way a renderer would, without drawing: open a tool,
// type, pick, press, move time on, and read the view. Tests, benchmarks and
// scripts use it against a real service.
#pragma once

#include "app/shell/app_session.h"

#include <string>
#include <string_view>
#include <vector>

namespace hydrova::app {

class HeadlessDriver final : public ViewSink {
 public:
  // Starts the session, sends the window size (wide layout by default) and
  // skips the sign-in page when nobody is signed in.
  HeadlessDriver(App& app, SessionOptions options = {}, int width = 800, int height = 738);

  void send(const nlohmann::json& message) override;

  // Runs the loop until `ms` have passed (a virtual clock jumps there once
  // every request under way has been answered).
  void runFor(std::int64_t ms);
  // Lets pending answers and posted work complete.
  void settle() { runFor(1); }

  void command(nlohmann::json command);
  void click(std::string_view id);
  void open(int toolId);
  void type(std::string_view id, std::string_view text);
  void pick(std::string_view id, const nlohmann::json& value);
  void check(std::string_view id, bool value);
  void answerDialog(std::string_view answer);

  const nlohmann::json& root() const { return session_.currentView()["root"]; }
  // The current page of the work area; null when none.
  nlohmann::json page() const;
  // The first node with the given id anywhere in the view; null when none.
  nlohmann::json node(std::string_view id) const;
  // The result row with the label (the n-th of that label, from 0).
  nlohmann::json result(std::string_view label, int nth = 0) const;
  std::string toastTitle() const;
  // Every toast title shown since the last call.
  std::vector<std::string> takeToasts();
  const std::vector<nlohmann::json>& effects() const { return effects_; }

  AppSession& session() { return session_; }

 private:
  App& app_;
  AppSession session_;
  std::vector<std::string> toasts_;
  std::string shownToast_;
  std::vector<nlohmann::json> effects_;
};

}  // namespace hydrova::app

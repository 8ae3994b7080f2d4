// The list of open tools with its insertion and least-recently-used rules:
// a new tool goes right after the current one; a full list gives up its
// oldest entry, moved to that place first; back and swipes walk the list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::app {

struct OpenTool {
  int toolId = 0;
  std::string title;
  std::int64_t timeStamp = 0;  // ms: when it was opened or last brought forward
};

inline constexpr const char* kSlideFromRight = "slide-from-right";
inline constexpr const char* kSlideFromLeft = "slide-from-left";

class OpenTools {
 public:
  // Makes the tool current (the caller has checked that it is not already).
  // Answers the id of the tool the full list closed, if any.
  std::optional<int> makeCurrent(int toolId, std::string title, std::int64_t nowMs, int maxCount, bool narrow);

  // The previous (back, swipe right) or next (swipe left) entry, cyclically;
  // false with fewer than two open tools.
  bool stepBack(std::int64_t nowMs, int maxCount);
  bool stepForward(std::int64_t nowMs, int maxCount);

  void clear();

  const std::vector<OpenTool>& entries() const { return entries_; }
  int position() const { return position_; }
  int currentId() const { return currentId_; }
  const std::string& currentTitle() const { return currentTitle_; }
  int previousId() const { return previousId_; }
  const std::string& animation() const { return animation_; }
  bool contains(int toolId) const;

 private:
  bool step(int offset, const char* animation, std::int64_t nowMs, int maxCount);
  int find(int toolId) const;

  std::vector<OpenTool> entries_;
  int position_ = -1;
  int currentId_ = -1;
  std::string currentTitle_;
  int previousId_ = -1;
  std::string animation_;
  bool navigating_ = false;
};

}  // namespace hydrova::app

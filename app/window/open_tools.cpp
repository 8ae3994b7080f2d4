#include "app/window/open_tools.h"

#include <algorithm>

namespace hydrova::app {

int OpenTools::find(int toolId) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].toolId == toolId) return static_cast<int>(i);
  }
  return -1;
}

bool OpenTools::contains(int toolId) const { return find(toolId) >= 0; }

std::optional<int> OpenTools::makeCurrent(int toolId, std::string title, std::int64_t nowMs, int maxCount,
                                          bool narrow) {
  previousId_ = currentId_;
  currentId_ = toolId;
  currentTitle_ = title;
  std::optional<int> closed;
  const int size = static_cast<int>(entries_.size());
  const int at = find(toolId);
  int target = position_;

  if (at < 0) {
    animation_ = entries_.empty() || narrow ? "" : kSlideFromRight;
    OpenTool entry{toolId, std::move(title), nowMs};
    if (size < maxCount) {
      target = std::min(position_ + 1, size);
      entries_.insert(entries_.begin() + target, std::move(entry));
    } else {
      target = position_ + 1 > maxCount - 1 ? 0 : position_ + 1;
      target = std::min(target, size - 1);
      const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return a.timeStamp < b.timeStamp;  // the first of equals stays the minimum
      });
      const int from = static_cast<int>(oldest - entries_.begin());
      if (from != target) {
        OpenTool moved = std::move(entries_[from]);
        entries_.erase(entries_.begin() + from);
        entries_.insert(entries_.begin() + target, std::move(moved));
      }
      closed = entries_[target].toolId;
      entries_[target] = std::move(entry);
    }
  } else if (size < 2) {
    target = at;
  } else if (navigating_) {
    target = at;
    navigating_ = false;
  } else {
    animation_ = kSlideFromRight;
    target = position_ + 1 >= size ? 0 : position_ + 1;
    if (at != target) {
      OpenTool moved = std::move(entries_[at]);
      entries_.erase(entries_.begin() + at);
      entries_.insert(entries_.begin() + target, std::move(moved));
    }
    entries_[target].timeStamp = nowMs;
  }
  position_ = target;
  return closed;
}

bool OpenTools::step(int offset, const char* animation, std::int64_t nowMs, int maxCount) {
  const int size = static_cast<int>(entries_.size());
  if (size < 2) return false;
  const int next = ((position_ + offset) % size + size) % size;
  navigating_ = true;
  const OpenTool entry = entries_[next];
  makeCurrent(entry.toolId, entry.title, nowMs, maxCount, false);
  animation_ = animation;
  return true;
}

bool OpenTools::stepBack(std::int64_t nowMs, int maxCount) { return step(-1, kSlideFromLeft, nowMs, maxCount); }

bool OpenTools::stepForward(std::int64_t nowMs, int maxCount) {
  return step(1, kSlideFromRight, nowMs, maxCount);
}

void OpenTools::clear() { *this = OpenTools(); }

}  // namespace hydrova::app

#include "app/feedback/feedback.h"

namespace hydrova::app {

void FeedbackRelay::showToast(const Toast& toast) {
  if (screen_ != nullptr) {
    screen_->showToast(toast);
  } else {
    log_.line("toast: " + toast.title);
  }
}

void FeedbackRelay::hideToast() {
  if (screen_ != nullptr) screen_->hideToast();
}

void FeedbackRelay::showAlertDialog(AlertDialog dialog) {
  if (screen_ != nullptr) {
    screen_->showAlertDialog(std::move(dialog));
    return;
  }
  log_.line("dialog without a screen, closed: " + dialog.text);
  if (dialog.onClose) dialog.onClose();
}

}  // namespace hydrova::app

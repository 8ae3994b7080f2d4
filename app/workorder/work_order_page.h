// The work-order page (shortcut 2, "工单系统"): the user's one open ticket
// with its messages and reply box, or the form for a new one; the draft
// that survives signing in; closing.
#pragma once

#include "app/app.h"
#include "app/platform/platform.h"
#include "app/window/screen.h"
#include "app/workorder/attachment.h"
#include "app/workorder/open_work_order.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::app {

// What a picture pick ended with.
struct PickOutcome {
  enum class Kind { picked, cancelled, failed };
  Kind kind = Kind::cancelled;
  PickedPicture picture;
};

struct WorkOrderServices {
  std::function<void()> changed;
  std::function<void(DialogOptions)> showDialog;
  std::function<void()> goToSignIn;  // saves the draft through saveRedirect on its way
  std::function<void(std::function<void(PickOutcome)>)> pickPicture;
};

class WorkOrderPage {
 public:
  WorkOrderPage(App& app, WorkOrderServices services);
  ~WorkOrderPage();
  WorkOrderPage(const WorkOrderPage&) = delete;
  WorkOrderPage& operator=(const WorkOrderPage&) = delete;

  // The page came into view: the open work order or the type list afresh.
  void show();
  // The form under "redirect", to be restored after signing in.
  void saveRedirect();

  Value page() const;
  bool handleCommand(const Value& command);

  // Read by tests.
  const std::string& tab() const { return tab_; }
  bool orderOpen() const { return orderOpen_; }
  const workorder::OpenWorkOrder& order() const { return order_; }

 private:
  enum class Slot { newOrder, reply };

  void loaded(const Value& answer);
  void submit();
  void submitted(const Value& answer);
  void reply();
  void replied(const Value& answer, const std::string& text, bool withPicture);
  void askClose();
  void close();
  void closed(const Value& answer);
  void pick(Slot slot);
  void picked(Slot slot, PickOutcome outcome);
  void askRemove(Slot slot);
  void failed(const std::string& message, bool transport);
  void message(const std::string& text);
  void dialogWithoutClose(const std::string& text);
  void resetForm();
  void clearReply();
  void useTypes(const Value& gdTypes);
  std::optional<workorder::Attachment>& attachment(Slot slot);
  std::filesystem::path pictureFile(Slot slot) const;
  // Runs `then` with the page if it still exists when an answer arrives.
  std::function<void(GatewayResult)> guarded(std::function<void(WorkOrderPage&, const Value&)> then);

  Value newTab() const;
  Value detailTab() const;
  Value messageNode(const workorder::WorkMessage& message) const;
  Value attachmentRow(Slot slot, const std::string& pickId, const std::string& removeId) const;

  App& app_;
  WorkOrderServices services_;
  std::string tab_ = "new";
  std::vector<std::string> types_;
  std::string title_;
  std::string type_;
  std::string content_;
  std::optional<workorder::Attachment> newAttachment_;
  bool orderOpen_ = false;
  workorder::OpenWorkOrder order_;
  std::string replyContent_;
  std::optional<workorder::Attachment> replyAttachment_;
  std::shared_ptr<WorkOrderPage*> self_;
};

}  // namespace hydrova::app

// The desktop end of the view protocol (docs/view-protocol.md): the
// renderer's commands arrive through the web view's "hydrova" script
// message handler, the model's messages go back by evaluating
// window.hydrovaReceive(message) in the page. The renderer first posts
// {"type":"ready"} once it listens; a page that reloads does so again.
//
// The bridge also carries the click listener's channel and opens the links
// it reports when the link rule allows it.
#pragma once

#include "host/desktop/link_opener.h"

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace hydrova::host {

// Sends messages to one loaded page; once that page is gone (reloaded, the
// window closed) its messages are dropped. Copyable and callable from any
// thread.
class PageChannel {
 public:
  struct Shared;
  PageChannel() = default;
  PageChannel(std::shared_ptr<Shared> shared, std::uint64_t page) : shared_(std::move(shared)), page_(page) {}
  void send(const nlohmann::json& message) const;

 private:
  std::shared_ptr<Shared> shared_;
  std::uint64_t page_ = 0;
};

// What the page talks to. Called on the main thread.
class PageModel {
 public:
  virtual ~PageModel() = default;
  // A freshly loaded renderer listens: send it everything through `page`.
  virtual void pageReady(PageChannel page) = 0;
  virtual void pageCommand(const nlohmann::json& command) = 0;
};

class PageBridge {
 public:
  // Registers the handlers and the click listener on the view's content
  // manager; call before the first page loads. The bridge keeps the view
  // referenced, so it may outlive the window; model and opener must outlive
  // the bridge. The model may be null (a page without a model).
  PageBridge(WebKitWebView* view, PageModel* model, LinkOpener& opener);
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // `shown` runs once on the main thread, when the page has taken the
  // first view message and painted it: the window's first render.
  void whenFirstViewShown(std::function<void()> shown);

 private:
  static void onViewMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static void onLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  bool showsOwnPage() const;

  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  PageModel* model_;
  LinkOpener& opener_;
  std::shared_ptr<PageChannel::Shared> shared_;
  gulong viewHandler_ = 0;
  gulong linkHandler_ = 0;
  gulong loadHandler_ = 0;
};

}  // namespace hydrova::host

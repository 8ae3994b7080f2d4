#include "host/desktop/page_bridge.h"

#include "host/desktop/asset_scheme.h"
#include "host/desktop/click_listener_script.h"
#include "host/desktop/first_render.h"
#include "host/desktop/main_thread.h"
#include "host/links/link_click.h"

#include <cstdio>
#include <string>
#include <utility>

namespace hydrova::host {

// Lives as long as any channel or queued delivery refers to it, so that a
// delivery posted after the window is gone finds `view` cleared instead of
// a destroyed widget. Touched on the main thread only.
struct PageChannel::Shared {
  WebKitWebView* view = nullptr;
  std::uint64_t page = 0;  // grows with every page load
  std::function<void()> firstViewShown;
};

namespace {

std::string messageText(WebKitJavascriptResult* result) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return {};
  char* text = jsc_value_to_string(value);
  std::string copy = text != nullptr ? text : "";
  g_free(text);
  return copy;
}

struct Delivery {
  std::shared_ptr<PageChannel::Shared> shared;
  bool view;  // a view message, as opposed to an effect
};

void onDelivered(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) {
    std::fprintf(stderr, "hydrova: the page did not take a message: %s\n", error->message);
    g_error_free(error);
    return;
  }
  auto& shared = *delivery->shared;
  if (delivery->view && shared.firstViewShown && shared.view != nullptr) {
    afterNextPaint(shared.view, std::exchange(shared.firstViewShown, nullptr));
  }
}

}  // namespace

void PageChannel::send(const nlohmann::json& message) const {
  if (!shared_) return;
  // JSON is a JavaScript expression, so the text goes into the call as it
  // is; the dump escapes everything a string literal needs escaped.
  std::string script =
      "window.hydrovaReceive(" + message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")";
  const auto type = message.find("type");
  const bool view = type != message.end() && *type == "view";
  postToMainThread([shared = shared_, page = page_, script = std::move(script), view] {
    if (shared->view == nullptr || shared->page != page) return;
    webkit_web_view_evaluate_javascript(shared->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, onDelivered, new Delivery{shared, view});
  });
}

PageBridge::PageBridge(WebKitWebView* view, PageModel* model, LinkOpener& opener)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      content_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view)))),
      model_(model),
      opener_(opener),
      shared_(std::make_shared<PageChannel::Shared>()) {
  shared_->view = view;
  viewHandler_ = g_signal_connect(content_, "script-message-received::hydrova", G_CALLBACK(onViewMessage), this);
  linkHandler_ = g_signal_connect(content_, ("script-message-received::" + std::string(kLinkChannel)).c_str(),
                                  G_CALLBACK(onLinkMessage), this);
  webkit_user_content_manager_register_script_message_handler(content_, "hydrova");
  webkit_user_content_manager_register_script_message_handler(content_, std::string(kLinkChannel).c_str());
  WebKitUserScript* listener = webkit_user_script_new(
      std::string(clickListenerScript()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_, listener);
  webkit_user_script_unref(listener);
  loadHandler_ = g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
}

PageBridge::~PageBridge() {
  g_signal_handler_disconnect(content_, viewHandler_);
  g_signal_handler_disconnect(content_, linkHandler_);
  // A destroyed view has dropped its handlers already.
  if (g_signal_handler_is_connected(view_, loadHandler_)) g_signal_handler_disconnect(view_, loadHandler_);
  webkit_user_content_manager_unregister_script_message_handler(content_, "hydrova");
  webkit_user_content_manager_unregister_script_message_handler(content_, std::string(kLinkChannel).c_str());
  webkit_user_content_manager_remove_all_scripts(content_);
  shared_->view = nullptr;
  g_object_unref(content_);
  g_object_unref(view_);
}

void PageBridge::whenFirstViewShown(std::function<void()> shown) { shared_->firstViewShown = std::move(shown); }

bool PageBridge::showsOwnPage() const {
  // Only the pages from the program file speak for the user: a web page
  // that somehow got into the window must not drive the model.
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr && std::string_view(uri).starts_with(std::string(kPageOrigin) + "/");
}

void PageBridge::onViewMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto& bridge = *static_cast<PageBridge*>(self);
  if (bridge.model_ == nullptr) return;
  if (!bridge.showsOwnPage()) {
    std::fprintf(stderr, "hydrova: a message from a foreign page was ignored\n");
    return;
  }
  nlohmann::json message = nlohmann::json::parse(messageText(result), nullptr, false);
  if (!message.is_object()) {
    std::fprintf(stderr, "hydrova: the page sent a message that is no JSON object\n");
    return;
  }
  if (const auto type = message.find("type"); type != message.end() && *type == "ready") {
    bridge.model_->pageReady(PageChannel(bridge.shared_, bridge.shared_->page));
    return;
  }
  bridge.model_->pageCommand(message);
}

void PageBridge::onLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto& bridge = *static_cast<PageBridge*>(self);
  const std::optional<LinkClick> click = linkClickFromJson(nlohmann::json::parse(messageText(result), nullptr, false));
  if (!click || !opensExternally(*click)) {
    std::fprintf(stderr, "hydrova: a link was not opened: not an address the host hands on\n");
    return;
  }
  bridge.opener_.open(click->href);
}

void PageBridge::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Messages meant for the page that is going away must not reach the new
  // one; the new renderer says "ready" and gets the whole screen again.
  if (event == WEBKIT_LOAD_STARTED) ++static_cast<PageBridge*>(self)->shared_->page;
}

}  // namespace hydrova::host

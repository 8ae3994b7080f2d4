#include "app/gateway/failure_messages.h"

#include <array>
#include <utility>

namespace hydrova::app {

std::string httpStatusMessage(int status) {
  static const std::array<std::pair<int, const char*>, 11> kKnown{{
      {400, "HTTP错误 400：错误的请求"},
      {401, "HTTP错误 401：未授权"},
      {403, "HTTP错误 403：禁止访问"},
      {404, "HTTP错误 404：页面未找到"},
      {405, "HTTP错误 405：方法不被允许"},
      {408, "HTTP错误 408：请求超时"},
      {500, "HTTP错误 500：服务器内部错误"},
      {502, "HTTP错误 502：错误的网关"},
      {503, "HTTP错误 503：服务不可用"},
      {504, "HTTP错误 504：网关超时"},
      {505, "HTTP错误 505：HTTP版本不支持"},
  }};
  if (status == 0) return "网络已经断开";
  for (const auto& [code, message] : kKnown) {
    if (code == status) return message;
  }
  return "HTTP错误 " + std::to_string(status) + "：未知错误";
}

std::string transportFailureMessage(const std::string& failure) {
  // First match wins: the generic "request:fail" must stay last.
  static const std::array<std::pair<const char*, const char*>, 7> kRules{{
      {"request:fail abort statusCode:-1 Failed to connect to", "无法与服务器建立连接,请检查网络"},
      {"request:fail timeout", "网络请求超时,请重试"},
      {"request:fail Couldn't connect to server", "不能连接到服务器,请检查网络"},
      {"request:fail Timeout was reached", "网络请求超时,请重试"},
      {"request:fail Couldn't resolve host name", "无法解析主机名,请检查网络"},
      {"uploadFile:fail file error", "上传附件失败,请检查附件"},
      {"request:fail", "网络请求失败,请重试"},
  }};
  for (const auto& [pattern, message] : kRules) {
    if (failure.find(pattern) != std::string::npos) return message;
  }
  return failure;
}

}  // namespace hydrova::app

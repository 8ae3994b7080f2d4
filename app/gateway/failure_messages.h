// The texts a user sees for every way a gateway request can fail.
#pragma once

#include <string>

namespace hydrova::app {

// For an answer whose HTTP status is not 200 (0: no status at all).
std::string httpStatusMessage(int status);
// For a transfer that got no answer, keyed on the transport's failure text.
std::string transportFailureMessage(const std::string& failure);

inline constexpr const char* kNoNetworkMessage = "网络没有连接";
inline constexpr const char* kNoNetworkToast = "网络没有连接，请检查";
inline constexpr const char* kUnparsableAnswerMessage = "返回数据解析失败";
inline constexpr const char* kEmptyAnswerMessage = "缺少数据！";

}  // namespace hydrova::app

#include "service/gateway/envelope.h"

namespace hydrova::service {

const std::string& GatewayRequest::field(const std::string& name) const {
  static const std::string empty;
  const auto found = fields.find(name);
  return found == fields.end() ? empty : found->second;
}

Answer Answer::success(std::string msg, nlohmann::json data) {
  Answer answer;
  answer.msg = std::move(msg);
  answer.data = std::move(data);
  return answer;
}

Answer Answer::refusal(std::string msg) {
  Answer answer;
  answer.code = code::refused;
  answer.msg = std::move(msg);
  return answer;
}

Answer Answer::expiredLogin() {
  Answer answer;
  answer.code = code::expired;
  answer.msg = "登录已失效，请重新登录";
  return answer;
}

}  // namespace hydrova::service

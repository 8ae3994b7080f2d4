// How the sign-in page looks, in view-protocol nodes.
#include "app/account/sign_in_page.h"

namespace hydrova::app {
namespace {

struct ModeTexts {
  const char* title;
  const char* button;
};

ModeTexts textsOf(SignInMode mode) {
  switch (mode) {
    case SignInMode::registration: return {"注册", "注册&登录"};
    case SignInMode::reset: return {"重置密码", "重置密码"};
    case SignInMode::signIn: break;
  }
  return {"登录", "立即登录"};
}

Value field(const char* id, const std::string& value, const char* placeholder, int maxlength) {
  return Value{{"kind", "text"}, {"id", id}, {"value", value}, {"placeholder", placeholder}, {"maxlength", maxlength}};
}

Value button(const char* id, const std::string& text, const char* style) {
  return Value{{"kind", "button"}, {"id", id}, {"text", text}, {"style", style}};
}

Value line(Value children) { return Value{{"kind", "group"}, {"direction", "row"}, {"children", std::move(children)}}; }

Value note(const char* text, const char* style = "plain") {
  return Value{{"kind", "note"}, {"text", text}, {"style", style}};
}

}  // namespace

Value SignInPage::view() const {
  const ModeTexts texts = textsOf(mode_);
  Value children = Value::array();

  Value phoneLine = Value::array({field("phone", phone_, "请输入手机号码", 12)});
  if (!phone_.empty()) phoneLine.push_back(button("phoneClear", "×", "link"));
  children.push_back(line(std::move(phoneLine)));

  Value password = field("password", password_, "请输入密码（8-20位）", 20);
  password["password"] = !passwordVisible_;
  children.push_back(line(Value::array({std::move(password), button("passwordEye", passwordVisible_ ? "隐藏" : "显示", "link")})));

  if (captchaShown_) {
    children.push_back(line(Value::array({field("captcha", captchaCode_, "请输入图形验证码", 12),
                                          Value{{"kind", "picture"}, {"id", "captchaPicture"}, {"src", captchaImage_},
                                                {"alt", "图形验证码"}, {"width", 100}, {"height", 36}}})));
  }
  if (smsShown_) {
    Value send = button("smsSend", smsButtonText(), "default");
    send["enabled"] = countdown_ == 0;
    children.push_back(line(Value::array({field("sms", smsCode_, "请输入手机验证码", 12), std::move(send)})));
  }

  children.push_back(button("submit", texts.button, "primary"));

  const char* toggleText = toggleTarget_ == SignInMode::registration ? "注册" : "登录";
  children.push_back(line(Value::array(
      {button("modeToggle", toggleText, "link"), button("forgot", "忘记密码", "link"), button("skip", "跳过", "link")})));

  children.push_back(line(Value::array({Value{{"kind", "checkbox"}, {"id", "agreed"}, {"checked", agreed_}, {"label", "我已阅读并同意"}},
                                        button("agreement:1", "《用户协议》", "link"),
                                        button("agreement:2", "《隐私政策》", "link")})));

  return Value{{"kind", "page"}, {"title", texts.title}, {"children", std::move(children)}};
}

Value SignInPage::popup() const {
  if (!popupOpen_) return nullptr;
  Value children = Value::array();
  children.push_back(note(" 欢迎使用Hydrova！"));
  children.push_back(line(Value::array({note("请您仔细阅读"), button("popup:1", "《用户协议》", "link"), note("和"),
                                        button("popup:2", "《隐私政策》", "link")})));
  children.push_back(note(" 如同意，请点击同意开始接受我们的服务 "));
  children.push_back(line(Value::array({button("popup:disagree", "不同意", "default"), button("popup:agree", "同意", "primary")})));
  return Value{{"kind", "page"}, {"title", "用户协议与隐私政策"}, {"children", std::move(children)}};
}

}  // namespace hydrova::app

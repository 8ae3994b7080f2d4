#include "app/app.h"
#include "app/store/stored_codec.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace hydrova::app {
namespace {

using namespace hydrova::app::testing;

TEST(AppTest, StartObtainsASessionAndEveryRequestCarriesTheDeviceString) {
  TempDir dir;
  ScriptedTransport http;
  http.respond = [](const HttpRequest&) {
    return HttpResponse{200, R"({"code":0,"data":{"session_id":"s-1"}})", {}};
  };
  FakePlatform platform(dir.path() / "profile" / "store.sqlite3", http);
  App app(platform, AppConfig{"https://service.test", std::nullopt});
  app.start();
  app.loop().run();
  EXPECT_EQ(app.gateway().currentSessionId(), "s-1");
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].url.rfind("https://service.test/api_gateway?r=", 0), 0u);

  const std::string body = http.requests[0].body;
  const std::string dev = body.substr(body.find("dev=") + 4);
  EXPECT_EQ(decodeStored(dev), app.deviceId() + "||--PC(1920*1080):Debian GNU/Linux 12 (bookworm)");
}

TEST(AppTest, ScreenConnectedLaterReceivesToastsAndDialogs) {
  TempDir dir;
  ScriptedTransport http;
  FakePlatform platform(dir.path() / "store.sqlite3", http);
  App app(platform, AppConfig{"https://service.test", std::nullopt});
  RecordingFeedback screen;
  bool closed = false;
  app.feedback().showAlertDialog(AlertDialog{"", "q", "a", "b", {}, [&] { closed = true; }});
  EXPECT_TRUE(closed);  // no screen yet: treated as closed
  app.feedback().connect(&screen);
  app.feedback().showToast(Toast{"hello"});
  EXPECT_TRUE(screen.toasted("hello"));
}

}  // namespace
}  // namespace hydrova::app

#include "app/gateway/failure_messages.h"
#include "app/gateway/gateway_client.h"
#include "app/platform/curl_transport.h"
#include "app/store/sqlite_store.h"
#include "app/store/stored_codec.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"
#include "app/tests/support/tls_test_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>

namespace hydrova::app {
namespace {

using namespace hydrova::app::testing;

// What the server saw of the last request.
struct Seen {
  std::string path;
  httplib::Headers headers;
  std::string body;
  httplib::Params params;
  std::string fileName;
  std::string fileContent;
  std::map<std::string, std::string> parts;  // multipart fields
};

class GatewayTest : public ::testing::Test {
 protected:
  GatewayTest()
      : certificates_(hydrova::testing::makeTestCertificates(dir_.path() / "certs")),
        server_(certificates_),
        platform_(dir_.path() / "store.sqlite3", transport_),
        raw_(platform_.storeFile()),
        cache_(raw_, platform_.clock(), feedback_, platform_.log()),
        user_(PersistedState(raw_, UserStore::kStoreKey, feedback_, platform_.log()), vault_) {
    server_.routes().Post("/api_gateway", [this](const httplib::Request& req, httplib::Response& res) {
      answer(req, res);
    });
    server_.start();
    user_.setToken("SECRET-TOKEN-7");
  }

  std::unique_ptr<GatewayClient> client(std::optional<std::filesystem::path> ca = std::nullopt,
                                        bool trustTestAuthority = true) {
    GatewayConfig config{server_.baseUrl(), trustTestAuthority ? std::optional(certificates_.caFile) : ca};
    return std::make_unique<GatewayClient>(loop_, platform_, cache_, user_, feedback_, config, "DEV");
  }

  void answer(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      seen_ = Seen{req.path, req.headers, req.body, req.params, {}, {}, {}};
      for (const auto& [name, part] : req.files) seen_.parts[name] = part.content;
      if (req.has_file("file")) {
        seen_.fileName = req.get_file_value("file").filename;
        seen_.fileContent = req.get_file_value("file").content;
      }
      ++requests_;
    }
    const std::string act = req.has_param("act") ? req.get_param_value("act") : "";
    if (act == "status") {
      res.status = std::stoi(req.get_param_value("status"));
      res.set_content(R"({"code":1})", "application/json");
    } else if (act == "text") {
      res.set_content("<html>not json</html>", "text/html");
    } else if (act == "empty") {
      res.set_content("", "application/json");
    } else if (act == "number") {
      res.set_content("42", "application/json");
    } else if (act == "reply") {
      res.set_content(R"({"code":0,"haveGDReply":true})", "application/json");
    } else if (act == "getSessionID") {
      ++sessionsIssued_;
      res.set_content(R"({"code":0,"data":{"session_id":"sess-)" + std::to_string(sessionsIssued_) + R"(-x9"}})",
                      "application/json");
    } else if (act == "stale") {
      res.set_content(R"({"code":103,"msg":"会话已失效"})", "application/json");
    } else {
      res.set_content(R"({"code":0,"msg":"好","data":{"echo":"ok"}})", "application/json");
    }
  }

  GatewayResult runWith(GatewayClient& gateway, GatewayOptions options) {
    std::optional<GatewayResult> result;
    gateway.request(std::move(options), [&](GatewayResult r) { result = std::move(r); });
    loop_.run();
    EXPECT_TRUE(result.has_value());
    return result.value_or(GatewayResult{});
  }
  GatewayResult run(GatewayClient& gateway, FormFields data) {
    GatewayOptions options;
    options.data = std::move(data);
    return runWith(gateway, std::move(options));
  }
  Seen seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  TempDir dir_;
  hydrova::testing::TestCertificates certificates_;
  TlsTestServer server_;
  CurlTransport transport_;
  FakePlatform platform_;
  EventLoop loop_{platform_.clock()};
  RecordingFeedback feedback_;
  SqliteStore raw_;
  Cache cache_;
  TokenVault vault_{dir_.path() / "token.key", nullptr, platform_.log()};
  UserStore user_;
  std::mutex mutex_;
  Seen seen_;
  int requests_ = 0;
  std::atomic<int> sessionsIssued_{0};
};

TEST_F(GatewayTest, SuccessCompletesWithTheAnswerObject) {
  auto gateway = client();
  const GatewayResult result = run(*gateway, {{"act", "ok"}});
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ((*result.answer)["data"]["echo"], "ok");
  EXPECT_EQ((*result.answer)["msg"], "好");
}

TEST_F(GatewayTest, SendsTheHeadersFieldsAndCacheBreakingSuffix) {
  auto gateway = client();
  gateway->ensureSessionId();
  loop_.run();
  run(*gateway, {{"act", "getWebData"}, {"paramstr", "datebase|pipe 中文&x=1"}, {"toolid", "1001"}});
  const Seen s = seen();
  EXPECT_EQ(s.path, "/api_gateway");
  const auto header = [&](const char* name) {
    const auto found = s.headers.find(name);
    return found == s.headers.end() ? std::string("<missing>") : found->second;
  };
  EXPECT_EQ(header("X-Requested-With"), "XMLHttpRequest");
  EXPECT_EQ(header("Accept"), "application/json");
  EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
  EXPECT_EQ(header("sessionid"), "sess-1-x9");
  EXPECT_EQ(s.params.find("r")->second, std::to_string(platform_.virtualClock.wallMs()));
  // Fields in order: the action's own, then token, ver, dev; UTF-8 form encoding.
  EXPECT_EQ(s.body,
            "act=getWebData&paramstr=datebase%7Cpipe+%E4%B8%AD%E6%96%87%26x%3D1&toolid=1001"
            "&token=SECRET-TOKEN-7&ver=22&dev=DEV");
}

TEST_F(GatewayTest, SessionRequestCarriesNoSessionHeaderAndIsCachedForADay) {
  auto gateway = client();
  gateway->ensureSessionId();
  loop_.run();
  EXPECT_EQ(seen().headers.count("sessionid"), 0u);
  EXPECT_EQ(gateway->currentSessionId(), "sess-1-x9");
  EXPECT_EQ(cache_.get("sessionId"), Value("sess-1-x9"));

  // A new run finds it in the cache and asks the service nothing.
  auto nextRun = client();
  const int before = requests();
  nextRun->ensureSessionId();
  loop_.run();
  EXPECT_EQ(nextRun->currentSessionId(), "sess-1-x9");
  EXPECT_EQ(requests(), before);
}

TEST_F(GatewayTest, StaleSessionIsDroppedSoTheNextRequestGetsAFreshOne) {
  auto gateway = client();
  gateway->ensureSessionId();
  loop_.run();
  const GatewayResult stale = run(*gateway, {{"act", "stale"}});
  ASSERT_TRUE(stale.ok());
  EXPECT_EQ((*stale.answer)["code"], 103);
  EXPECT_FALSE(gateway->currentSessionId());
  EXPECT_FALSE(cache_.get("sessionId"));

  // The next request asks for a new session first, once, and carries it.
  ASSERT_TRUE(run(*gateway, {{"act", "ok"}}).ok());
  EXPECT_EQ(sessionsIssued_, 2);
  EXPECT_EQ(seen().headers.find("sessionid")->second, "sess-2-x9");
  EXPECT_EQ(cache_.get("sessionId"), Value("sess-2-x9"));
  run(*gateway, {{"act", "ok"}});
  EXPECT_EQ(sessionsIssued_, 2);
}

TEST_F(GatewayTest, ConcurrentCallersShareOneSessionRequest) {
  auto gateway = client();
  int done = 0;
  for (int i = 0; i < 3; ++i) {
    GatewayOptions options;
    options.data = {{"act", "ok"}};
    gateway->request(std::move(options), [&](GatewayResult r) { done += r.ok() ? 1 : 0; });
  }
  gateway->ensureSessionId();
  loop_.run();
  EXPECT_EQ(done, 3);
  EXPECT_EQ(sessionsIssued_, 1);
}

TEST_F(GatewayTest, CredentialsNeverGoToAnotherOrigin) {
  auto gateway = client();
  gateway->ensureSessionId();
  loop_.run();
  GatewayOptions options;
  options.data = {{"act", "ok"}};
  // Same server, but reached as another origin: it must be treated as foreign.
  options.url = "https://localhost:" + std::to_string(server_.port()) + "/api_gateway";
  ASSERT_TRUE(runWith(*gateway, std::move(options)).ok());
  const Seen s = seen();
  EXPECT_EQ(s.headers.count("sessionid"), 0u);
  EXPECT_EQ(s.params.find("token")->second, "");
  EXPECT_EQ(s.body.find("SECRET"), std::string::npos);
}

TEST_F(GatewayTest, HaveGDReplyIsCopiedIntoTheUserStore) {
  auto gateway = client();
  int notified = 0;
  user_.subscribe([&](const UserData&) { ++notified; });
  ASSERT_TRUE(run(*gateway, {{"act", "reply"}}).ok());
  EXPECT_TRUE(user_.data().haveGDReply);
  EXPECT_EQ(notified, 1);
  run(*gateway, {{"act", "reply"}});
  EXPECT_EQ(notified, 1);  // unchanged value, no change
  UserStore reloaded(PersistedState(raw_, UserStore::kStoreKey, feedback_, platform_.log()), vault_);
  EXPECT_TRUE(reloaded.data().haveGDReply);
}

struct StatusCase {
  int status;
  const char* message;
};

class GatewayStatus : public GatewayTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(GatewayStatus, FailsWithTheTextForTheStatus) {
  auto gateway = client();
  const GatewayResult result = run(*gateway, {{"act", "status"}, {"status", std::to_string(GetParam().status)}});
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Statuses, GatewayStatus,
                         ::testing::Values(StatusCase{400, "HTTP错误 400：错误的请求"},
                                           StatusCase{404, "HTTP错误 404：页面未找到"},
                                           StatusCase{418, "HTTP错误 418：未知错误"},
                                           StatusCase{500, "HTTP错误 500：服务器内部错误"},
                                           StatusCase{503, "HTTP错误 503：服务不可用"}));

TEST_F(GatewayTest, UnusableBodiesFailWithTheirMessages) {
  auto gateway = client();
  EXPECT_EQ(run(*gateway, {{"act", "text"}}).error, "返回数据解析失败");
  EXPECT_EQ(run(*gateway, {{"act", "number"}}).error, "返回数据解析失败");
  EXPECT_EQ(run(*gateway, {{"act", "empty"}}).error, "缺少数据！");
}

TEST_F(GatewayTest, NoNetworkFailsAtOnceWithoutSendingAndShowsTheToastForFiveSeconds) {
  auto gateway = client();
  platform_.network = "none";
  GatewayOptions options;
  options.data = {{"act", "ok"}};
  options.showToasts = true;
  const int before = requests();
  EXPECT_EQ(runWith(*gateway, std::move(options)).error, "网络没有连接");
  EXPECT_EQ(requests(), before);
  ASSERT_EQ(feedback_.toasts.size(), 1u);
  EXPECT_EQ(feedback_.toasts[0].title, "网络没有连接，请检查");
  EXPECT_EQ(feedback_.toasts[0].durationMs, 5000);
}

TEST_F(GatewayTest, LoadingToastIsHiddenWhateverTheOutcome) {
  auto gateway = client();
  for (const char* act : {"ok", "text"}) {
    GatewayOptions options;
    options.data = {{"act", act}};
    options.loading = Toast{"加载中...", "loading", 1500, true};
    options.showToasts = true;
    runWith(*gateway, std::move(options));
  }
  ASSERT_EQ(feedback_.toasts.size(), 2u);
  EXPECT_EQ(feedback_.toasts[0].durationMs, 0);  // stays until hidden
  EXPECT_EQ(feedback_.hides, 2);
}

TEST_F(GatewayTest, CertificateFromAnUntrustedAuthorityIsRefused) {
  const auto other = hydrova::testing::makeTestCertificates(dir_.path() / "other");
  auto gateway = client(other.caFile, false);
  const GatewayResult result = run(*gateway, {{"act", "ok"}});
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, "网络请求失败,请重试");
  EXPECT_EQ(requests(), 0);
}

TEST_F(GatewayTest, UnansweredRequestTimesOut) {
  // A socket that listens but never accepts: the handshake never completes.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(silent, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);

  auto gateway = client();
  GatewayOptions options;
  options.data = {{"act", "ok"}};
  options.url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api_gateway";
  options.timeoutMs = 300;
  EXPECT_EQ(runWith(*gateway, std::move(options)).error, "网络请求超时,请重试");
  ::close(silent);
}

TEST_F(GatewayTest, RefusedConnectionIsReported) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);  // nobody listens there now

  auto gateway = client();
  GatewayOptions options;
  options.data = {{"act", "ok"}};
  options.url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api_gateway";
  EXPECT_EQ(runWith(*gateway, std::move(options)).error, "不能连接到服务器,请检查网络");
}

TEST_F(GatewayTest, UploadSendsMultipartWithBearerHeaderAndCommonFields) {
  const auto picture = dir_.path() / "shot.png";
  std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\1", 10);
  auto gateway = client();
  UploadOptions options;
  options.formData = {{"act", "postNewGongDan"}, {"Titel", "漏水"}};
  options.files = {FilePart{"file", picture, "image/png"}};
  std::optional<GatewayResult> result;
  gateway->upload(std::move(options), [&](GatewayResult r) { result = std::move(r); });
  loop_.run();
  ASSERT_TRUE(result && result->ok()) << (result ? result->error : "no result");
  const Seen s = seen();
  // HTTP drops the blank after the word when reading a header; it is sent.
  EXPECT_EQ(s.headers.find("Authorization")->second, "bearer");
  EXPECT_EQ(s.fileName, "shot.png");
  EXPECT_EQ(s.fileContent, std::string("\x89PNG\r\n\x1a\n\0\1", 10));
  const auto field = [&](const char* name) {
    const auto found = s.parts.find(name);
    return found == s.parts.end() ? std::string("<missing>") : found->second;
  };
  EXPECT_EQ(field("act"), "postNewGongDan");
  EXPECT_EQ(field("Titel"), "漏水");
  EXPECT_EQ(field("token"), "SECRET-TOKEN-7");
  EXPECT_EQ(field("ver"), "22");
  EXPECT_EQ(field("dev"), "DEV");
}

TEST_F(GatewayTest, UploadOfAMissingFileFailsWithTheAttachmentMessage) {
  auto gateway = client();
  UploadOptions options;
  options.formData = {{"act", "postNewGongDan"}};
  options.files = {FilePart{"file", dir_.path() / "gone.png", "image/png"}};
  std::optional<GatewayResult> result;
  gateway->upload(std::move(options), [&](GatewayResult r) { result = std::move(r); });
  loop_.run();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "上传附件失败,请检查附件");
}

TEST_F(GatewayTest, DiagnosticLinesNameActionStatusAndLengthButNoSecrets) {
  auto gateway = client();
  gateway->ensureSessionId();
  loop_.run();
  run(*gateway, {{"act", "ok"}, {"password", "hunter2"}, {"codePhone", "918273"}});
  run(*gateway, {{"act", "stale"}});
  EXPECT_TRUE(platform_.recordedLog.contains("gateway ok: status 200, "));
  for (const std::string& line : platform_.recordedLog.lines) {
    for (const char* secret : {"SECRET-TOKEN-7", "hunter2", "918273", "sess-1-x9"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST(GatewayMessages, TransportFailuresMapToTheUsersTexts) {
  EXPECT_EQ(transportFailureMessage(curlFailureText(CURLE_COULDNT_RESOLVE_HOST, false)), "无法解析主机名,请检查网络");
  EXPECT_EQ(transportFailureMessage(curlFailureText(CURLE_COULDNT_CONNECT, false)), "不能连接到服务器,请检查网络");
  EXPECT_EQ(transportFailureMessage(curlFailureText(CURLE_OPERATION_TIMEDOUT, false)), "网络请求超时,请重试");
  EXPECT_EQ(transportFailureMessage(curlFailureText(CURLE_READ_ERROR, true)), "上传附件失败,请检查附件");
  EXPECT_EQ(transportFailureMessage(curlFailureText(CURLE_SSL_CONNECT_ERROR, false)), "网络请求失败,请重试");
  EXPECT_EQ(transportFailureMessage("request:fail abort statusCode:-1 Failed to connect to x port 1"),
            "无法与服务器建立连接,请检查网络");
  EXPECT_EQ(transportFailureMessage("request:fail timeout"), "网络请求超时,请重试");
  EXPECT_EQ(transportFailureMessage("something else"), "something else");
  EXPECT_EQ(httpStatusMessage(0), "网络已经断开");
  EXPECT_EQ(httpStatusMessage(505), "HTTP错误 505：HTTP版本不支持");
}

}  // namespace
}  // namespace hydrova::app

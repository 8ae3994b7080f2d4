// The application model's hot paths: the stored-value codec on a reference
// table sized text, durable cache writes and reads, and one gateway request
// over TLS on loopback.
#include "app/account/token_vault.h"
#include "app/gateway/gateway_client.h"
#include "app/platform/curl_transport.h"
#include "app/store/cache.h"
#include "app/store/sqlite_store.h"
#include "app/store/stored_codec.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"
#include "app/tests/support/tls_test_server.h"

#include <benchmark/benchmark.h>

namespace hydrova::app {
namespace {

using namespace hydrova::app::testing;

// About the size of the pipe table: rows of Chinese names and decimal texts.
std::string tableText() {
  Value rows = Value::array();
  for (int i = 0; i < 400; ++i) {
    rows.push_back({{"名称", "PPR管 S5 dn" + std::to_string(20 + i)}, {"内径", "16.2"}, {"壁厚", "1.9"}});
  }
  return rows.dump();
}

void EncodeStored(benchmark::State& state) {
  const std::string text = tableText();
  for (auto _ : state) benchmark::DoNotOptimize(encodeStored(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(EncodeStored);

void DecodeStored(benchmark::State& state) {
  const std::string encoded = encodeStored(tableText());
  for (auto _ : state) benchmark::DoNotOptimize(decodeStored(encoded));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(DecodeStored);

struct CacheBench {
  TempDir dir;
  SqliteStore raw{dir.path() / "bench.sqlite3"};
  VirtualClock clock;
  RecordingFeedback feedback;
  RecordingLog log;
  Cache cache{raw, clock, feedback, log};
};

// Each write is committed and synced before it returns.
void CacheSetSmall(benchmark::State& state) {
  CacheBench bench;
  const Value inputs = Value::parse(R"({"S_流量_tmp":"12.5","I_管材id":3,"B_按内径计算":false})");
  for (auto _ : state) bench.cache.set("save_1001", inputs);
}
BENCHMARK(CacheSetSmall);

void CacheGetTable(benchmark::State& state) {
  CacheBench bench;
  bench.cache.set("datebase_pipe", Value::parse(tableText()));
  for (auto _ : state) benchmark::DoNotOptimize(bench.cache.get("datebase_pipe"));
}
BENCHMARK(CacheGetTable);

// A fresh TLS connection per request, as every gateway call makes one.
void GatewayRequestOverTls(benchmark::State& state) {
  TempDir dir;
  const auto certificates = hydrova::testing::makeTestCertificates(dir.path() / "certs");
  TlsTestServer server(certificates);
  server.routes().Post("/api_gateway", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"code":0,"msg":"","data":{}})", "application/json");
  });
  server.start();
  CurlTransport transport;
  FakePlatform platform(dir.path() / "s.sqlite3", transport);
  EventLoop loop(platform.clock());
  RecordingFeedback feedback;
  SqliteStore raw(platform.storeFile());
  Cache cache(raw, platform.clock(), feedback, platform.log());
  TokenVault vault(dir.path() / "token.key", nullptr, platform.log());
  UserStore user(PersistedState(raw, UserStore::kStoreKey, feedback, platform.log()), vault);
  GatewayClient gateway(loop, platform, cache, user, feedback,
                        GatewayConfig{server.baseUrl(), certificates.caFile}, "DEV");
  for (auto _ : state) {
    GatewayOptions options;
    options.data = {{"act", "getWebData"}, {"paramstr", "datebase|pipe"}};
    bool ok = false;
    gateway.request(std::move(options), [&](GatewayResult r) { ok = r.ok(); });
    loop.run();
    if (!ok) state.SkipWithError("request failed");
  }
}
BENCHMARK(GatewayRequestOverTls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydrova::app

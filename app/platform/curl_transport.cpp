#include "app/platform/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace hydrova::app {

struct CurlTransport::Transfer {
  HttpRequest request;
  Completion done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  std::string received;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (mime != nullptr) curl_mime_free(mime);
    if (headers != nullptr) curl_slist_free_all(headers);
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
};

namespace {

void initialiseCurlOnce() {
  static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!ready) throw std::runtime_error("libcurl could not be initialised");
}

std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

bool readableFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  return std::ifstream(path, std::ios::binary).good();
}

// Builds the easy handle; false when an upload's file cannot be read.
bool prepare(CurlTransport::Transfer& t) {
  const HttpRequest& request = t.request;
  t.easy = curl_easy_init();
  if (t.easy == nullptr) throw std::runtime_error("libcurl: out of memory");
  CURL* easy = t.easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.caBundle) curl_easy_setopt(easy, CURLOPT_CAINFO, request.caBundle->c_str());
  const long timeout = std::max(request.timeoutMs, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.received);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);

  for (const auto& [name, value] : request.headers) {
    t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
  }
  // curl would otherwise send "Expect: 100-continue" and wait on large bodies.
  t.headers = curl_slist_append(t.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

  if (request.multipart) {
    t.mime = curl_mime_init(easy);
    for (const auto& [name, value] : request.fields) {
      curl_mimepart* part = curl_mime_addpart(t.mime);
      curl_mime_name(part, name.c_str());
      curl_mime_data(part, value.data(), value.size());
    }
    for (const FilePart& file : request.files) {
      if (!readableFile(file.path)) return false;
      curl_mimepart* part = curl_mime_addpart(t.mime);
      curl_mime_name(part, file.field.c_str());
      if (curl_mime_filedata(part, file.path.c_str()) != CURLE_OK) return false;
      curl_mime_type(part, file.contentType.empty() ? "application/octet-stream"
                                                    : file.contentType.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
  } else if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.c_str());
  } else if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.c_str());
    }
  }
  return true;
}

}  // namespace

std::string curlFailureText(int curlCode, bool upload) {
  if (upload && curlCode == CURLE_READ_ERROR) return "uploadFile:fail file error";
  // curl's own wording for its codes is what the gateway's patterns name:
  // "Couldn't resolve host name", "Couldn't connect to server", "Timeout was reached".
  return std::string("request:fail ") + curl_easy_strerror(static_cast<CURLcode>(curlCode));
}

CurlTransport::CurlTransport() {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl: out of memory");
  worker_ = std::thread([this] { work(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  for (auto& transfer : running_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
  running_.clear();
  incoming_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::send(HttpRequest request, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlTransport::complete(std::unique_ptr<Transfer> transfer, HttpResponse response) {
  // Handles are released first: the completion may hand work to other threads.
  Completion done = std::move(transfer->done);
  transfer.reset();
  done(std::move(response));
}

void CurlTransport::start(std::unique_ptr<Transfer> transfer) {
  if (!prepare(*transfer)) {
    complete(std::move(transfer), HttpResponse{0, {}, "uploadFile:fail file error"});
    return;
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy);
  running_.push_back(std::move(transfer));
}

void CurlTransport::finish(void* easy, int result) {
  const auto found = std::find_if(running_.begin(), running_.end(),
                                  [easy](const auto& t) { return t->easy == easy; });
  if (found == running_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(*found);
  running_.erase(found);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);

  HttpResponse response;
  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(transfer->received);
  } else {
    response.failure = curlFailureText(result, transfer->request.multipart);
  }
  complete(std::move(transfer), std::move(response));
}

void CurlTransport::work() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> arrived;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      arrived.swap(incoming_);
    }
    for (auto& transfer : arrived) start(std::move(transfer));

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace hydrova::app

// The HTTP client the gateway sends through. Transfers run off the loop
// thread, and the completion may run on any thread: the caller posts it back
// onto the loop.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hydrova::app {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct FilePart {
  std::string field;             // form field name
  std::filesystem::path path;    // file to send
  std::string contentType;       // empty: application/octet-stream
};

struct HttpRequest {
  std::string method = "POST";
  std::string url;
  HeaderList headers;
  std::string body;              // ignored when the request is multipart
  bool multipart = false;        // send `fields` and `files` as multipart/form-data
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<FilePart> files;
  long timeoutMs = 3000;
  // Trusted roots in place of the system's, for private deployments and
  // tests; the system's roots when empty. Certificates are verified either way.
  std::optional<std::filesystem::path> caBundle;
};

struct HttpResponse {
  int status = 0;            // 0 when no answer arrived
  std::string body;
  // Empty when an answer arrived. Otherwise the failure in the platform's
  // wording, "request:fail ..." or "uploadFile:fail file error".
  std::string failure;
};

class HttpTransport {
 public:
  using Completion = std::function<void(HttpResponse)>;
  virtual ~HttpTransport() = default;
  virtual void send(HttpRequest request, Completion done) = 0;
};

}  // namespace hydrova::app

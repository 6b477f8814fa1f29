#pragma once

#include "platform/net/peer_failure.h"

#include <curl/curl.h>

#include <memory>

// What the three libcurl clients (HTTP, FTP, SMTP) share: an easy handle
// that cleans itself up, the progress callback that ends a transfer once
// its stop flag is set, and which failures are TLS's. For the clients' own source files only.
namespace net {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// Whether code is a failed TLS handshake or certificate check, which
// tlsFailureText (tls_problem.h) names for the user.
inline bool isTlsFailure(CURLcode code) {
  return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CONNECT_ERROR || code == CURLE_SSL_CACERT_BADFILE;
}

// CURLOPT_XFERINFOFUNCTION: ends the transfer (CURLE_ABORTED_BY_CALLBACK)
// once the StopFlag passed as CURLOPT_XFERINFODATA is set.
inline int checkStop(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return flag != nullptr && static_cast<const StopFlag*>(flag)->load() ? 1 : 0;
}

}  // namespace net

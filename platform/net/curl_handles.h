#pragma once

#include "platform/net/loopback_routes.h"
#include "platform/net/peer_failure.h"
#include "platform/net/proxy_rule.h"

#include <curl/curl.h>

#include <memory>

// What the three libcurl clients (HTTP, FTP, SMTP) share: an easy handle
// that cleans itself up, the way a connection goes (proxy_rule.h), the
// progress callback that ends a transfer once its stop flag is set, and
// which failures are TLS's. For the clients' own source files only.
namespace net {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// Sets the handle's way to host as choice says, so that libcurl reads no
// proxy of the environment itself, and in tests to loopback for a host
// loopback_routes.h names. The returned list must outlive the transfer.
inline CurlList routeConnection(CURL* h, const QString& host, const ProxyChoice& choice) {
  // libcurl copies the strings; "" means no proxy, whatever the environment says.
  curl_easy_setopt(h, CURLOPT_PROXY, choice.proxy.toUtf8().constData());
  curl_easy_setopt(h, CURLOPT_NOPROXY, "");
  curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, choice.tunnel ? 1L : 0L);
  CurlList routes;
  if (choice.isDirect() && loopbackRoutedHosts().contains(host, Qt::CaseInsensitive)) {
    // "HOST::127.0.0.1:": any port of HOST, to the same port on loopback.
    const QByteArray route = host.toUtf8() + "::127.0.0.1:";
    routes.reset(curl_slist_append(nullptr, route.constData()));
    curl_easy_setopt(h, CURLOPT_CONNECT_TO, routes.get());
  }
  return routes;
}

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

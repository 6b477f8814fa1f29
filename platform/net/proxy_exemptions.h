#pragma once

#include <QString>

// The hosts a connection reaches without a proxy though the environment
// names one (proxy_rule.h).
namespace net {

// Whether host is an address of the office's own network, by its text
// alone (a name is never looked up): IPv4 in 10.0.0.0/8, 172.16.0.0/12,
// 192.168.0.0/16 or the link-local 169.254.0.0/16, IPv6 in the unique local
// fc00::/7 or the link-local fe80::/10, with or without brackets. Such an
// address is reachable only inside the office, where a proxy has no place.
bool isPrivateAddress(const QString& host);

// Whether the list of a no_proxy variable names host, as libcurl reads it:
// entries parted by commas or blanks; "*" as the whole list names every
// host. A name is named by an entry equal to it or to a domain it lies in
// ("example.kr" and ".example.kr" both name "sms.example.kr"), without
// regard to letter case or a final dot. An address (IPv4, or IPv6 with or
// without brackets) is named only by an address entry of its own family:
// the same address, or a network in CIDR form, "192.168.0.0/16" or
// "fd00::/8" (no bits, 0 bits or all of them compare the whole address, as
// libcurl does; more than all names nothing).
bool noProxyNames(const QString& list, const QString& host);

}  // namespace net

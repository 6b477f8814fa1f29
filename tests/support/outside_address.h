#pragma once

#include <QHostAddress>
#include <QNetworkInterface>
#include <QString>

// The first IPv4 address of this PC that is not a loopback one, for a
// loopback peer that the clients must treat as a server across the network;
// empty when this PC has none. Targets that use it link Qt6::Network.
inline QString outsideAddress() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses())
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) return address.toString();
  return {};
}

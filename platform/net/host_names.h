#pragma once

#include <QString>
#include <QStringList>

namespace net {

// The addresses host names, each as text, IPv4 before IPv6 and each kind
// sorted: an address written out names itself, a name is asked of the
// system's resolver ("localhost" names 127.0.0.1 and ::1). Two spellings
// of one host name the same addresses. A name the resolver cannot answer
// for gives itself, lower-cased, alone.
QStringList namedAddresses(const QString& host);

// The text a host is told apart by, asking no resolver: an address written
// out as its address ("address 127.0.0.1"), a name of the PC's own loopback
// ("localhost") as the loopback's address, any other name as itself
// ("name cash.example"), lower-cased, without brackets or a final dot.
QString hostKey(const QString& host);

}  // namespace net

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// One connection to a carrier bridge: the local program that stands for a
// carrier's telephony control on this PC (the carriers ship theirs for
// Windows only). The wire is one text line per operation, per reply and per
// event, CP949, fields separated by tabs, ending in LF:
//
//   operation:  NAME <tab> argument ...
//   reply:      "=" <tab> value ...       (one per operation, in order)
//   event:      "!" <tab> NAME <tab> value ...
//
// Inside a field a backslash, a tab, a CR and an LF travel as "\\", "\t",
// "\r" and "\n". The values are the carrier's own (result codes,
// "KEY:value|..." texts).
//
// The connection is made at the first operation (and again at the next
// one after it was lost), and only to a bridge on this PC itself
// (net/transport_rule.h): the logins it carries travel in clear, so an
// address of another PC is taken as no bridge. An operation waits for its
// reply; every event is handed to onEvent through the event loop, never
// inside an operation, so a handler may itself call operations. A connection that was made and
// ends (the bridge closed it or went away, or an operation found no answer
// in time) is told to onConnectionLost, also through the event loop.
//
// One thread only: the one that made it (an operation blocks it for up to
// the time-out, so the owner keeps it off the user interface's thread).
class CarrierBridge {
 public:
  // address: "host:port".
  CarrierBridge(const QString& address, std::chrono::milliseconds timeout);
  ~CarrierBridge();
  CarrierBridge(const CarrierBridge&) = delete;
  CarrierBridge& operator=(const CarrierBridge&) = delete;

  // Sends operation with its arguments and returns the reply's values;
  // nullopt when no bridge answers (none listens, the connection broke or
  // the reply did not come within the time-out). A value CP949 cannot hold
  // is sent as nothing: the operation is not sent and nullopt returned.
  std::optional<QStringList> call(const QString& operation, const QStringList& arguments = {});

  // Every event: its name and values. Set by the owner.
  std::function<void(const QString& event, const QStringList& values)> onEvent;
  // A connection that was made has ended. Set by the owner.
  std::function<void()> onConnectionLost;

 private:
  bool ensureConnected();
  void readLines();
  void deliverQueued();
  void dropConnection();
  void loseConnection();

  QString m_host;
  quint16 m_port = 0;
  std::chrono::milliseconds m_timeout;
  std::unique_ptr<QTcpSocket> m_socket;
  std::optional<QStringList> m_reply;
  bool m_waiting = false;
  quint64 m_generation = 0;     // of the connection: a late signal of an earlier one is ignored
  QList<QStringList> m_queued;  // events read while an operation waited
  QObject m_context;            // of the queued deliveries
};

// The fields of one wire line (without its LF) and back.
QByteArray bridgeLine(const QStringList& fields);
QStringList bridgeFields(const QByteArray& line);

#pragma once

#include "cms/members/link/bank_link_settings.h"
#include "platform/net/peer_failure.h"
#include "platform/vendor/bank_link_client.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Shows one of the channel's numbered failure messages; the screens and the
// billing runs pass one that shows it in the program's OK box.
using BankLinkNotifier = std::function<void(const QString& text)>;

// How long an exchange with a service may take, whatever the peer does: a
// peer that sends a byte now and then is cut off as one that sends nothing.
struct BankLinkWaits {
  // One frame, from the first read of its header to its last byte.
  std::chrono::milliseconds frame{20000};
  // The whole exchange, from Connect to its last frame.
  std::chrono::milliseconds exchange{300000};
};

// Why a channel gave up before its dialogue ended.
enum class BankLinkEnd {
  Open,      // it has not given up
  Stopped,   // the user stopped the wait
  TimedOut,  // a frame or the exchange passed its time (BankLinkWaits)
};

// The channel of one exchange with a service of the bank-transfer network:
// one secured connection carrying framed messages (type 3 key exchange,
// 4 data; two bytes of payload length, high byte first). Used through
// TCashLib, TVirtualLib and TCardLib below, which differ only in their
// service, the names of their operations and how Send treats a message.
//
// Calling order: Connect, Init, KeyExchange (each only after the one before
// succeeded), then Send and Recv as the service's dialogue goes, and Close in
// every case. A failure is shown through the notifier and returned as false
// or an empty text. Before every Init, XC_CONF.INI in the folder XC3/conf of
// the program folder is written anew; the server certificate cert.der lies
// in XC3.
//
// Limits: a message of more than 2048 bytes, or whose block does not fit
// 2048, is not sent; a frame announcing more than the receiving buffer
// (2048 bytes for the key reply, 4097 for data) fails the receive. A frame
// is read until it is complete, each read waiting at most the client's read
// wait (10 s) and otherwise counting as nothing received; a frame of length
// 0 is an empty reply. A frame that does not come whole within its time, or
// an exchange that passes its own (BankLinkWaits), ends the dialogue: the
// channel says so once through the notifier, and from then on every Send
// fails and every Recv is empty without waiting. A stop (setStop) ends it
// the same way, without a message. Blocks its thread while it waits; one
// object per exchange, not thread-safe (the stop flag may be set from any
// thread).
class BankLinkChannel {
 public:
  BankLinkChannel(const BankLinkChannel&) = delete;
  BankLinkChannel& operator=(const BankLinkChannel&) = delete;
  virtual ~BankLinkChannel();

  // The connection handle: 0 before Connect, negative after a failed one.
  int socket() const { return m_socket; }

  // Ends the dialogue once stop turns true (not owned; may be null). Set it
  // before Connect: this build's client then gives up its waits too.
  void setStop(const net::StopFlag* stop) { m_stop = stop; }
  // Replaces the default times of the exchange; before Connect.
  void setWaits(const BankLinkWaits& waits) { m_waits = waits; }
  // Why the channel gave up, if it did.
  BankLinkEnd end() const { return m_end; }

 protected:
  // client: the network's client library; this build's when empty.
  BankLinkChannel(BankService service, BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client);

  bool Connect();
  // Writes XC_CONF.INI; file errors throw Failure(IoError).
  void WriteConf();
  bool Init();
  bool KeyExchange();
  // The message as it goes on the wire before enciphering: a CMS record cut
  // or blank-padded to 183 bytes plus CR LF, any other message unchanged.
  bool Send(QByteArrayView message);
  // Send without a message box when it fails: for the courtesies that end a
  // dialogue, which a peer that has said its last and closed never takes.
  bool SendQuietly(QByteArrayView message);
  void Recv(QByteArray& text);
  bool Close();

 private:
  bool send(QByteArrayView message, bool quietly);
  bool DataSend(QByteArrayView block, int type, bool quietly);
  // The payload of one frame of at most capacity bytes into buffer; its
  // length, or -1 when no complete frame came.
  int DataRecv(QByteArray& buffer, int capacity);
  bool readFully(char* into, int count, const QDeadlineTimer& frameDeadline);
  // False, once and for all, when the user stopped or a time passed.
  bool goesOn(const QDeadlineTimer& frameDeadline);
  vendor::BankLinkClient& client();
  void show(const QString& text) const;
  QString suffix(const char* operation) const;

  BankService m_service;
  BankLinkNotifier m_notifier;
  std::unique_ptr<vendor::BankLinkClient> m_client;
  const net::StopFlag* m_stop = nullptr;
  BankLinkWaits m_waits;
  QDeadlineTimer m_exchangeDeadline = QDeadlineTimer::Forever;
  BankLinkEnd m_end = BankLinkEnd::Open;
  int m_socket = 0;
};

// The CMS account-approval service (port 21000 unless set).
class TCashLib : public BankLinkChannel {
 public:
  explicit TCashLib(BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client = {});
  bool Cash_Connect() { return Connect(); }
  void Cash_WriteConf() { WriteConf(); }
  bool Cash_Init() { return Init(); }
  bool Cash_KeyExchange() { return KeyExchange(); }
  bool Cash_Send(QByteArrayView record) { return Send(record); }
  void Cash_Recv(QByteArray& text) { Recv(text); }
  bool Cash_Close() { return Close(); }
};

// The virtual-account service (port 26000 unless set).
class TVirtualLib : public BankLinkChannel {
 public:
  explicit TVirtualLib(BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client = {});
  bool Virtual_Connect() { return Connect(); }
  void Virtual_WriteConf() { WriteConf(); }
  bool Virtual_Init() { return Init(); }
  bool Virtual_KeyExchange() { return KeyExchange(); }
  bool Virtual_Send(QByteArrayView message) { return Send(message); }
  bool Virtual_SendQuietly(QByteArrayView message) { return SendQuietly(message); }
  void Virtual_Recv(QByteArray& text) { Recv(text); }
  bool Virtual_Close() { return Close(); }
};

// The card-payment service (port 51000 unless set).
class TCardLib : public BankLinkChannel {
 public:
  explicit TCardLib(BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client = {});
  bool Card_Connect() { return Connect(); }
  void Card_WriteConf() { WriteConf(); }
  bool Card_Init() { return Init(); }
  bool Card_KeyExchange() { return KeyExchange(); }
  bool Card_Send(QByteArrayView message) { return Send(message); }
  void Card_Recv(QByteArray& text) { Recv(text); }
  bool Card_Close() { return Close(); }
};

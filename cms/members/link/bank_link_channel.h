#pragma once

#include "cms/members/link/bank_link_settings.h"
#include "platform/vendor/bank_link_client.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// Shows one of the channel's numbered failure messages; the screens and the
// billing runs pass one that shows it in the program's OK box.
using BankLinkNotifier = std::function<void(const QString& text)>;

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
// 0 is an empty reply. Blocks its thread while it waits; one object per
// exchange, not thread-safe.
class BankLinkChannel {
 public:
  BankLinkChannel(const BankLinkChannel&) = delete;
  BankLinkChannel& operator=(const BankLinkChannel&) = delete;
  virtual ~BankLinkChannel();

  // The connection handle: 0 before Connect, negative after a failed one.
  int socket() const { return m_socket; }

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
  void Recv(QByteArray& text);
  bool Close();

 private:
  bool DataSend(QByteArrayView block, int type);
  // The payload of one frame of at most capacity bytes into buffer; its
  // length, or -1 when no complete frame came.
  int DataRecv(QByteArray& buffer, int capacity);
  bool readFully(char* into, int count);
  void show(const QString& text) const;
  QString suffix(const char* operation) const;

  BankService m_service;
  BankLinkNotifier m_notifier;
  std::unique_ptr<vendor::BankLinkClient> m_client;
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

#pragma once

#include "cms/members/approval/cms_records.h"
#include "cms/members/link/bank_link_channel.h"

#include <functional>

// One connection to the CMS account-approval service (TCashLib) for one
// exchange: login and connect, the start record and its reply, records
// sent one by one, and the reply phase. The channel is closed when the
// session ends, whatever happened. Messages (the channel's, the sixth empty
// read's and a reply list's past its ceiling) go to the notifier. The
// exchange ends when stop turns true, or when a frame or the whole exchange
// passes its time (BankLinkWaits). Blocks its thread while it waits; one
// object per exchange.
class CmsSession {
 public:
  // stop: not owned, may be null.
  CmsSession(BankLinkNotifier notifier, CmsLogin login, const net::StopFlag* stop = nullptr,
             const BankLinkWaits& waits = {});
  ~CmsSession();
  CmsSession(const CmsSession&) = delete;
  CmsSession& operator=(const CmsSession&) = delete;

  // Connect, Init and KeyExchange, stopping at the first failure; before
  // is told 1, 2 and 3 before each of them.
  bool connect(const std::function<void(int step)>& before = {});

  enum class Start { Accepted, NotSent, Refused };
  // Sends the start record of workCode and date "yyyymmdd" and reads its
  // reply; refusal gets the reply's 40-character text when refused.
  Start start(char workCode, const QString& yyyymmdd, QString& refusal);
  // Sends the start record as given (built by the caller) and reads the reply.
  Start start(const QByteArray& record, QString& refusal);

  bool send(const QByteArray& record);
  // One frame; empty when nothing came.
  QByteArray receive();

  enum class PhaseEnd {
    Done,
    EmptyReads,
    HeaderRefused,
    TrailerRefused,
    TooLong,  // the replies passed the ceiling of a list (peer_lists.h)
    Ended,    // stopped, or a time passed (the channel has said so)
  };
  struct Phase {
    PhaseEnd end;
    QString refusal;  // the 30-character text of a refused H or T reply
  };
  // Reads replies until the T reply. Every read, empty or not, is handed to
  // onRead first. The sixth empty read (not reset by a reply) ends the
  // phase with the message that the service is not answering; a refused H
  // or T reply ends it with its text; an accepted T reply ends it done. A
  // reply that takes the phase past the lines or the bytes a reply file may
  // hold (kExchangeFileCeiling, so that its reader takes it) ends it with a
  // message before it is handed on.
  Phase readReplies(const std::function<void(const CmsReply& reply)>& onRead);

  const CmsLogin& login() const { return m_login; }

 private:
  BankLinkNotifier m_notifier;
  CmsLogin m_login;
  TCashLib m_channel;
};

// The message of the sixth empty read.
QString cmsNoAnswerMessage();

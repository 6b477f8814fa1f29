#pragma once

#include "cms/members/member/member_record.h"

#include <QDate>
#include <QList>
#include <QString>

class TVirtComm;

// The member screen's virtual-account operations: issue and cancel, whose
// outcome goes into the fields of the entry (stored by the save that
// follows) and into the member's history, and the check of the issued
// account against the service. The service is reached through a TVirtComm
// made and initialised by the caller, which also shows the wait cursor.
// Issue and cancel go through the request journal and book as the
// register's bulk jobs do (VirtualAccountRequests,
// virtual_account_requests.h): the member row and its event hold the
// account before the request closes, whatever becomes of the save that
// follows, and a member without a row yet gets one first. A member another
// PC serves, or whose last request is unsettled, is sent nothing and the
// message says why; an answer not known is settled by the service's
// account query, or the request stays open for the next request to settle.
// User-interface thread only.

struct VirtualBank {
  QString code;
  QString name;
};

// The banks that issue virtual accounts (SLCMSBK.DBF, CMSBK12 "1") in
// record order, at most 30.
QList<VirtualBank> readVirtualBanks(const QString& dataFolder);

// The stored bank text of a bank code the service returned: the code, a
// blank and the bank's name when banks holds the code, else the code alone.
QString virtualBankText(const QString& code, const QList<VirtualBank>& banks);
// An account number of the service as stored: "xxx-xxx-rest".
QString dashedVirtualAccount(const QString& account);

// Issues an account at the bank of entry.virtBank for the depositor of
// entry.virtHolder. A bank code outside "01" to "98" contacts no service.
// On success the entry takes bank ("code name", the name from banks),
// depositor, account ("xxx-xxx-rest"), today and "승인완료", and a "21"
// event is logged. An account the bank issued is never lost: characters of
// its reply that CP949 cannot hold are turned into '?', and the event's
// remark and the message line say so. Returns the message line: empty on
// success (or that note), else why.
QString issueVirtualAccount(TVirtComm& comm, const MemberCaller& caller, MemberEntry& entry,
                            const QList<VirtualBank>& banks, QDate today = QDate::currentDate());

// Cancels the member's account. Done, or already cancelled at the service
// ("MD08"), the entry takes today and "해지회원" and a "22" event is
// logged; any other refusal changes nothing. Returns the message line.
QString cancelVirtualAccount(TVirtComm& comm, const MemberCaller& caller, MemberEntry& entry,
                             QDate today = QDate::currentDate());

// Compares the service's account of the member with the entry's bank
// code, depositor and account number (dashes left out). Returns the text
// to show: "정상입니다", the differences, or the service's error.
QString checkVirtualAccount(TVirtComm& comm, const MemberCaller& caller, const MemberEntry& entry);

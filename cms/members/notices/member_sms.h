#pragma once

#include <QString>

class SmsHandover;

// One individual SMS to a CMS member through the SMS sender screen
// (TTransComm::SendSingle): the member of customerNo (SLCMS01) gives the
// customer information, agreed day, recipient, mobile, virtual-account bank
// (without its code), account and depositor, all blank when the member is
// missing; uniqueId and billMonth ("yyyy.mm", may be empty) go with them.
// When the sender took the request it is logged (SLTRANS.DBF) with kind
// and method. Returns whether it was sent. Engine failures throw Failure.
// User-interface thread only.
bool sendMemberSms(SmsHandover* handover, const QString& dataFolder, const QString& customerNo,
                   const QString& uniqueId, const QString& billMonth, const QString& kind, const QString& method);

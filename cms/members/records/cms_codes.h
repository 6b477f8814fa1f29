#pragma once

#include <QList>
#include <QString>

// The code vocabularies of the CMS member tables, as every screen, list
// and report of the members shows them: collection methods (SLCMS51,
// SLCMSP51), the three families of member states, the history codes
// (SLCMSP04) and the latest collection result (SLCMS24). Codes are
// compared as stored, without trimming. Stateless and thread-safe.

struct CmsCode {
  QString code;
  QString word;
};

// The collection methods in the order the member screen lists them:
// "1" 자동이체, "2" 가상계좌, "3" 신용카드, "4" 현금기타.
const QList<CmsCode>& cmsMethods();
// The word of a method code, "" for any other code.
QString cmsMethodWord(const QString& code);
// The credit-card method, as members, bills (BCMS51) and the payment
// history store it.
inline const QString kCardMethod = QStringLiteral("3");

// Auto-transfer state (SLCMS21): the word of a code, "" for a code that has
// none ("00", "99", blank, anything unknown). Words as xCmsStatus gives them.
QString cmsBankStateWord(const QString& code);

// Whether the CMS service knows the member's payer number in auto-transfer
// state code: sent ("N2"), approved ("11"), on hold ("13") or under a change
// or termination of the approved account ("U1", "U2", "D1", "D2"). Such a
// payer number is never replaced by an import.
bool cmsServiceKnowsPayer(const QString& code);

// Virtual-account state (SLCMS61): "1" 승인완료, "2" 해지회원, "3" "미 등 록";
// any other stored value is shown unchanged.
QString cmsVirtualStateWord(const QString& code);

// Credit-card (SLCMS71) and cash/other (SLCMS81) state, one vocabulary:
// "1" 승인완료, "2" 해지회원, "3" 보류회원; "" for anything else.
const QList<CmsCode>& cmsActiveStates();
QString cmsActiveStateWord(const QString& code);

// History code (SLCMSP04): "11" and "21" 완료, "12" 수금, "13" and "23"
// 접수, "15" and "25" 실패, "16" and "26" 취소, "22" 해지; anything else 기타.
QString cmsHistoryWord(const QString& code);

// Latest collection result (SLCMS24) beside its date: "10" shows nothing,
// "11" 완료, "13" 접수, "15" 실패; any other value, blank included, 기타.
QString cmsLatestResultWord(const QString& code);

#pragma once

#include <QString>
#include <QStringView>

// What the CMS reports take from the settings and how they word their
// values. The report keys live in section SET of the per-PC SLCashBill.INI
// (the LOG folder beside the program, made when missing): the collection
// report's R keys are written by the billing's collection settings, the
// withdrawal-result report's B keys by TFormSLCashShowSet. Every call reads
// or writes the file afresh; failures of the file throw Failure(IoError), a
// text the file cannot hold Failure(InvalidArgument). User-interface thread
// only.

// The collection report's keys, as text.
struct CollectionReportSettings {
  QString RFORM = QStringLiteral("1");
  QString RTITLE = QStringLiteral("수납관리");
  QString RTITLEOK = QStringLiteral("N");
  QString RNOLINE = QStringLiteral("N");

  // "SLPRT#H1" to "SLPRT#H3" for RFORM "1" to "3", else "SLPRT#H4".
  QString templateName() const;
  // RTITLE, a blank and title when RTITLEOK is "Y"; else "수납관리 " + title.
  QString titleOf(const QString& title) const;
  // A separator between rows: RNOLINE "N".
  bool separated() const { return RNOLINE == u"N"; }
};

CollectionReportSettings readCollectionReportSettings();

// The withdrawal-result report's keys, as text.
struct ResultReportSettings {
  QString BFORM = QStringLiteral("1");
  QString BTITLE = QStringLiteral("수납관리");
  QString BTITLEOK = QStringLiteral("N");
  QString BNOLINE = QStringLiteral("N");

  // "SLPRT#B1" for BFORM "1", else "SLPRT#B2".
  QString templateName() const;
  // BTITLE, a blank and suffix when BTITLEOK is "Y"; else
  // "접수 및 출금내역 " + suffix.
  QString titleOf(const QString& suffix) const;
  bool separated() const { return BNOLINE == u"N"; }
};

ResultReportSettings readResultReportSettings();
// Writes BFORM, BTITLEOK, BTITLE and BNOLINE as given.
void saveResultReportSettings(const ResultReportSettings& settings);

// --- Values as the reports print them ----------------------------------------

// A bill's state (BCMS21): "10" empty, "11" 완료, "12" 수금, "13" 접수,
// "15" 실패, "16" 중지, "18" 이월, "19" 전월, anything else 기타.
QString billStateWord(QStringView state);
// A withdrawal result's state (DPAY11, trimmed): "13" 접수, "15" 실패,
// "11" 완료, "16" 취소, anything else 기타.
QString resultStateWord(QStringView state);
// A member's last withdrawal (SLCMS24, trimmed): "10" three blanks, "13"
// 접수, "15" 실패, "11" 완료, anything else 기타.
QString memberWithdrawalWord(QStringView state);
// number right-aligned in width characters with blanks; a wider number
// keeps all its digits (1000 in 3 gives "1000").
QString rightAligned(qint64 number, int width);
// An account, birth or business number as printed and exported: trimmed,
// its first two characters shown as "**"; an empty number stays empty.
QString maskedHead(QStringView number);

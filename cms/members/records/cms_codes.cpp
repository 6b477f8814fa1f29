/*
 * Turns stored codes into display words by walking short fixed lists, each lookup with its own
 * answer for a code its list lacks: empty, the code itself or a catch-all word. The auto-transfer
 * states go through xCmsStatus instead, and the payer check is a plain membership test. Two of the
 * lists are also handed out by reference, so their order is what callers see.
 */
#include "cms/members/records/cms_codes.h"

#include "foundation/routines/format_routines.h"

namespace {

QString wordIn(const QList<CmsCode>& codes, const QString& code, const QString& otherwise) {
  // The first entry with exactly this code wins, and a found entry may carry an empty word; only a
  // code not in the list gets otherwise.
  for (const CmsCode& entry : codes)
    if (entry.code == code) return entry.word;
  return otherwise;
}

}  // namespace

const QList<CmsCode>& cmsMethods() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const QList<CmsCode> methods = {{QStringLiteral("1"), QStringLiteral("자동이체")},
                                         {QStringLiteral("2"), QStringLiteral("가상계좌")},
                                         {QStringLiteral("3"), QStringLiteral("신용카드")},
                                         {QStringLiteral("4"), QStringLiteral("현금기타")}};
  return methods;
}

QString cmsMethodWord(const QString& code) { return wordIn(cmsMethods(), code, QString()); }

QString cmsBankStateWord(const QString& code) { return xCmsStatus(code, 1); }

QString cmsVirtualStateWord(const QString& code) {
  static const QList<CmsCode> states = {{QStringLiteral("1"), QStringLiteral("승인완료")},
                                        {QStringLiteral("2"), QStringLiteral("해지회원")},
                                        {QStringLiteral("3"), QStringLiteral("미 등 록")}};
  return wordIn(states, code, code);
}

const QList<CmsCode>& cmsActiveStates() {
  // The order matters beyond display: memberStateOptions copies this list, and ActiveOption in
  // member_states.cpp indexes the copy by position.
  static const QList<CmsCode> states = {{QStringLiteral("1"), QStringLiteral("승인완료")},
                                        {QStringLiteral("2"), QStringLiteral("해지회원")},
                                        {QStringLiteral("3"), QStringLiteral("보류회원")}};
  return states;
}

QString cmsActiveStateWord(const QString& code) { return wordIn(cmsActiveStates(), code, QString()); }

QString cmsHistoryWord(const QString& code) {
  static const QList<CmsCode> words = {
      {QStringLiteral("11"), QStringLiteral("완료")}, {QStringLiteral("12"), QStringLiteral("수금")},
      {QStringLiteral("13"), QStringLiteral("접수")}, {QStringLiteral("15"), QStringLiteral("실패")},
      {QStringLiteral("16"), QStringLiteral("취소")}, {QStringLiteral("21"), QStringLiteral("완료")},
      {QStringLiteral("22"), QStringLiteral("해지")}, {QStringLiteral("23"), QStringLiteral("접수")},
      {QStringLiteral("25"), QStringLiteral("실패")}, {QStringLiteral("26"), QStringLiteral("취소")}};
  return wordIn(words, code, QStringLiteral("기타"));
}


QString cmsLatestResultWord(const QString& code) {
  // "10" is listed with an empty word on purpose of the lookup: left out, it would get the
  // catch-all word.
  static const QList<CmsCode> words = {{QStringLiteral("10"), QString()},
                                       {QStringLiteral("11"), QStringLiteral("완료")},
                                       {QStringLiteral("13"), QStringLiteral("접수")},
                                       {QStringLiteral("15"), QStringLiteral("실패")}};
  return wordIn(words, code, QStringLiteral("기타"));
}

bool cmsServiceKnowsPayer(const QString& code) {
  static const QStringList known{QStringLiteral("N2"), QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("U1"),
                                 QStringLiteral("U2"), QStringLiteral("D1"), QStringLiteral("D2")};
  // Trims, unlike the list lookups above: "11 " counts as "11" here but finds no word there.
  return known.contains(code.trimmed());
}

/*
 * Defines the four register tabs as data and loads their rows from the member table. A tab's
 * definition holds its headings, filters and search columns; registerRowCells produces the cells
 * in exactly the order of those headings, and the search addresses the cells by index, so the
 * three have to change together. Loading counts the members per state, picks the list filter and
 * then reads the rows. The remaining functions recognise a caption row, prepare and run the search
 * in the loaded rows, and build the filter on the end month.
 */
#include "cms/members/register/register_tabs.h"

#include "foundation/journal/document_marks.h"
#include "foundation/routines/mask_routines.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/records/member_amounts.h"
#include "foundation/routines/text_routines.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"

namespace {

// Each tab shows one value of SLCMS51: tabs 0 to 3 stand for "1" to "4".
QString methodIs(const char* method) { return QStringLiteral("( SLCMS51 = \"%1\" )").arg(QLatin1String(method)); }

QString both(const char* method, const QString& state) {
  return methodIs(method) + QStringLiteral(" .and. ") + state;
}

RegisterStateButton state(const char* word, const QString& filter) { return {QString::fromUtf8(word), filter}; }

QStringList commonHeadings() {
  return {QStringLiteral("순번"),   QStringLiteral("고객번호"),    QStringLiteral("고객명"),  QStringLiteral("고객정보"),
          QStringLiteral("약정"),   QStringLiteral(" 월납입액"),   QStringLiteral("오류내용")};
}

QStringList words(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* w : list) out << QString::fromUtf8(w);
  return out;
}

// The three-state tabs (card, cash and other): 전체회원, 보류회원, 해지회원, 승인완료.
QList<RegisterStateButton> activeStates(const char* method, const char* field) {
  const QString f = QString::fromLatin1(field);
  // Builds the condition on the tab's own state field: for the card tab, code "3" gives SLCMS51 =
  // "3" and SLCMS71 = "3", two unrelated values that happen to agree.
  auto is = [&](const char* code) { return both(method, QStringLiteral("( %1 = \"%2\" )").arg(f, QLatin1String(code))); };
  return {state("전체회원", both(method, QStringLiteral("( %1 > \"0\" )").arg(f))), state("보류회원", is("3")),
          state("해지회원", is("2")), state("승인완료", is("1"))};
}

// In every tab with state buttons the first entry is the one for all members, because
// loadRegisterTab puts the sum of the others there.
QList<RegisterTabDef> makeTabs() {
  const QString hintCash = QStringLiteral("고객명+고객정보+납부자번호+예금주성명+/관리번호를 입력하고 ENTER를 누르면 됩니다");
  const QString hintAccount = QStringLiteral("고객명+고객정보+계좌번호+예금주+/관리번호를 입력하고 ENTER를 누르면 됩니다");
  const QString hintCard = QStringLiteral("고객명+고객정보+카드회원명+/관리번호를 입력하고 ENTER를 누르면 됩니다");
  auto cash21 = [](const char* code) { return both("1", QStringLiteral("( SLCMS21 = \"%1\" )").arg(QLatin1String(code))); };
  auto cash21Any = [](const char* a, const char* b, const char* c) {
    return both("1", QStringLiteral("( ( SLCMS21 = \"%1\" ) .or. ( SLCMS21 = \"%2\" ) .or. ( SLCMS21 = \"%3\" ) )")
                         .arg(QLatin1String(a), QLatin1String(b), QLatin1String(c)));
  };
  QList<RegisterTabDef> tabs(4);
  RegisterTabDef& cash = tabs[0];
  cash.caption = QStringLiteral(" 1.자동이체CMS ");
  cash.headings = commonHeadings() + words({"회원상태", "출금은행명", "출금계좌번호", "예금주성명", "생년월일", "납부자번호",
                                            "담당자", "고객분류", "가상계좌은행", "가상계좌번호", "가상계좌예금주", "출금시작",
                                            "출금종료", "만기금액", "납부총액", "최종출금일", "개인고유번호"});
  cash.states = {state("전체회원", both("1", QStringLiteral("( SLCMS21 > \"0\" )"))),
                 state("보류회원", cash21("13")),
                 state("해지회원", cash21("12")),
                 state("미 승 인", cash21Any("N1", "U1", "D1")),
                 state("승 인 중", cash21Any("N2", "U2", "D2")),
                 state("승인완료", cash21("11"))};
  // An index into the states above: 5 is 승인완료, the last of the six. The tabs with four states use
  // 3 for the same word.
  cash.downAtDesign = 5;
  // Indexes into the cells of registerRowCells, where the seven common cells take 0 to 6 and the
  // tab's own begin at 7. Here 12 is the payer number and 10 the account holder. A cell inserted
  // before them shifts these numbers.
  cash.searchColumns = {2, 3, 12, 10, 1};
  cash.searchHint = hintCash;

  RegisterTabDef& virt = tabs[1];
  virt.caption = QStringLiteral(" 2.가상계좌 ");
  virt.headings = commonHeadings() + words({"회원상태", "가상계좌은행", "가상계좌번호", "가상계좌예금주", "수신자명",
                                            "수신자휴대폰", "출금시작", "출금종료", "담당자", "고객분류", "만기금액",
                                            "납부총액", "최종출금일", "개인고유번호"});
  // This tab has no state buttons, so this fixed filter is used and no counts are made.
  virt.listFilter = QStringLiteral("( ( SLCMS51 = \"2\" ) )");
  virt.searchColumns = {2, 3, 9, 10, 1};
  virt.searchHint = hintAccount;

  RegisterTabDef& card = tabs[2];
  card.caption = QStringLiteral(" 3.신용카드 ");
  card.headings = commonHeadings() + words({"회원상태", "신용카드", "카드번호", "유효기간", "생년월일", "전자동의", "수신자명",
                                            "수신자휴대폰", "출금시작", "출금종료", "담당자", "고객분류", "만기금액",
                                            "납부총액", "최종출금일", "개인고유번호"});
  card.states = activeStates("3", "SLCMS71");
  card.downAtDesign = 3;
  card.searchColumns = {2, 3, 8, 1};
  card.searchHint = hintCard;

  RegisterTabDef& four = tabs[3];
  four.caption = QStringLiteral(" 4.현금기타 ");
  four.headings = commonHeadings() + words({"회원상태", "기타사항", "수신자명", "수신자휴대폰", "출금시작", "출금종료", "담당자",
                                            "고객분류", "가상계좌은행", "가상계좌번호", "가상계좌예금주", "만기금액", "납부총액",
                                            "최종출금일", "개인고유번호"});
  four.states = activeStates("4", "SLCMS81");
  four.downAtDesign = 3;
  four.searchColumns = {2, 3, 16, 17, 1};
  four.searchHint = hintAccount;
  return tabs;
}

// Reads the table's current row at each call and keeps only a reference, so the table must outlive
// it and stay on the same row while the cells are being made.
class Cells {
 public:
  explicit Cells(const dbf::Table& members) : m_members(members) {}
  QString raw(const char* field) const { return m_members.text(QString::fromLatin1(field)); }
  QString trimmed(const char* field) const { return trimSpaceAndControls(raw(field)); }
  // The cast drops any fraction before the amount is formatted.
  QString amount(const char* field) const {
    return amountInMask(qint64(m_members.number(QString::fromLatin1(field))), QStringLiteral("9,999,999"));
  }
  // One blank and the first six characters (a birth date).
  QString birth(const char* field) const { return u' ' + raw(field).left(6); }
  // A virtual account's field, shown only while it is issued.
  QString issued(const char* field) const { return raw("SLCMS61") == u"1" ? trimmed(field) : QString(); }

 private:
  const dbf::Table& m_members;
};

}  // namespace

const RegisterTabDef& registerTab(int tab) {
  // Built once, at the first call, and kept until the program ends, so callers may hold the
  // returned reference. The tab must be 0 to 3.
  static const QList<RegisterTabDef> tabs = makeTabs();
  return tabs.at(tab);
}

QStringList registerRowCells(int tab, const dbf::Table& members, int number) {
  const Cells c(members);
  // The seven cells common to all tabs, in the order of commonHeadings. The customer number stays
  // untrimmed, which the padded search text of registerSearchText relies on.
  QStringList row{xPadLeft(QString::number(number), 4), c.raw("SLCMS01"), c.trimmed("SLCMS03"), c.trimmed("SLCMS04"),
                  u' ' + c.raw("SLCMS06"), c.amount("SLCMS07"),
                  trimSpaceAndControls(textWithoutMark(c.raw("SLCMS79")))};
  const QStringList tail{c.amount("SLCMS15"), c.amount("SLCMS16"), c.raw("SLCMS29"), c.raw("SLCMS91")};
  const QStringList period{c.raw("SLCMS31"), c.raw("SLCMS32")};
  const QStringList staff{c.trimmed("SLCMS14"), c.trimmed("SLCMS17")};
  const QStringList receiver{c.trimmed("SLCMS52"), c.trimmed("SLCMS53")};
  // Used by tabs 0 and 3, where a virtual account is additional. Tab 1 lists the same three fields
  // whatever SLCMS61 holds.
  const QStringList virtIssued{c.issued("SLCMS63"), c.issued("SLCMS64"), c.issued("SLCMS65")};
  switch (tab) {
    case 0:
      // The stars stand in place of the leading characters: two stars and a copy from position 3
      // here, four stars and a copy from position 5 for the card number. Neither masked cell is
      // among the search columns.
      row << cmsBankStateWord(c.raw("SLCMS21")) << c.trimmed("SLCMS42") << QStringLiteral("**") + trimRightSpaceAndControls(xCopyPad(c.raw("SLCMS43"), 3, 18))
          << c.trimmed("SLCMS44") << c.birth("SLCMS45") << c.raw("SLCMS02") << staff << virtIssued << period << tail;
      break;
    case 1:
      row << cmsVirtualStateWord(c.raw("SLCMS61")) << c.trimmed("SLCMS63") << c.trimmed("SLCMS64") << c.trimmed("SLCMS65")
          << receiver << period << staff << tail;
      break;
    case 2: {
      const QString stored = c.raw("SLCMS71");
      const QString word = cmsActiveStateWord(stored);
      // A code without a word is shown as stored, so the cell does not hide an unfamiliar state.
      row << (word.isEmpty() ? stored : word) << c.trimmed("SLCMS72") << QStringLiteral("****") + trimRightSpaceAndControls(xCopyPad(c.raw("SLCMS73"), 5, 16))
          << c.trimmed("SLCMS74") << c.birth("SLCMS75") << c.trimmed("SLCMS76") << receiver << period << staff << tail;
      break;
    }
    default:
      row << cmsActiveStateWord(c.raw("SLCMS81")) << c.trimmed("SLCMS12") << receiver << period << staff << virtIssued
          << tail;
      break;
  }
  return row;
}

// Leaves the table in SLCMS01 order without a filter, standing where the listing ended; a caller
// that needs a certain row has to move there again.
RegisterLoad loadRegisterTab(dbf::Table& members, int tab, int downState) {
  const RegisterTabDef& def = registerTab(tab);
  RegisterLoad load;
  QString listFilter = def.listFilter;
  if (!def.states.isEmpty()) {
    members.setOrder(0);
    load.counts.fill(0, def.states.size());
    // Starts at 1 because entry 0 is not counted by its own filter but summed from the others:
    // counts of 3, 2 and 10 make 15.
    for (int i = 1; i < def.states.size(); ++i) {
      members.setFilter(def.states[i].filter);
      load.counts[i] = int(members.visibleCount());
      load.counts[0] += load.counts[i];
    }
    // A button index outside the list, such as -1, falls back to the tab's default state.
    listFilter = def.states.value(downState, def.states[def.downAtDesign]).filter;
  }
  members.setOrder(members.orderOf(u"SLCMS01"));
  members.setFilter(listFilter);
  members.goTop();
  // The number of rows is capped, so a state's count can be larger than the list below it.
  while (!members.eof() && load.rows.size() < kRegisterTabRows) {
    load.rows.append(registerRowCells(tab, members, int(load.rows.size()) + 1));
    members.skip();
  }
  // A filter left on would hide members from whatever uses this table next.
  members.setFilter(QString());
  return load;
}

bool isRegisterExportCaptionRow(const QStringList& captions) {
  // Headings of all tabs are accepted, whichever tab is showing. They are trimmed for the
  // comparison because some, such as " 월납입액", carry a leading blank.
  const auto isHeading = [](const QString& caption) {
    for (int tab = 0; tab < kRegisterTabCount; ++tab)
      for (const QString& heading : registerTab(tab).headings)
        if (heading.trimmed() == caption) return true;
    return false;
  };
  // One unknown caption rejects the row at once and empty cells are skipped, but the customer
  // number must be present: 순번 with 고객번호 passes, 순번 with 고객명 does not.
  bool customerNumber = false;
  for (const QString& cell : captions) {
    const QString caption = cell.trimmed();
    if (caption.isEmpty()) continue;
    if (!isHeading(caption)) return false;
    customerNumber = customerNumber || caption == u"고객번호";
  }
  return customerNumber;
}

QString registerStateCaption(const QString& word, int count) {
  return word + QStringLiteral(" ( ") + QString::number(count) + QStringLiteral(" )");
}

// Text after a leading slash is taken as a customer number and filled on the left to 10
// characters, so "/123" becomes 123 behind seven fill characters. A slash anywhere else is
// ordinary text.
QString registerSearchText(const QString& typed) {
  const QString text = trimSpaceAndControls(typed);
  return text.startsWith(u'/') ? xPadLeft(text.mid(1), 10) : text;
}

// Returns the first row at or after start in which one of the tab's search columns contains the
// text, with case mattering. The search does not wrap round: after a hit in row 4 the caller
// continues with 5, and a start beyond the last row gives -1. A negative start begins at row 0.
int findRegisterRow(int tab, const QList<QStringList>& rows, const QString& text, int start) {
  if (text.isEmpty()) return -1;
  const QList<int>& columns = registerTab(tab).searchColumns;
  for (int r = qMax(0, start); r < rows.size(); ++r)
    for (int column : columns)
      if (rows[r].value(column).contains(text)) return r;
  return -1;
}

// Compares text, which follows the calendar only while both months are written year first and in
// the same length. The end month itself still counts as running.
bool registerRowEnded(const QString& endMonth, const QString& currentMonth) { return endMonth < currentMonth; }

// Only the word 승인완료 narrows the filter to approved members; any other text takes every state
// above "0". Both months belong to the range, so equal months select that single month. They are
// quoted through quoteLiteral because they come from the caller, unlike the fixed codes.
QString registerEndMonthFilter(const QString& stateText, const QString& fromMonth, const QString& toMonth) {
  const QString state = stateText == u"승인완료" ? QStringLiteral("( SLCMS21 = \"11\" )") : QStringLiteral("( SLCMS21 > \"0\" )");
  return state + QStringLiteral(" .and. ( SLCMS32 >= ") + dbf::quoteLiteral(fromMonth) + QStringLiteral(" ) .and. ( SLCMS32 <= ") +
         dbf::quoteLiteral(toMonth) + QStringLiteral(" )");
}

/*
 * Describes three money books and the three lists that name their rows as constant data: columns,
 * panel fields, captions, keys and table openers. Small helpers build the columns and fields, and
 * amount fields take their limit from the organiser's table layouts. Each description is a
 * function-local static, built on first call and shared afterwards, and each book points to its
 * list. Two last helpers turn a picked key into a row filter: paddedKey() brings it to the list's
 * width, then moneyBookFilter() quotes it.
 */
#include "organiser/money_books/money_book_kinds.h"

#include "platform/dbf/expression.h"
#include "platform/text/cp949.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "organiser/organiser_tables.h"

namespace {

using Kind = MoneyPanelField::Kind;
constexpr Qt::Alignment kMoneyBookKindsLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kMoneyBookKindsRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr quint32 kLightBlue = 0xFAEDDA;

// Left without a background, the column carries an empty optional, not a colour value of its own.
// The empty braces before it leave out the formatter, so there is no conversion like the one
// amount columns have.
dbf::GridColumn text(const char* field, const char* title, std::optional<quint32> background = {}) {
  return {QLatin1String(field), QString::fromUtf8(title), kMoneyBookKindsLeft, {}, background};
}

// The pattern is turned into a QString once and captured by value, so the formatter stays usable
// for as long as the column is kept, whatever becomes of the pointer passed in.
dbf::GridColumn moneyBookKindsAmount(const char* field, const char* title, const char* pattern,
                       std::optional<quint32> background = {}) {
  const QString format = QLatin1String(pattern);
  return {QLatin1String(field), QString::fromUtf8(title), kMoneyBookKindsRight,
          [format](const QString& value) {
            const QString trimmed = value.trimmed();
            return trimmed.isEmpty() ? QString() : formatFloat(trimmed.toDouble(), format).trimmed();
          },
          background};
}

// Covers what all kinds of field share. The lookup list, limit and trimming keep their defaults
// here and are set afterwards by the wrappers or by the caller, so an Amount made directly with
// this function would have limit 0.
MoneyPanelField field(const char* name, const char* caption, Kind kind, int width = 0, const char* mask = "") {
  return {QLatin1String(name), QString::fromUtf8(caption), kind, width, QLatin1String(mask)};
}

// The table name must equal a layout's name exactly, extension included: "SLL.DBF" is looked up,
// not "SLL". A table that is not found gives 0, the same result as a field without a limit, so a
// misspelt name raises no error.
qint64 limitInLayout(const QString& table, const QString& field) {
  for (const TableLayout& layout : organiserTableLayouts())
    if (layout.name == table) return amountFieldLimit(layout, field, 0, false);
  return 0;
}

// An amount field of table, its limit that of its field (no amount below
// 0), its box showing mask.
MoneyPanelField amountField(const char* table, const char* name, const char* caption, const char* mask) {
  // Width stays 0 because it counts bytes for Text and ListKey only; an amount is bounded by its
  // limit and mask. The limit comes from the layout, so a wider mask alone does not allow larger
  // amounts.
  MoneyPanelField f = field(name, caption, Kind::Amount, 0, mask);
  f.limit = limitInLayout(QLatin1String(table), f.field);
  return f;
}

// Takes and returns the field by value so that it can wrap a field(...) call inside an initializer
// list. Only the wrapped fields get the flag; dates and amounts in these tables are left without
// it.
MoneyPanelField trimmed(MoneyPanelField f) {
  f.trimmedOnLoad = true;
  return f;
}

// Eight digits in groups of four, two and two with two dots, ten characters in all, as in
// 2024.05.31.
const char* kDate = "9999.99.99";
// Every amount field of the three books holds ten digits, and so do its boxes.
const char* kMoney = "9,999,999,999";

}  // namespace

// Callers may keep the returned reference or its address, as bankBook() does in its list member,
// because the object lives until the program ends. The key width of 20 matches the width of both
// the SLG01 panel field and the book's SLB03 field; changing one means changing all three.
const MoneyList& bankAccountList() {
  static const MoneyList list{
      .fileName = QStringLiteral("SLG.DBF"),
      .open = xOpenSLG,
      .keyField = QStringLiteral("SLG01"),
      .keyWidth = 20,
      .editorClass = QStringLiteral("TFormBankData"),
      .editorCaption = QStringLiteral(" 은행자료"),
      .editorKey = QStringLiteral("BankData"),
      .editorColumns = {text("SLG01", "은  행  명"), text("SLG02", "통장명"), text("SLG03", "계좌번호"),
                        text("SLG04", "개설점"), text("SLG05", "개설일자"), text("SLG06", "전화번호"),
                        text("SLG07", "기타사항")},
      .fields = {trimmed(field("SLG01", "은  행  명", Kind::Text, 20)), trimmed(field("SLG02", "통장명", Kind::Text, 20)),
                 trimmed(field("SLG03", "계좌번호", Kind::Text, 20)), trimmed(field("SLG04", "개설점", Kind::Text, 20)),
                 field("SLG05", "*개설일자", Kind::Date, 0, kDate), field("SLG06", "전화번호", Kind::Text, 20),
                 trimmed(field("SLG07", "기타사항", Kind::Text, 20))},
      .saveCaption = QStringLiteral("자료저장[F12]"),
      .cancelCaption = QStringLiteral("저장취소[Esc]"),
      .pickerCaption = QStringLiteral(" 은행찾기"),
      .pickerKey = QStringLiteral("BankSeek"),
      .pickerColumns = {text("SLG01", "은  행  명", 0xFFFF00), text("SLG02", "통장명"),
                        text("SLG03", "계좌번호", kLightBlue), text("SLG04", "개설점"), text("SLG05", "개설일자"),
                        text("SLG06", "전화번호"), text("SLG07", "기타사항")}};
  return list;
}

// The two amounts differ in size: the mask of SLL05 has ten digits and that of SLL06 eight, and
// the grid patterns have the same digit counts. The table name given to amountField() has to agree
// with fileName, since the limits are looked up by that text and not through the opener.
const MoneyList& loanList() {
  static const MoneyList list{
      .fileName = QStringLiteral("SLL.DBF"),
      .open = xOpenSLL,
      .keyField = QStringLiteral("SLL01"),
      .keyWidth = 12,
      .editorClass = QStringLiteral("TFormLentData"),
      .editorCaption = QStringLiteral(" 대출자료"),
      .editorKey = QStringLiteral("LentData"),
      .editorColumns = {text("SLL01", "대출구분"), text("SLL02", "대출일자"), text("SLL03", "만기일자"),
                        text("SLL04", "이율"), moneyBookKindsAmount("SLL05", "대출액", "#,###,###,##0"),
                        moneyBookKindsAmount("SLL06", "월이자액", "##,###,##0")},
      .fields = {field("SLL01", " 대출구분", Kind::Text, 12), field("SLL02", "*대출일자", Kind::Date, 0, kDate),
                 field("SLL03", "*만기일자", Kind::Date, 0, kDate), field("SLL04", " 대출이율", Kind::Text, 4),
                 amountField("SLL.DBF", "SLL05", " 대 출 액", "9,999,999,999"),
                 amountField("SLL.DBF", "SLL06", " 월이자액", "99,999,999")},
      .saveCaption = QStringLiteral("저장[F12]"),
      .cancelCaption = QStringLiteral("취소[Esc]"),
      .pickerCaption = QStringLiteral(" 대출찾기"),
      .pickerKey = QStringLiteral("LentSeek"),
      .pickerColumns = {text("SLL01", "적요", 0xFFFF00), text("SLL02", "대출일자"),
                        text("SLL03", "만기일자", kLightBlue), text("SLL04", "이율"),
                        moneyBookKindsAmount("SLL05", "대출액", "#,###,###,##0"), moneyBookKindsAmount("SLL06", "월이자액", "##,###,##0")}};
  return list;
}

// Grid and panel orders are independent: SLD04 is the last column of the editor's grid but the
// fourth field of its panel, and so fourth in tab order. The picker shows just the first three of
// the seven fields.
const MoneyList& cardList() {
  static const MoneyList list{
      .fileName = QStringLiteral("SLD.DBF"),
      .open = xOpenSLD,
      .keyField = QStringLiteral("SLD01"),
      .keyWidth = 14,
      .editorClass = QStringLiteral("TFormCardData"),
      .editorCaption = QStringLiteral(" 카드자료"),
      .editorKey = QStringLiteral("CardData"),
      .editorColumns = {text("SLD01", "카드명"), text("SLD02", "카드번호"), text("SLD03", "개설점"),
                        text("SLD05", "전화번호"), text("SLD06", "개설일자"), text("SLD07", "유효일자"),
                        text("SLD04", "수수료")},
      .fields = {trimmed(field("SLD01", "카 드 명", Kind::Text, 14)), trimmed(field("SLD02", " 카드번호", Kind::Text, 20)),
                 trimmed(field("SLD03", "개 설 점", Kind::Text, 20)), field("SLD04", " 수 수 료", Kind::Text, 20),
                 field("SLD05", "전화번호", Kind::Text, 20), field("SLD06", "*개설일자", Kind::Date, 0, kDate),
                 field("SLD07", "*유효일자", Kind::Date, 0, kDate)},
      .saveCaption = QStringLiteral("자료저장[F12]"),
      .cancelCaption = QStringLiteral("저장취소[Esc]"),
      .pickerCaption = QStringLiteral(" 카드찾기"),
      .pickerKey = QStringLiteral("CardSeek"),
      .pickerColumns = {text("SLD01", "카드명", 0xFFFF00), text("SLD02", "카드번호"), text("SLD03", "개설점", kLightBlue)}};
  return list;
}

// Uses the same lookup as the panel fields, so a check made through this function and the limit
// stored in an amount field come from one layout and agree.
qint64 moneyBookFieldLimit(const MoneyBook& book, const QString& field) { return limitInLayout(book.tableName, field); }

// SLB13, the balance, has a column but no panel field, so it is displayed and not typed in.
// Withdrawals (SLB12) come before deposits (SLB11) in both grid and panel, the reverse of the
// field numbers; code that reads amounts should go by field name and not by position.
const MoneyBook& bankBook() {
  static const MoneyBook book{
      .tableName = QStringLiteral("SLBANK.DBF"),
      .className = QStringLiteral("TFormBankMain"),
      .caption = QStringLiteral(" 예금관리"),
      .formKey = QStringLiteral("BankMain"),
      .open = xOpenSLBANK,
      .columns = {text("SLB01", "적요일자"), text("SLB02", "적요"), text("SLB03", "거래은행"),
                  moneyBookKindsAmount("SLB12", "출금액", "###,###,###"), moneyBookKindsAmount("SLB11", "입금액", "###,###,###"),
                  moneyBookKindsAmount("SLB13", "잔액", "###,###,###", kLightBlue), text("SLB04", "비 고"), text("SLB05", "기타사항")},
      .fields = {field("SLB01", "*적요일자", Kind::Date, 0, kDate),
                 [] {
                   // The lambda is called on the spot because field() has no parameter for a
                   // lookup list and an initializer list has room only for an expression. This is
                   // the one field in the three books that has such a list.
                   MoneyPanelField item = field("SLB02", "*적    요", Kind::Text, 12);
                   item.lookupList = QStringLiteral("SLB022");
                   return item;
                 }(),
                 amountField("SLBANK.DBF", "SLB12", "출 금 액", kMoney), amountField("SLBANK.DBF", "SLB11", " 입 금 액", kMoney),
                 trimmed(field("SLB03", "*거래은행", Kind::ListKey, 20)), trimmed(field("SLB04", "비    고", Kind::Text, 26)),
                 trimmed(field("SLB05", "기타사항", Kind::Text, 26))},
      .remembersOrder = true,
      .list = &bankAccountList(),
      .listButton = QStringLiteral("은행자료"),
      .filterButton = QStringLiteral("특정은행[F10]"),
      .filterKey = Qt::Key_F10,
      .allButton = QStringLiteral("전체은행[F11]"),
      .allKey = Qt::Key_F11,
      .deleteSecondField = QStringLiteral("SLB02"),
      .findFields = {QStringLiteral("SLB01"), QStringLiteral("SLB02"), QStringLiteral("SLB03")},
      .resultFields = {QStringLiteral("SLB01"), QStringLiteral("SLB02"), QStringLiteral("SLB03")},
      .findHelp = QStringLiteral("적요일자,적요,거래은행중 한가지로 검색할 수 있습니다."),
      .findHelp2 = QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다."),
      .findKey = QStringLiteral("BankFound"),
      .sortItems = {QStringLiteral("1.적요일자순"), QStringLiteral("2.적요순"), QStringLiteral("3.거래은행순")},
      .sortKey = QStringLiteral("BankSort")};
  return book;
}

// This is the only book with remembersOrder off. Its month field uses Kind::Month with a six-digit
// mask, for values such as 2024.05, while the entry date beside it keeps the full eight digits.
const MoneyBook& loanBook() {
  static const MoneyBook book{
      .tableName = QStringLiteral("SLLENT.DBF"),
      .className = QStringLiteral("TFormLentMain"),
      .caption = QStringLiteral(" 대출관리"),
      .formKey = QStringLiteral("LentMain"),
      .open = xOpenSLLENT,
      .columns = {text("SLB01", "적요일자"), text("SLB02", "해당년월"), text("SLB03", "거래은행", kLightBlue),
                  moneyBookKindsAmount("SLB11", "상환액", "###,###,##0"), moneyBookKindsAmount("SLB12", "미상환액", "###,###,##0"),
                  text("SLB01", "적요일자")},
      .fields = {field("SLB01", "*적요일자", Kind::Date, 0, kDate), field("SLB02", " 해당년월", Kind::Month, 0, "9999.99"),
                 amountField("SLLENT.DBF", "SLB11", " 상환금액", kMoney), amountField("SLLENT.DBF", "SLB12", " 미상환액", kMoney),
                 field("SLB03", "*대출은행", Kind::ListKey, 20)},
      .remembersOrder = false,
      .list = &loanList(),
      .listButton = QStringLiteral("은행자료"),
      .filterButton = QStringLiteral("특정은행[F10]"),
      .filterKey = Qt::Key_F10,
      .allButton = QStringLiteral("전체은행[F11]"),
      .allKey = Qt::Key_F11,
      .deleteSecondField = QStringLiteral("SLB02"),
      .findFields = {QStringLiteral("SLB01"), QStringLiteral("SLB03")},
      .resultFields = {QStringLiteral("SLB01"), QStringLiteral("SLB03")},
      .findHelp = QStringLiteral("적요일자,거래은행중 한가지로 검색할 수 있습니다"),
      .findHelp2 = QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"),
      .findKey = QStringLiteral("LentFound"),
      .sortItems = {QStringLiteral("적요일자순"), QStringLiteral("거래은행순")},
      .sortKey = QStringLiteral("LentSort")};
  return book;
}

// The shortcut keys are shifted against the other two books: F11 sets the filter here but drops it
// there, and F12 drops it here. A screen shared by the books must therefore take both keys from
// the description. SLB14, the total, is an amount field of its own in the panel; nothing in this
// description derives it from the other three amounts. The SLB03 width of 14 equals the key width
// of cardList().
const MoneyBook& cardBook() {
  static const MoneyBook book{
      .tableName = QStringLiteral("SLCARD.DBF"),
      .className = QStringLiteral("TFormCardMain"),
      .caption = QStringLiteral(" 카드관리"),
      .formKey = QStringLiteral("CardMain"),
      .open = xOpenSLCARD,
      .columns = {text("SLB01", "적요일자"), text("SLB02", "해당년월"), text("SLB03", "거래카드"),
                  moneyBookKindsAmount("SLB11", "일시불", "##,###,##0"), moneyBookKindsAmount("SLB12", "할부금", "##,###,##0"),
                  moneyBookKindsAmount("SLB13", "서비스", "##,###,##0"), moneyBookKindsAmount("SLB14", "납입총액", "##,###,##0", kLightBlue),
                  text("SLB04", "비   고"), text("SLB05", "기타사항")},
      .fields = {field("SLB01", "*적요일자", Kind::Date, 0, kDate), field("SLB02", " 해당년월", Kind::Month, 0, "9999.99"),
                 amountField("SLCARD.DBF", "SLB11", " 일 시 불", kMoney), amountField("SLCARD.DBF", "SLB12", " 할부금액", kMoney),
                 amountField("SLCARD.DBF", "SLB13", " 서 비 스", kMoney), amountField("SLCARD.DBF", "SLB14", " 납입총액", kMoney),
                 trimmed(field("SLB03", "*거래카드", Kind::ListKey, 14)), trimmed(field("SLB04", " 비    고", Kind::Text, 26)),
                 trimmed(field("SLB05", " 기타사항", Kind::Text, 26))},
      .remembersOrder = true,
      .list = &cardList(),
      .listButton = QStringLiteral("카드자료"),
      .filterButton = QStringLiteral("특정 카드 자료만[F11]"),
      .filterKey = Qt::Key_F11,
      .allButton = QStringLiteral("전체 카드 자료를[F12]"),
      .allKey = Qt::Key_F12,
      .deleteSecondField = QStringLiteral("SLB02"),
      .findFields = {QStringLiteral("SLB01"), QStringLiteral("SLB03")},
      .resultFields = {QStringLiteral("SLB01"), QStringLiteral("SLB03")},
      .findHelp = QStringLiteral("적요일자,거래카드중 한가지로 검색할 수 있습니다"),
      .findHelp2 = QStringLiteral("찾을 자료를 입력하고 [Enter]를 누르면 검색 시작합니다"),
      .findKey = QStringLiteral("CardFound"),
      .sortItems = {QStringLiteral("1.적요일자순"), QStringLiteral("2.거래카드순")},
      .sortKey = QStringLiteral("CardSort")};
  return book;
}

// The comparison matches beginnings, so the key should come through paddedKey() first. An unpadded
// "AB" would also keep rows of "ABC"; padded to the full field width, the trailing blanks take
// part in the comparison and only "AB" remains.
QString moneyBookFilter(const QString& key) { return QStringLiteral("SLB03 = ") + dbf::quoteLiteral(key); }

// Width is measured in CP949 bytes, where a Hangul syllable takes two. "은행" is 4 bytes, so width
// 20 adds 16 blanks; counting characters would add 18 and give 22 bytes. Cutting comes first so
// that the number of blanks cannot fall below 0, and a key that already fills the width gets none.
QString paddedKey(const QString& key, int width) {
  const QString cut = cp949::cutToWidth(key, width);
  return cut + QString(width - xByteLen(cut), u' ');
}

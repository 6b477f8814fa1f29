// Every registered import, run as its screen runs it (sheet_import.h), over
// a data folder whose books already hold rows: its own export comes back
// unchanged in every mode, a sheet brought twice changes the books once, a
// sheet of awkward rows stores or names each of them, and mode "init" with
// one row it must refuse empties nothing.
#include "shell/imports/every_import.h"

#include "cms/billing/results/result_import.h"
#include "foundation/excel/caption_columns.h"
#include "foundation/excel/import_door.h"
#include "foundation/excel/import_rows.h"
#include "foundation/excel/loaded_sheet.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/lookup_lists/lookup_list_layout.h"
#include "foundation/lookup_lists/lookup_list_rows.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_layouts.h"
#include "organiser/front/front_entries.h"
#include "organiser/organiser_tables.h"
#include "companies/ledger/company_table_layouts.h"
#include "companies/register/company_import.h"
#include "companies/releases/release_records.h"
#include "office/agency/shell_table_layouts.h"
#include "office/lookup_tables/lookup_tables.h"
#include "placement/imports/ledger_import.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/records/ledger.h"
#include "placement/records/search_keys.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"
#include "platform/text/cp949.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/support/another_program_sheet.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/run_program.h"
#include "tests/support/program_start.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// What the test knows of one import: the book of its tables it goes to (a
// month, a lookup list), the caption row of a sheet from elsewhere, two rows
// the seeded books take, the columns of a text, a date and an amount (-1:
// none), and the seed.
struct Sample {
  QString month;
  QStringList captions;
  QStringList good, other;
  int text = -1, date = -1, amount = -1;
  // Rows are transactions (an equal row is another one), not records that
  // an equal row finds again.
  bool entries = true;
  // Writes straight into the seeded books what no sheet of elsewhere brings
  // but the screens store, for the import's own export to bring back.
  std::function<void(const QString& dataFolder)> storeOdd = {};
  // The sheet replaces what the import holds whole, by position: a row it
  // cannot store refuses the sheet, and the same sheet again on purpose
  // leaves what it left once.
  bool wholeSheet = false;
  // The column of a figure the book computes from its rows (a balance), -1
  // none.
  int computed = -1;
  // Rows are payments a bank made: a sheet downloaded again brings them
  // again, and the books know them by their own key.
  bool payments = false;
  // How the amount column is read at the import door, and the columns of
  // a day of the month (of month) and of an account number (-1 none).
  DoorKind amountKind = DoorKind::Amount;
  int day = -1, digits = -1;
  // The text column is one the import stores (not a note it passes over).
  bool textStored = true;
  // Fields of its table the import computes or reads as a choice, which a
  // whole record holds as the import makes them (fillEveryField leaves
  // them), and what it fills some of them with.
  QStringList derived = {};
  std::map<QString, QString> fill = {};
  // Its own export is read by its captions whatever columns the user added
  // to it, and refused whole without its first column, the key every row
  // is found by. A lookup table's first row is its caption row only when
  // every caption is the table's: "순번 | 국적" is a sheet of its own.
  bool readByCaptions = true;
  // Its table's date and time fields (a day of the month's too), which its
  // own export writes as the table holds them.
  QStringList moments = {};
  // Its table's fields of record numbers, digits only, and those its import
  // aligns as it writes them.
  QStringList codes = {};
  // Its import writes texts trimmed: a leading blank does not come back.
  bool trimsTexts = false;
};

const QString kResultMonth = u"2014.03"_s;

// A cell of column i of a ledger's import for the record of code that the
// treatment keeps as it is, fitting the field.
QString ledgerCell(const QList<dbf::FieldDef>& fields, const ImportColumn& column, qsizetype i, const QString& code,
                   const QString& codeField) {
  if (column.field == codeField) return code;
  int width = 0;
  for (const dbf::FieldDef& field : fields)
    if (field.name == column.field) width = field.width;
  switch (column.treatment) {
    case ImportTreatment::Code: return QString::number(100 + i);
    case ImportTreatment::Date: return u"2026.%1.%2"_s.arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
    case ImportTreatment::Time: return u"%1:%2"_s.arg(8 + i % 12, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0'));
    case ImportTreatment::Phone: return u"010-%1-5678"_s.arg(1000 + i);
    case ImportTreatment::Age: return QString::number(10 + i % 90);
    case ImportTreatment::AsIs:
      if (width < 4) return QString::number(i % 10).left(width);
      return (u"값"_s + QString::number(i) + code).left(width - 2);
    case ImportTreatment::RightAligned: return QString::number(i % 10).rightJustified(width);
    case ImportTreatment::Ignored: return {};
  }
  return {};
}

// The value of the odd record for field i of a kind: texts with leading
// blanks, line breaks, "=" or "@" first, leading zeros;
// dates, phone numbers and numbers empty or as their edits' empty masks; a
// phone number as typed with a blank in it.
QString oddValue(ImportTreatment treatment, int width, qsizetype i) {
  // A sheet cell breaks its lines with LF alone, so a CR stored in a field
  // cannot travel through it.
  static const QStringList texts = {u"  앞공백"_s, u"=합계"_s, u"@이름"_s, u" =앞"_s,
                                    u"줄\n바꿈\n"_s, u"0012"_s, u""_s};
  switch (treatment) {
    case ImportTreatment::AsIs: return width < 8 ? QString::number(i % 2) : texts[i % texts.size()];
    case ImportTreatment::Date: return i % 2 ? u"    .  .  "_s : QString();
    case ImportTreatment::Time: return i % 2 ? u"  :  "_s : QString();
    case ImportTreatment::Phone: return QStringList{QString(), u"   -    -    "_s, u"010 -5555-6666"_s}[i % 3];
    default: return {};
  }
}

// Appends the record of code 103 to the ledger's table as the screens may
// store it (oddValue for every field the export brings back), with its
// search keys.
// The search keys a ledger's record screen writes, from the record as
// stored.
void writeScreenKeys(dbf::Table& table, const Ledger& ledger) {
  RecordFields fields;
  for (const dbf::FieldDef& field : table.fields()) fields.insert(field.name, table.text(field.name));
  const SearchKeys keys = ledger.searchKeys(fields);
  table.setText(u"SLM55", keys.slm55);
  if (keys.slm57) table.setText(u"SLM57", *keys.slm57);
  table.setText(u"SLM66", keys.slm66);
}

// With screen, the keys are written as that ledger's record screen writes
// them, so its own export must bring back the screen's keys.
void storeOddRecord(const QString& dataFolder, const LedgerImport& import, const QString& file,
                    const Ledger* screen) {
  dbf::Table table;
  table.setFolder(dataFolder);
  table.setTableName(file);
  table.open();
  table.append();
  table.setText(import.codeField, xPadLeft(u"103"_s, 10));
  // The fields of a kind take its values in turn: a seeker's birth date,
  // the second date, is the empty mask.
  std::map<ImportTreatment, qsizetype> taken;
  for (const QList<ImportColumn>* columns : {&import.columns, &import.exportOnlyColumns})
    for (const ImportColumn& column : *columns) {
      const int index = table.fieldIndex(column.field);
      if (column.field != import.codeField && index >= 0)
        table.setText(column.field, oddValue(column.treatment, table.fields()[index].width, taken[column.treatment]++));
    }
  if (screen)
    writeScreenKeys(table, *screen);
  else
    import.writeKeys(table);
  table.commit();
}

// The sample of a ledger's import: rows in its own column order under
// captions of no export, a text, a date and a number column of its own;
// with odd, an odd record its own export must bring back too.
std::pair<QString, Sample> ledgerSample(const QString& name, const LedgerImport& import, const QString& table,
                                        bool odd = false, const Ledger* screen = nullptr) {
  const QList<dbf::FieldDef> fields = findTableLayout(table)->fields;
  Sample sample;
  sample.entries = false;
  for (qsizetype i = 0; i < import.columns.size(); ++i) {
    const ImportColumn& column = import.columns[i];
    sample.captions.append(u"칸"_s + QString::number(i + 1));
    sample.good.append(ledgerCell(fields, column, i, u"101"_s, import.codeField));
    sample.other.append(ledgerCell(fields, column, i, u"102"_s, import.codeField));
    // A text column wide enough for the awkward texts the tests put there.
    const auto width = [&fields](const QString& name) {
      for (const dbf::FieldDef& field : fields)
        if (field.name == name) return field.width;
      return 0;
    };
    if (sample.text < 0 && column.treatment == ImportTreatment::AsIs && width(column.field) >= 20) sample.text = int(i);
    if (sample.date < 0 && column.treatment == ImportTreatment::Date) sample.date = int(i);
  }
  for (const QList<ImportColumn>* columns : {&import.columns, &import.exportOnlyColumns})
    for (const ImportColumn& column : *columns)
      if (column.treatment == ImportTreatment::Code || column.treatment == ImportTreatment::RightAligned)
        sample.codes.append(column.field);
  if (odd)
    sample.storeOdd = [&import, table, screen](const QString& dataFolder) {
      storeOddRecord(dataFolder, import, table, screen);
    };
  return {name, sample};
}

// An entry of the consultation log as its screen saves it for a caller:
// the number as the caller gave it, the default mobile "01" (as the screen
// stored it once), no handling date, an indented subject, a memo beginning
// with blank lines and an indented line.
void storeScreenEntry(const QString& dataFolder) {
  dbf::Table log;
  log.setFolder(dataFolder);
  log.setTableName(u"SLFRONT.DBF"_s);
  log.open();
  FrontEntry entry = newFrontEntry({u"02-123-4567"_s, u"최고객"_s, QString()}, u"김상담"_s,
                                   QDateTime(QDate(2024, 3, 7), QTime(11, 15)));
  entry.doneDate = u"    .  .  "_s;
  entry.doneTime = u"  :  "_s;
  entry.subject = u"  들여쓴 제목"_s;
  entry.memo = u"\r\n\r\n  들여쓴줄\r\n둘째 줄"_s;
  log.append();
  writeFrontEntry(log, entry);
  // An import marks no row as saved on the log; mode "init" stores the
  // entry anew.
  log.setText(u"SLFRONT99", QString());
  log.commit();
}

// A release as the release screen may store it: no date, a model
// beginning with "=", specs with leading zeros, no dealer.
void storeOddRelease(const QString& dataFolder) {
  dbf::Table releases;
  releases.setFolder(dataFolder);
  releases.setTableName(u"SLMODEL.DBF"_s);
  releases.open();
  releases.append();
  writeRelease(releases, {.serialFrom = u"SN-300"_s, .model = u"=합계"_s, .productSpecs = u"0012"_s});
}

// The samples of the lookup tables' imports: the editors' caption row, two
// values of their own, the value the text.
void addLookupSamples(std::map<QString, Sample>& samples) {
  for (const LookupTableMember& member : lookupTableMembers()) {
    Sample sample;
    sample.captions = {kLookupOrderCaption, kLookupValueCaption};
    sample.good = {u"001"_s, u"가값"_s};
    sample.other = {u"002"_s, u"나값"_s};
    sample.text = 1;
    sample.entries = false;
    sample.readByCaptions = false;
    samples[member.editorKey()] = sample;
  }
}

// The sample of the lookup-list import: the two-column list, the caption
// row of its own export, two entries with their kinds.
void addLookupListSample(std::map<QString, Sample>& samples) {
  const LookupList list = lookupListOf(u"SLB021"_s);
  Sample sample;
  sample.month = list.code;
  sample.captions = list.fields();
  sample.good = {u"가값"_s, u"수입"_s};
  sample.other = {u"나값"_s, u"지출"_s};
  sample.text = 0;
  sample.entries = false;
  sample.wholeSheet = true;
  samples[kLookupListImportName] = sample;
}

std::map<QString, Sample> samples() {
  const QStringList bankCaptions = {u"적요일"_s, u"적요"_s, u"거래은행"_s, u"출금액"_s, u"입금액"_s,
                                    u"잔액"_s,   u"비고"_s, u"기타사항"_s, u"참고사항"_s};
  const QStringList frontCaptions = {u"상담일자"_s, u"상담시간"_s, u"상 담 자"_s, u"고객번호"_s, u"고객정보"_s,
                                     u"전화번호"_s, u"휴 대 폰"_s, u"상담제목"_s, u"기타사항1"_s, u"기타사항2"_s,
                                     u"기타사항3"_s, u"기타사항4"_s, u"기타사항5"_s, u"처리일자"_s, u"처리시간"_s,
                                     u"처 리 자"_s, u"구분"_s, u"상담내용"_s};
  const QStringList memberCaptions = {u"관리번호"_s, u"고객명"_s,   u"계약일자"_s, u"월납입액"_s, u"약정일"_s,  u"미수금"_s,
                                      u"시작년월"_s, u"종료년월"_s, u"출금은행"_s, u"계좌번호"_s, u"예금주"_s,  u"주민번호"_s,
                                      u"승인일"_s,   u"납부자번호"_s, u"작업구분"_s, u"만기금액"_s, u"개월"_s};
  std::map<QString, Sample> known = {
      ledgerSample(u"구직자"_s, seekerImport(), u"ILM.DBF"_s, true, &jobSeekerLedger()),
      ledgerSample(u"구인처"_s, offerImport(), u"ILY.DBF"_s, true, &jobOfferLedger()),
      ledgerSample(u"취업자"_s, placementImport(), u"ILS.DBF"_s, true),
      ledgerSample(u"거래처"_s, companyImport(), u"SLC.DBF"_s, true),
      {u"출고현황"_s,
       {{},
        {u"일련번호(부터)"_s, u"일련번호(까지)"_s, u"출고일자"_s, u"모델명"_s, u"제품사양"_s, u"수입원"_s, u"맵시리얼"_s,
         u"판매처코드"_s, u"판매처명"_s},
        {u"SN-001"_s, u"SN-099"_s, u"2024.03.04"_s, u"모델가"_s, u"사양"_s, u"수입사"_s, u"MAP1"_s, u"123"_s, u"판매처"_s},
        {u"SN-100"_s, u"SN-199"_s, u"2024.03.05"_s, u"모델나"_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        3, 2, -1, false, storeOddRelease}},
      {u"CMS회원1"_s,
       {{}, memberCaptions,
        {u"7"_s, u"홍길동"_s, u"20240105"_s, u"30000"_s, u"25"_s, u"0"_s, u"201403"_s, u""_s, u"국민"_s, u"123456"_s,
         u"홍길동"_s, u"800101"_s, u"2024.01.10"_s, u"0"_s, u""_s, u"0"_s, u"12"_s},
        {u"8"_s, u"김영희"_s, u"20240201"_s, u"20000"_s, u"05"_s, u"0"_s, u"202403"_s, u""_s, u"농협"_s, u"999"_s,
         u"김영희"_s, u"750505"_s, u""_s, u"12345"_s, u""_s, u"0"_s, u""_s},
        1, 2, 3, false}},
      {u"과거출금"_s,
       {{}, {u"고객번호"_s, u"납부자번호"_s, u"출금일"_s, u"상태"_s, u"출금액"_s, u"비고"_s, u"청구월"_s, u""_s, u"기타"_s},
        {u"1"_s, u"12345678"_s, u"2024.03.04"_s, u"11"_s, u"30000"_s, u"메모"_s, u"2024.03"_s, u""_s, u"비고"_s},
        {u"2"_s, u"123456"_s, u"2024.03.05"_s, u"11"_s, u"20000"_s, u""_s, u"2024.03"_s}, 5, 2, 4}},
      {u"계약자료"_s,
       {{}, {u"고객번호"_s, u"계약일"_s, u"시작월"_s, u"종료월"_s, u""_s, u"약정일"_s, u"비고"_s},
        {u"1"_s, u"2024.01.05"_s, u"2024.01"_s, u"2024.12"_s, u""_s, u"05"_s, u"가"_s},
        {u"2"_s, u"2024.02.01"_s, u"2024.02"_s, u"2025.01"_s, u""_s, u"10"_s, u"나"_s}, 6, 1, -1, false}},
      {u"보류회원"_s,
       {{}, {u"고객번호"_s, u"비고"_s}, {u"1"_s, u"가"_s}, {u"2"_s, u"나"_s}, 1, -1, -1, false}},
      {u"수납결과1"_s,
       {kResultMonth, {u"납부자번호"_s, u"납입액"_s, u"고객명"_s}, {u"12345678"_s, u"30000"_s, u"홍길동"_s},
        {u"123456"_s, u"25000"_s, u"김철수"_s}, 2, -1, 1}},
      {u"수납결과2"_s,
       {kResultMonth, {u"납부자번호"_s, u"출금신청액"_s, u"고객명"_s, u"사유"_s},
        {u"12345678"_s, u"35000"_s, u"홍길동"_s, u"잔액부족"_s}, {u"12345678"_s, u"36000"_s, u"홍길동"_s, u"한도초과"_s},
        3, -1, 1}},
      {u"수납결과3"_s,
       {kResultMonth, {u"납부자번호"_s, u"고객명"_s, u"출금일"_s, u"출금금액"_s, u"출금상태"_s, u"은행명"_s},
        {u"12345678"_s, u"홍길동"_s, u"2014.03.25"_s, u"32000"_s, u"출금성공"_s, u"A은행"_s},
        {u"0000123-456"_s, u"박영희"_s, u"2014.03.25"_s, u"40000"_s, u"잔액부족 실패"_s, u"B은행"_s}, 1, 2, 3}},
      {u"수납결과4"_s,
       {kResultMonth, {u"납부자번호"_s, u"고객명"_s, u"최종출금일"_s, u"납부총액"_s},
        {u"12345678"_s, u"홍길동"_s, u"2014.03.20"_s, u"90000"_s}, {u"123456"_s, u"김철수"_s, u"2014.03.21"_s, u"50000"_s},
        1, 2, 3}},
      {u"수납결과5"_s,
       {kResultMonth, {u"고객번호"_s, u"출금액"_s, u"비고"_s}, {u"1"_s, u"10000"_s, u"가"_s}, {u"2"_s, u"5000"_s, u"나"_s},
        2, -1, 1}},
      {u"납기내금액"_s,
       {kResultMonth, {u"관리번호"_s, u"납기내금액"_s, u"비고"_s}, {u"2"_s, u"45000"_s, u"가"_s},
        {u"3"_s, u"30000"_s, u"나"_s}, 2, -1, 1}},
      {u"은행장부"_s,
       {{}, bankCaptions,
        {u"2024.03.04"_s, u"급여"_s, u"A은행"_s, u"0"_s, u"80000"_s, u"80000"_s, u"처음"_s},
        {u"2024.03.05"_s, u"이체"_s, u"B은행"_s, u"300"_s, u"0"_s, u"-300"_s, u"둘째"_s}, 6, 0, 4}},
      {u"금전출납부"_s,
       {u"2024.06"_s,
        {u"일자"_s, u"적요"_s, u"비고"_s, u"지출"_s, u"수입"_s, u"잔액"_s, u"부가세"_s, u"기타"_s, u"참고사항"_s, u"VAT"_s},
        {u"04"_s, u"식대"_s, u"점심"_s, u"5000"_s, u"0"_s, u"-5000"_s},
        {u"05"_s, u"매출"_s, u"현금"_s, u"0"_s, u"20000"_s, u"15000"_s}, 2, -1, 3}},
      {u"상담일지"_s,
       {{}, frontCaptions,
        {u"2024.03.04"_s, u"09:30"_s, u"김상담"_s, u"1"_s, u"홍길동"_s, u"02-123-4567"_s, u"010-1234-5678"_s, u"구직 상담"_s,
         u"가"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s, u"2024.03.05"_s, u"10:00"_s, u"이처리"_s, u"완료"_s, u"첫 줄\n둘째 줄"_s},
        {u"2024.03.06"_s, u"14:00"_s, u"박상담"_s, u"2"_s, u"김철수"_s, u""_s, u""_s, u"구인 문의"_s}, 7, 0, -1, true,
        storeScreenEntry}},
  };
  addLookupSamples(known);
  addLookupListSample(known);
  for (const QString& name : {u"수납결과1"_s, u"수납결과2"_s, u"수납결과3"_s, u"수납결과4"_s, u"수납결과5"_s, u"납기내금액"_s}) {
    known[name].payments = true;
    known[name].amountKind = DoorKind::SignedAmount;
  }
  for (const QString& name : {u"은행장부"_s, u"금전출납부"_s}) {
    known[name].computed = 5;
    known[name].derived = {u"SLB13"_s};
  }
  known[u"금전출납부"_s].fill = {{u"SLB05"_s, u"VAT"_s}};
  known[u"금전출납부"_s].day = 0;
  known[u"CMS회원1"_s].digits = 9;
  // Names and notes these imports read but do not store.
  for (const QString& name : {u"계약자료"_s, u"보류회원"_s, u"수납결과1"_s, u"수납결과3"_s, u"수납결과4"_s, u"수납결과5"_s, u"납기내금액"_s})
    known[name].textStored = false;
  known[u"구직자"_s].derived = {u"SLM55"_s, u"SLM57"_s, u"SLM66"_s};
  known[u"구인처"_s].derived = {u"SLM55"_s, u"SLM66"_s};
  known[u"취업자"_s].derived = {u"SLM55"_s, u"SLM66"_s, u"SLM67"_s, u"SLM68"_s};
  // The second line of an address is what the address splitter left of
  // the two cells: the search key is built from it.
  known[u"거래처"_s].derived = {u"SLM64"_s, u"SLM65"_s, u"SLM66"_s, u"SLM23"_s, u"SLM33"_s};
  known[u"출고현황"_s].derived = {u"SLMODEL66"_s};
  known[u"상담일지"_s].derived = {u"SLFRONT65"_s};
  known[u"구직자"_s].moments = {u"ILM02"_s, u"ILM04"_s, u"ILM22"_s};
  known[u"구인처"_s].moments = {u"ILY02"_s};
  known[u"취업자"_s].moments = {u"ILS52"_s, u"ILS53"_s, u"ILS04"_s, u"ILS55"_s, u"ILS56"_s};
  known[u"거래처"_s].moments = {u"SLM07"_s, u"SLC09"_s};
  known[u"출고현황"_s].moments = {u"SLMODEL03"_s};
  known[u"출고현황"_s].codes = {u"SLMODEL07"_s};  // the dealer's company number
  known[u"출고현황"_s].trimsTexts = true;
  known[u"은행장부"_s].moments = {u"SLB01"_s};
  known[u"금전출납부"_s].moments = {u"SLB01"_s};
  known[u"상담일지"_s].moments = {u"SLFRONT01"_s, u"SLFRONT02"_s, u"SLFRONT07"_s, u"SLFRONT08"_s};
  return known;
}

// Fills every field of the first row of file that is blank, but the
// sample's derived ones, with a value of its kind (or the sample's own), as
// a record whose every field the screens filled.
void fillEveryField(const QString& file, const Sample& sample) {
  dbf::Table table;
  table.setFolder(QFileInfo(file).path());
  table.setTableName(QFileInfo(file).fileName());
  table.open();
  table.goTop();
  {
    table.lockRecord();
    for (const dbf::FieldDef& field : table.fields()) {
      if (sample.derived.contains(field.name) || !table.text(field.name).trimmed().isEmpty()) continue;
      if (const auto own = sample.fill.find(field.name); own != sample.fill.end()) {
        table.setText(field.name, own->second);
        continue;
      }
      switch (field.type) {
        case 'N': table.setText(field.name, u"7"_s); break;
        case 'M': table.setText(field.name, u"메모 첫 줄\r\n둘째 줄"_s); break;
        default: table.setText(field.name, (u"F"_s + field.name.right(2) + u"채움"_s).left(field.width / 2 + 1));
      }
    }
    table.unlockRecord();
  }
}

// Every live row of the tables, each field as stored, in file order.
QStringList dump(const QStringList& files) {
  QStringList rows;
  for (const QString& file : files) {
    if (!QFileInfo::exists(file)) continue;
    dbf::Table table;
    table.setFolder(QFileInfo(file).path());
    table.setTableName(QFileInfo(file).fileName());
    table.open();
    for (table.goTop(); !table.eof(); table.skip()) {
      QStringList fields{QFileInfo(file).fileName()};
      for (const dbf::FieldDef& field : table.fields()) fields.append(field.name + u'=' + table.text(field.name));
      rows.append(fields.join(u'|'));
    }
  }
  return rows;
}

QStringList sorted(QStringList rows) {
  rows.sort();
  return rows;
}

// The fields of the rows of after that differ from those of the rows of
// before in the same place ("field: before -> after"), and rows one has
// beyond the other: what a failed comparison of two dumps shows.
QStringList changedFields(const QStringList& before, const QStringList& after) {
  QStringList changed;
  for (qsizetype row = 0; row < qMax(before.size(), after.size()); ++row) {
    const QStringList was = before.value(row).split(u'|'), is = after.value(row).split(u'|');
    if (row >= before.size() || row >= after.size()) {
      changed.append((row >= before.size() ? u"added: "_s : u"gone: "_s) + (row >= before.size() ? after : before)[row]);
      continue;
    }
    for (qsizetype field = 1; field < qMax(was.size(), is.size()); ++field)
      if (was.value(field) != is.value(field))
        changed.append(was.value(0) + u' ' + was.value(field) + u" -> "_s + is.value(field).section(u'=', 1));
  }
  return changed;
}

// Rows no field of which holds anything, and fields holding a control
// character other than a line break.
QStringList damage(const QStringList& files) {
  QStringList found;
  for (const QString& row : dump(files)) {
    const QStringList fields = row.split(u'|');
    bool blank = true;
    for (qsizetype i = 1; i < fields.size(); ++i) {
      const QString value = fields[i].section(u'=', 1);
      if (!value.trimmed().isEmpty() && value.trimmed() != u"0") blank = false;
      for (QChar c : value)
        if (c.unicode() < 0x20 && c != u'\r' && c != u'\n') found.append(u"control character: "_s + row);
    }
    if (blank) found.append(u"blank row: "_s + row);
  }
  return found;
}

// An import's own export of a record whose every field is filled, read
// back by its captions: the books as they stand before, and what the
// export holds.
struct OwnExport {
  QStringList tables;
  QStringList whole;  // sorted(dump(tables)) before the import
  QList<QStringList> rows;
  bool initOffered = false;
};

// The files under a folder, each with its bytes.
class FolderFiles {
 public:
  explicit FolderFiles(const QString& folder) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      m_files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
  }

  // The files new or changed since before, and those gone since.
  FolderFiles changedSince(const FolderFiles& before) const {
    FolderFiles changed;
    for (const auto& [path, bytes] : m_files) {
      const auto old = before.m_files.find(path);
      if (old == before.m_files.end() || old->second != bytes) changed.m_files[path] = bytes;
    }
    for (const auto& [path, bytes] : before.m_files)
      if (!m_files.count(path)) changed.m_gone.append(path);
    return changed;
  }

  // Writes these files into folder, and removes the ones gone.
  void writeBack(const QString& folder) const {
    for (const auto& [path, bytes] : m_files) {
      const QString target = folder + u'/' + path;
      QDir().mkpath(QFileInfo(target).path());
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
          << target.toStdString();
    }
    for (const QString& path : m_gone) QFile::remove(folder + u'/' + path);
  }

 private:
  FolderFiles() = default;

  std::map<QString, QByteArray> m_files;
  QStringList m_gone;
};

class ImportRound : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    registerOrganiserTables();
    registerPlacementTables();
    registerCompanyTables();
    registerShellTables();
  }

  // Books of their own for each import: three members with their bills of
  // the month, an empty bank book and consultation log. Made once, then
  // written back as they were made: making them (each table created and
  // synced, each row written through its tags) took a quarter of the run.
  void freshBooks() {
    if (m_books) {
      removeBooks();
      m_books->writeBack(dataFolder());
      return;
    }
    removeBooks();
    const FolderFiles before(dataFolder());
    makeBooks();
    m_books = FolderFiles(dataFolder()).changedSince(before);
  }

  void removeBooks() {
    for (const char* file :
         {"SLCMS", "SLCMSP", "SLCMSH", "SLBANK", "SLFRONT", "ILM", "ILY", "ILS", "SLC", "SLMODEL", "IMPBATCH"})
      for (const char* extension : {".DBF", ".NSX", ".SMT"})
        QFile::remove(dataFolder() + u'/' + QLatin1String(file) + QLatin1String(extension));
    for (const LookupTableMember& member : lookupTableMembers()) {
      const QString path = dataFolder() + u'/' + member.fileName();
      QFile::remove(path);
      QFile::remove(QString(path).replace(u".DBF"_s, u".NSX"_s));
    }
    QFile::remove(dataFolder() + u"/SLWITH.DBF"_s);
    QFile::remove(dataFolder() + u"/LOG/SLNUMBER.INI"_s);
    QDir(dataFolder() + u"/BILL"_s).removeRecursively();
    QDir(dataFolder() + u"/COIN"_s).removeRecursively();
  }

  void makeBooks() {
    for (const LookupTableMember& member : lookupTableMembers())
      dbf::Table::create(dataFolder() + u'/' + member.fileName(), findTableLayout(member.fileName())->fields);
    dbf::Table::create(dataFolder() + u"/SLWITH.DBF"_s, lookupListLayout().fields);
    for (const char* file :
         {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF", "SLBANK.DBF", "SLFRONT.DBF", "ILM.DBF", "ILY.DBF", "ILS.DBF", "SLC.DBF",
          "SLMODEL.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    addMember(u"1"_s, {{"SLCMS21", u"11"_s}});
    addMember(u"2"_s, {{"SLCMS21", u"12"_s}});
    addMember(u"3"_s, {{"SLCMS21", u"11"_s}});
    for (const auto& [customer, payer, monthly, arrears] :
         {std::tuple{"1", "00012345678", "30000", "0"}, std::tuple{"2", "00000123456", "20000", "5000"},
          std::tuple{"3", "0000123-456", "30000", "0"}})
      addBill(u"201403"_s, {{"BCMS01", xPadLeft(QString::fromLatin1(customer), 10)},
                            {"BCMS02", QString::fromLatin1(payer)},
                            {"BCMS23", u"000001"_s},
                            {"BCMS21", u"10"_s},
                            {"BCMS07", QString::fromLatin1(monthly)},
                            {"BCMS13", QString::fromLatin1(arrears)},
                            {"BCMS96", QString::number(QString::fromLatin1(monthly).toInt() +
                                                       QString::fromLatin1(arrears).toInt())},
                            {"BCMS97", u"0"_s}});
  }

  // The import of rows (captions first) in mode; questions answered by
  // answer, the messages kept in told.
  SheetImportResult run(const RegisteredImport& import, const Sample& sample, const QList<QStringList>& rows,
                        const QString& mode, bool answer = false) {
    const std::unique_ptr<ImportSession> session = import.open(dataFolder(), sample.month);
    const ImportDialogue dialogue{[this, answer](const QString& question) {
                                    asked.append(question);
                                    return answer;
                                  },
                                  [this](const QString& message) { told.append(message); }};
    return runSheetImport(dataFolder(), session->sheetImport(), gridRows(rows), mode, dialogue);
  }

  // The import of the sheet file as the import screen runs it: loaded
  // (loaded_sheet.h), then run in mode; questions answered answer, the
  // messages kept in told.
  SheetImportResult runLoaded(const RegisteredImport& import, const Sample& sample, const QString& sheetFile,
                              const QString& mode, bool answer = true) {
    const std::unique_ptr<ImportSession> session = import.open(dataFolder(), sample.month);
    const LoadedSheet loaded(sheetFile, 2, session->sheetImport().ownCaptions);
    const ImportDialogue dialogue{[this, answer](const QString& question) {
                                    asked.append(question);
                                    return answer;
                                  },
                                  [this](const QString& message) { told.append(message); }};
    return runSheetImport(dataFolder(), session->sheetImport(), loaded.rows(), mode, dialogue, loaded.summary());
  }

  // The books hold the sample's two rows before anything else is tried.
  void seed(const RegisteredImport& import, const Sample& sample) {
    ASSERT_TRUE(run(import, sample, {sample.captions, sample.good, sample.other}, u"skip"_s).ran);
    if (sample.storeOdd) sample.storeOdd(dataFolder());
  }

  // Runs the import of the sheet file in count worker processes at the
  // same moment, each stopped at stopAt ("" none) and answering every
  // question answer; what each said.
  QStringList runWorkers(const RegisteredImport& import, const Sample& sample, const QString& sheetFile,
                         const QString& stopAt, int count, bool answer, const QString& mode = u"skip"_s,
                         const std::map<QString, QString>& extra = {}) {
    const QString go = root() + u"/go"_s;
    QFile::remove(go);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < count; ++i) {
      auto worker = std::make_unique<QProcess>();
      worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(u"PLACEON_STOP_AT"_s, stopAt);
      for (const auto& [name, value] : extra) environment.insert(name, value);
      worker->setProcessEnvironment(environment);
      worker->start(QStringLiteral(IMPORT_ROUND_WORKER_PATH),
                    {dataFolder(), import.name, sample.month.isEmpty() ? u"-"_s : sample.month, sheetFile,
                     answer ? u"yes"_s : u"no"_s, go, mode});
      workers.push_back(std::move(worker));
    }
    for (const auto& worker : workers) {
      EXPECT_EQ(readyLineOf(*worker, "an import worker"), "ready");
    }
    writeFile(go, QString());
    QStringList said;
    for (const auto& worker : workers) {
      EXPECT_TRUE(finishedProgram(*worker));
      said.append(QString::fromUtf8(worker->readAllStandardOutput()).trimmed());
    }
    return said;
  }

  // Runs act with rights enforced and the delete right refused.
  void withoutDeleteRight(const std::function<void()>& act) {
    const QString rules = dataFolder() + u"/LOG/SLUSER.INI"_s;
    const QString rights = home() + u"LOG/SLSTRING.INI"_s;
    writeFile(rules, u"[PASS]\r\nPassNoUse=N\r\n"_s);
    writeFile(rights, u"[PASS]\r\nADD=Y\r\nREP=Y\r\nDEL=N\r\nPRT=Y\r\n"_s);
    act();
    QFile::remove(rules);
    QFile::remove(rights);
  }

  // Calls check, traced with the import's name, for every import whose own
  // export is read back by its captions, once its books hold the sample's
  // rows, one of them with every field filled.
  void forEveryOwnExport(const std::function<void(const RegisteredImport&, const Sample&, const OwnExport&)>& check) {
    const std::map<QString, Sample> known = samples();
    for (const RegisteredImport& import : everyImport()) {
      const Sample& sample = known.at(import.name);
      if (!import.exportRows || !sample.readByCaptions || sample.wholeSheet) continue;
      SCOPED_TRACE(import.name.toStdString());
      OwnExport own;
      own.tables = import.tables(dataFolder(), sample.month);
      freshBooks();
      seed(import, sample);
      fillEveryField(own.tables.first(), sample);
      own.whole = sorted(dump(own.tables));
      own.rows = import.exportRows(dataFolder(), sample.month);
      ASSERT_GT(own.rows.size(), 1);
      own.initOffered = import.open(dataFolder(), sample.month)->sheetImport().initAllowed;
      check(import, sample, own);
    }
  }

  QStringList told;
  QStringList asked;
  std::optional<FolderFiles> m_books;
};

QStringList with(QStringList row, int column, const QString& value) {
  if (column < 0) return row;
  while (row.size() <= column) row.append(QString());
  row[column] = value;
  return row;
}

TEST_F(ImportRound, EveryImportStoresOrNamesEachRowOnceAndComesBackFromItsOwnExportUnchanged) {
  const std::map<QString, Sample> known = samples();
  const QList<RegisteredImport> imports = everyImport();
  ASSERT_FALSE(imports.isEmpty());
  for (const RegisteredImport& import : imports) {
    SCOPED_TRACE(import.name.toStdString());
    const auto found = known.find(import.name);
    ASSERT_NE(found, known.end()) << "an import without a sample: give it one here";
    const Sample& sample = found->second;
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    seed(import, sample);

    // Awkward rows, each stored whole or named by its sheet row; the rows
    // after a refused one still come in.
    QList<QStringList> awkward = {
        sample.captions,
        sample.good,                                                // 2
        sample.good,                                                // 3: the same again, another transaction
        with(sample.good, sample.text, u"웃음😀"_s),                // 4: CP949 cannot hold it
        with(sample.good, sample.text, u"가\u0001나\t다"_s),  // 5: control characters
        with(sample.good, sample.date, QString()),                  // 6: an empty date
        with(sample.good, sample.amount, u"1,000원"_s),             // 7
        with(sample.other, sample.amount >= 0 ? sample.amount : sample.text, u"777"_s),  // 8: not seeded
    };
    const QStringList before = dump(tables);
    if (sample.wholeSheet) {
      // The row it cannot store refuses the whole sheet, named; a sheet
      // without it comes in whole, its control characters blanked.
      told.clear();
      const SheetImportResult refused = run(import, sample, awkward, u"skip"_s);
      EXPECT_FALSE(refused.ran);
      EXPECT_EQ(refused.counts.refusedRows, QList<int>{4});
      EXPECT_EQ(dump(tables), before);
      EXPECT_TRUE(told.join(u'\n').contains(u"엑셀 4행"_s)) << told.join(u'\n').toStdString();
      awkward.removeAt(3);
      const SheetImportResult first = run(import, sample, awkward, u"skip"_s);
      ASSERT_TRUE(first.ran);
      EXPECT_EQ(first.counts.processed(), 6);
      EXPECT_EQ(damage(tables), QStringList());
      EXPECT_NE(dump(tables), before);
    } else {
      const SheetImportResult first = run(import, sample, awkward, u"skip"_s);
      ASSERT_TRUE(first.ran);
      const ImportCounts& counts = first.counts;
      QList<int> named = counts.refusedRows + counts.emptyRows;
      for (const auto& [row, reason] : counts.invalidRows) named.append(row);
      EXPECT_EQ(counts.rows, 7);
      // A row the books held before stands for one sheet row (skipped), its
      // repetition is another transaction.
      if (sample.entries) { EXPECT_LE(counts.existing, 1); }
      EXPECT_EQ(counts.processed() + counts.existing + counts.askedAndPassedOver + named.size(), 7)
          << "every row stored or named";
      // A result sheet applies the withdrawal of a row whose text CP949
      // cannot hold, the text marked; every other import refuses the row.
      const QString errors = cp949::decode(bytesOf(batchErrorListPath()));
      if (import.name.startsWith(u"수납결과"_s)) {
        EXPECT_FALSE(named.contains(4));
        EXPECT_TRUE(errors.contains(u"저장할 수 없는 글자가 있어 '?'로 바꾸고 반영하였습니다"_s)) << errors.toStdString();
      } else {
        EXPECT_TRUE(counts.refusedRows.contains(4));
      }
      for (int row : {2, 3, 5, 7, 8}) EXPECT_FALSE(named.contains(row)) << "row " << row << " was not stored";
      EXPECT_EQ(damage(tables), QStringList());
      // New entries came in; records the books held stay in mode "skip".
      if (sample.entries) { EXPECT_NE(dump(tables), before); }
    }

    // The same sheet again changes nothing unless the user says so.
    const QStringList once = dump(tables);
    told.clear();
    EXPECT_FALSE(run(import, sample, awkward, u"skip"_s).ran);
    EXPECT_FALSE(run(import, sample, awkward, u"over"_s).ran);
    EXPECT_EQ(dump(tables), once);
    ASSERT_EQ(told.size(), 2);
    // Again on purpose, a sheet that replaces by position leaves what it left once.
    if (sample.wholeSheet) {
      EXPECT_TRUE(run(import, sample, awkward, u"skip"_s, true).ran);
      EXPECT_EQ(dump(tables), once);
    }

    // Emptying the books for a sheet with a row it must refuse empties
    // nothing.
    const bool initOffered = import.open(dataFolder(), sample.month)->sheetImport().initAllowed;
    if (initOffered) {
      const SheetImportResult init =
          run(import, sample, {sample.captions, with(sample.other, sample.text, u"🙂"_s), sample.good}, u"init"_s);
      EXPECT_FALSE(init.ran);
      EXPECT_EQ(dump(tables), once);
      // Nor does a user without the delete right empty them.
      withoutDeleteRight([&] {
        told.clear();
        EXPECT_FALSE(run(import, sample, {sample.captions, sample.other}, u"init"_s, true).ran);
        EXPECT_EQ(told, QStringList{u"기존 자료를 모두 삭제하고 새로 저장할 권한이 없습니다."_s});
      });
      EXPECT_EQ(dump(tables), once);
    }

    // Its own export comes back changing nothing, in every mode; a mode
    // after the first takes the same sheet again on purpose.
    if (!import.exportRows) continue;
    const QString path = root() + u"/export.xlsx"_s;
    sheet::writeXlsx(path, import.exportRows(dataFolder(), sample.month));
    const QList<QStringList> exported = sheet::readFirstSheet(path);
    for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
      SCOPED_TRACE(mode.toStdString());
      const SheetImportResult back = run(import, sample, exported, mode, true);
      if (!initOffered && mode == u"init") {
        EXPECT_FALSE(back.ran);
        EXPECT_EQ(dump(tables), once);
        continue;
      }
      EXPECT_TRUE(back.ran);
      EXPECT_EQ(back.counts.ignoredColumns, QStringList()) << "a column the export writes that its import does not name";
      EXPECT_EQ(back.counts.processed() + back.counts.existing, exported.size() - 1);
      if (mode == u"init")
        EXPECT_EQ(sorted(dump(tables)), sorted(once));
      else
        EXPECT_EQ(dump(tables), once);
    }
  }
}

// A run stopped midway (between two rows, or inside one: begun but not
// written, the question's default answer taking it again, or written but
// not yet logged, the person answering that it got in) and taken up again,
// and two PCs bringing the same sheet at once, leave every import's books
// as one run leaves them: every row once.
// A sheet written whole has written nothing while its rows are read, and
// one stopped while it is written is written whole when taken up again.
TEST_F(ImportRound, EveryImportStoppedMidwayOrRunTwiceAtOnceAppliesEachRowOnce) {
  struct Case {
    const char* name;
    const char* stopAt;  // in the first run
    int atOnce;          // processes of the first run
    bool wholeOnly = false;  // a point only imports that write the sheet whole pass
    // The row it stopped in got in: an import that cannot find its rows
    // asks whether to take it again, and the person, having looked in the
    // book, says no.
    bool rowGotIn = false;
  };
  const Case cases[] = {
      {"stopped between two rows", "import.3.done", 1},
      {"stopped as a row began, before it got in", "import.3.starting", 1},
      {"stopped inside a row", "import.3.written", 1, false, true},
      {"two PCs at once", "", 2},
      {"stopped while the sheet is written whole", "import.2.whole", 1, true},
  };
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    SCOPED_TRACE(import.name.toStdString());
    const Sample& sample = known.at(import.name);
    const QStringList tables = import.tables(dataFolder(), sample.month);
    const QList<QStringList> sheet = {sample.captions, sample.good, sample.other, sample.good,
                                      with(sample.other, sample.text, u"넷째"_s)};
    const QString sheetFile = root() + u"/sheet.xlsx"_s;
    sheet::writeXlsx(sheetFile, sheet);
    // On books without the sample's rows, so that the rows of records are
    // new and each row counts.
    freshBooks();
    ASSERT_TRUE(run(import, sample, sheet::readFirstSheet(sheetFile), u"skip"_s).ran);
    const QStringList once = sorted(dump(tables));

    for (const Case& c : cases) {
      if (c.wholeOnly && !sample.wholeSheet) continue;
      SCOPED_TRACE(c.name);
      freshBooks();
      const QStringList old = sorted(dump(tables));
      const QStringList first = runWorkers(import, sample, sheetFile, QString::fromLatin1(c.stopAt), c.atOnce, false);
      // A sheet replacing a list whole has written nothing of it yet.
      if (sample.wholeSheet && c.atOnce == 1 && !c.wholeOnly) { EXPECT_EQ(sorted(dump(tables)), old); }
      const auto ran = [](const QString& said) { return said.section(u'\n', -1) == u"ran"_s; };
      if (c.atOnce > 1) {
        // One applies the sheet; the other is refused or, coming after, asked.
        EXPECT_EQ(std::count_if(first.begin(), first.end(), ran), 1) << first.join(u'\n').toStdString();
      } else {
        EXPECT_FALSE(ran(first.value(0))) << "never stopped at " << c.stopAt;
        // Taken up again where it stopped.
        std::map<QString, QString> looked;
        if (c.rowGotIn) looked[u"PLACEON_ANSWER_NO_TO"_s] = u"그 행은 들어간 것으로"_s;
        const QStringList again = runWorkers(import, sample, sheetFile, QString(), 1, true, u"skip"_s, looked);
        EXPECT_TRUE(ran(again.value(0))) << again.join(u'\n').toStdString();
      }
      EXPECT_EQ(sorted(dump(tables)), once);
      EXPECT_EQ(damage(tables), QStringList());
    }
  }
}

// An import of records killed at each change it makes to its files (its
// table, its index, the batch log), before the change, and started again
// with every question answered yes (Enter), leaves every row of the sheet
// in once: it finds from its table whether the row it was writing got in,
// and asks nothing about it.
TEST_F(ImportRound, ARecordImportKilledAtEachWriteOfARowAndStartedAgainHasEveryRowOnce) {
  const std::map<QString, Sample> known = samples();
  const struct {
    const char* import;
    const char* mode;
  } cases[] = {{"CMS회원1", "skip"}, {"CMS회원1", "over"}, {"구직자", "skip"}};
  const QList<RegisteredImport> imports = everyImport();
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.import), mode = QString::fromLatin1(c.mode);
    SCOPED_TRACE((name + u' ' + mode).toStdString());
    const RegisteredImport& import =
        *std::find_if(imports.begin(), imports.end(), [&name](const RegisteredImport& i) { return i.name == name; });
    const Sample& sample = known.at(name);
    const QStringList tables = import.tables(dataFolder(), sample.month);
    QStringList files{u"IMPBATCH.DBF"_s, u"IMPBATCH.NSX"_s};
    for (const QString& table : tables)
      for (const char* extension : {".DBF", ".NSX"}) files.append(QFileInfo(table).completeBaseName() + QLatin1String(extension));
    const QString sheetFile = root() + u"/killed.xlsx"_s;
    sheet::writeXlsx(sheetFile, {sample.captions, sample.good, sample.other, with(sample.good, sample.text, u"셋째"_s)});
    freshBooks();
    seed(import, sample);
    const std::map<QString, QString> counting{{u"PLACEON_WRITE_FILES"_s, files.join(u',')}, {u"PLACEON_DIE_AT_WRITE"_s, u"0"_s}};
    const QString counted = runWorkers(import, sample, sheetFile, {}, 1, true, mode, counting).value(0);
    const int writes = counted.section(u'\n', -2, -2).section(u' ', 1).toInt();
    ASSERT_GT(writes, 0) << counted.toStdString();
    const QStringList once = sorted(dump(tables));
    for (int write = 1; write <= writes; ++write) {
      SCOPED_TRACE(write);
      freshBooks();
      seed(import, sample);
      std::map<QString, QString> dying = counting;
      dying[u"PLACEON_DIE_AT_WRITE"_s] = QString::number(write);
      EXPECT_NE(runWorkers(import, sample, sheetFile, {}, 1, true, mode, dying).value(0).section(u'\n', -1), u"ran"_s);
      const QString again = runWorkers(import, sample, sheetFile, {}, 1, true, mode).value(0);
      EXPECT_EQ(again.section(u'\n', -1), u"ran"_s) << again.toStdString();
      EXPECT_FALSE(again.contains(u"그 행이 들어갔는지"_s)) << again.toStdString();
      EXPECT_EQ(sorted(dump(tables)), once);
      EXPECT_EQ(damage(tables), QStringList());
    }
  }
}

// A record whose every field is filled, the import's columns and the
// screens' own alike, comes back whole in every mode the import offers,
// through the import's own export (every row of its book) or, for an import
// of sheets from elsewhere, through the sheet of its own rows: mode "init"
// keeps of a record what its import never writes.
TEST_F(ImportRound, EveryImportBringsAWholeRecordBackInEveryMode) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (sample.payments || sample.wholeSheet) continue;
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    const bool initOffered = import.open(dataFolder(), sample.month)->sheetImport().initAllowed;
    // A sheet from elsewhere replaces what it holds: only its own records.
    if (initOffered && !import.exportRows) {
      const QString first = QFileInfo(tables.first()).fileName();
      for (const char* extension : {".DBF", ".NSX", ".SMT"})
        QFile::remove(dataFolder() + u'/' + QFileInfo(first).completeBaseName() + QLatin1String(extension));
      dbf::Table::create(tables.first(), findTableLayout(first)->fields);
    }
    seed(import, sample);
    fillEveryField(tables.first(), sample);
    const QStringList whole = sorted(dump(tables));
    const QList<QStringList> sheet =
        import.exportRows ? import.exportRows(dataFolder(), sample.month) : QList<QStringList>{sample.captions, sample.good, sample.other};
    for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
      if (mode == u"init" && !initOffered) continue;
      SCOPED_TRACE(mode.toStdString());
      EXPECT_TRUE(run(import, sample, sheet, mode, true).ran);
      EXPECT_EQ(changedFields(whole, sorted(dump(tables))), QStringList());
    }
  }
}

// The rows with a column of the user's put in at column (-1: after the
// last): caption, then value in every row below.
QList<QStringList> withColumn(QList<QStringList> rows, int column, const QString& caption, const QString& value) {
  const qsizetype at = column < 0 ? rows.value(0).size() : column;
  for (qsizetype row = 0; row < rows.size(); ++row) {
    while (rows[row].size() < at) rows[row].append(QString());
    rows[row].insert(at, row == 0 ? caption : value);
  }
  return rows;
}

// An import's own export the user added a column to, at the end or between
// two of its columns, is read by its captions all the same: the whole
// record comes back in every mode, and the closing box names the column it
// passed over. Without its key's column it is refused whole, naming it,
// and nothing changes.
TEST_F(ImportRound, EveryOwnExportWithAColumnTheUserAddedComesBackByItsCaptions) {
  forEveryOwnExport([this](const RegisteredImport& import, const Sample& sample, const OwnExport& own) {
    const QList<QStringList>& exported = own.rows;
    for (const int column : {-1, 1}) {
      const QList<QStringList> sheet = withColumn(exported, column, u"메모"_s, u"사용자가 적은 말"_s);
      const QString named = sheetColumnLetters(column < 0 ? int(exported[0].size()) : column) + u"열 '메모'"_s;
      for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
        if (mode == u"init" && !own.initOffered) continue;
        SCOPED_TRACE((named + u' ' + mode).toStdString());
        const SheetImportResult back = run(import, sample, sheet, mode, true);
        EXPECT_TRUE(back.ran);
        EXPECT_EQ(changedFields(own.whole, sorted(dump(own.tables))), QStringList());
        EXPECT_EQ(back.counts.ignoredColumns, QStringList{named});
        EXPECT_TRUE(importReport(back.counts).contains(named));
      }
    }
    QList<QStringList> keyless = exported;
    for (QStringList& row : keyless) row.removeFirst();
    told.clear();
    EXPECT_FALSE(run(import, sample, keyless, u"over"_s, true).ran);
    EXPECT_EQ(sorted(dump(own.tables)), own.whole);
    EXPECT_TRUE(told.join(u'\n').contains(u'\'' + exported[0][0].trimmed() + u"' 칸이 없어서"_s))
        << told.join(u'\n').toStdString();
  });
}

// A telephone number typed into a General cell, which a spreadsheet keeps
// as a number without the leading zero: the number typed, or a refusal.
struct PhoneCase {
  const char* cell;
  bool number;        // a number cell; else a text
  const char* typed;  // the digits the books hold; "" refused
};
const PhoneCase kPhoneCases[] = {
    {"1099998888", true, "01099998888"},  // a mobile number
    {"111234567", true, "0111234567"},
    {"212345678", true, "0212345678"},     // Seoul
    {"3112345678", true, "03112345678"},   // an area's
    {"7012345678", true, "07012345678"},   // an internet telephone's
    {"5071234567", true, "05071234567"},   // a personal number
    {"801234567", true, "0801234567"},     // a free call
    {"15881234", true, "15881234"},        // a service number loses nothing
    {"2345678", true, "2345678"},          // nor a local number
    {"21234567", true, ""},                // 02-123-4567 or 2123-4567
    {"12345", true, ""},
    {"1099998888.5", true, ""},
    {"1099998888", false, "1099998888"},  // a text is kept as typed
    {"010-9999-8888", false, "01099998888"},
};

// How many fields of rows (a dump), but the derived ones (search keys),
// hold a number whose digits are digits.
qsizetype fieldsOfDigits(const QStringList& rows, const QStringList& derived, const QString& digits) {
  qsizetype found = 0;
  for (const QString& row : rows)
    for (const QString& field : row.split(u'|'))
      found += field.contains(u'=') && !derived.contains(field.section(u'=', 0, 0)) &&
               xDigitsOnly(field.section(u'=', 1), false) == digits;
  return found;
}

// Every import with columns of telephone numbers reads a number cell there
// as the number typed into it, on a sheet of its own column order and on
// its own export alike, in mode "over": the zero a spreadsheet took back
// where the Korean numbering tells, the row refused naming its sheet row
// and column where it cannot (nothing changed), a text cell as typed; and
// every column of telephone numbers at once. The imports that have such
// columns are listed: one that stores telephone numbers without saying so
// fails here.
TEST_F(ImportRound, EveryImportWithTelephoneColumnsReadsNumberCellsAsTheNumbersTyped) {
  const QStringList withPhones = {u"구직자"_s, u"구인처"_s, u"취업자"_s, u"거래처"_s, u"상담일지"_s};
  const std::map<QString, Sample> known = samples();
  QStringList found;
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    seed(import, sample);
    const auto phonesOf = [&](const QStringList& captions) {
      const std::unique_ptr<ImportSession> session = import.open(dataFolder(), sample.month);
      const SheetImport sheetImport = session->sheetImport();
      if (sheetImport.firstRowIsCaptions) sheetImport.firstRowIsCaptions(importCells(captions));
      return sheetImport.phoneColumns ? sheetImport.phoneColumns() : QList<int>();
    };
    if (phonesOf(sample.captions).isEmpty()) continue;
    found.append(import.name);
    QList<QList<QStringList>> sheets = {{sample.captions, sample.other}};
    if (import.exportRows) sheets.append(import.exportRows(dataFolder(), sample.month).first(2));
    for (const QList<QStringList>& rows : sheets) {
      SCOPED_TRACE(rows[0].join(u'|').left(40).toStdString());
      freshBooks();
      seed(import, sample);
      const QList<int> phones = phonesOf(rows[0]);
      ASSERT_FALSE(phones.isEmpty());
      const QString sheetFile = root() + u"/phones.xlsx"_s;
      for (const PhoneCase& c : kPhoneCases) {
        SCOPED_TRACE(c.cell);
        writeAsAnotherProgram(sheetFile, {{u"자료"_s, {rows[0], with(rows[1], phones[0], QString::fromLatin1(c.cell))},
                                           {}, 0, c.number ? phones.first(1) : QList<int>()}});
        const QStringList before = dump(tables);
        const SheetImportResult result = runLoaded(import, sample, sheetFile, u"over"_s);
        ASSERT_TRUE(result.ran) << told.join(u'\n').toStdString();
        if (*c.typed) {
          EXPECT_TRUE(result.counts.invalidRows.isEmpty()) << result.counts.invalidRows.value(0).second.toStdString();
          EXPECT_EQ(fieldsOfDigits(dump(tables), sample.derived, QString::fromLatin1(c.typed)), 1);
          continue;
        }
        ASSERT_EQ(result.counts.invalidRows.size(), 1);
        EXPECT_EQ(result.counts.invalidRows[0].first, 2);
        EXPECT_TRUE(result.counts.invalidRows[0].second.startsWith(sheetColumnLetters(phones[0]) + u"열"_s))
            << result.counts.invalidRows[0].second.toStdString();
        EXPECT_TRUE(result.counts.invalidRows[0].second.contains(u"앞자리 0이 빠진 전화번호인지 알 수 없습니다"_s));
        EXPECT_EQ(dump(tables), before);
      }
      QStringList everyPhone = rows[1];
      for (const int phone : phones) everyPhone = with(everyPhone, phone, u"1077776666"_s);
      writeAsAnotherProgram(sheetFile, {{u"자료"_s, {rows[0], everyPhone}, {}, 0, phones}});
      EXPECT_TRUE(runLoaded(import, sample, sheetFile, u"over"_s).counts.invalidRows.isEmpty());
      EXPECT_EQ(fieldsOfDigits(dump(tables), sample.derived, u"01077776666"_s), phones.size());
    }
  }
  EXPECT_EQ(found, withPhones);
}

// An import's own export as another spreadsheet program leaves it once
// the user has saved it there: its texts shared and inline, every cell
// spelt as a day or a time made a date or time cell, its last column
// deleted, and a sheet of notes put before it. Loaded as the import screen
// loads it, the export's sheet is read, by its captions, and the whole
// record comes back in every mode (the deleted column's field keeps what
// it held).
TEST_F(ImportRound, EveryOwnExportAsAnotherProgramLeavesItComesBackInEveryMode) {
  forEveryOwnExport([this](const RegisteredImport& import, const Sample& sample, const OwnExport& own) {
    QList<QStringList> exported = own.rows;
    const qsizetype last = exported[0].size() - 1;
    for (QStringList& row : exported)
      if (row.size() > last) row.removeAt(last);
    const QString sheetFile = root() + u"/resaved.xlsx"_s;
    writeAsAnotherProgram(sheetFile, {{u"메모"_s, {{u"이 파일은 다시 저장한 것입니다"_s}, {u"2024.01.05"_s}}},
                                      {u"자료"_s, exported}});
    for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
      if (mode == u"init" && !own.initOffered) continue;
      SCOPED_TRACE(mode.toStdString());
      const std::unique_ptr<ImportSession> session = import.open(dataFolder(), sample.month);
      const LoadedSheet loaded(sheetFile, 2, session->sheetImport().ownCaptions);
      ASSERT_EQ(loaded.summary().headRows.value(0), exported[0]);
      told.clear();
      const ImportDialogue dialogue{[](const QString&) { return true; },
                                    [this](const QString& message) { told.append(message); }};
      const SheetImportResult back =
          runSheetImport(dataFolder(), session->sheetImport(), loaded.rows(), mode, dialogue, loaded.summary());
      EXPECT_TRUE(back.ran) << told.join(u'\n').toStdString();
      EXPECT_TRUE(back.counts.invalidRows.isEmpty()) << back.counts.invalidRows.value(0).second.toStdString();
      EXPECT_EQ(changedFields(own.whole, sorted(dump(own.tables))), QStringList());
    }
  });
}

// The bytes of the files of the tables, each file by name.
std::map<QString, QByteArray> tableBytes(const QStringList& tables) {
  std::map<QString, QByteArray> bytes;
  for (const QString& table : tables) {
    const QFileInfo info(table);
    for (const QString& name : info.dir().entryList({info.completeBaseName() + u".*"_s}, QDir::Files)) {
      QFile file(info.dir().filePath(name));
      if (file.open(QIODevice::ReadOnly)) bytes[name] = file.readAll();
    }
  }
  return bytes;
}

// Mode "init" killed at its last question or between two rows leaves the
// table it replaces as it was, byte for byte; the next one takes its place.
TEST_F(ImportRound, EveryReplacingImportKilledAtItsQuestionOrMidwayLeavesItsTableAsItWas) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (!import.open(dataFolder(), sample.month)->sheetImport().initAllowed) continue;
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    // Row 3 cannot be stored: the run asks before it keeps the rest.
    const QList<QStringList> sheet = {sample.captions, sample.other, with(sample.good, sample.text, u"🙂"_s),
                                      with(sample.other, sample.text, u"넷째"_s)};
    const QString sheetFile = root() + u"/replace.xlsx"_s;
    sheet::writeXlsx(sheetFile, sheet);
    for (const char* stopAt : {"question", "import.2.done"}) {
      SCOPED_TRACE(stopAt);
      freshBooks();
      seed(import, sample);
      const std::map<QString, QByteArray> before = tableBytes(tables);
      const QStringList said = runWorkers(import, sample, sheetFile, QString::fromLatin1(stopAt), 1, true, u"init"_s);
      EXPECT_NE(said.value(0).section(u'\n', -1), u"ran"_s) << "never stopped at " << stopAt;
      EXPECT_TRUE(tableBytes(tables) == before) << "the table changed before the last answer";
      const QStringList again = runWorkers(import, sample, sheetFile, QString(), 1, true, u"init"_s);
      EXPECT_EQ(again.value(0).section(u'\n', -1), u"ran"_s) << again.join(u'\n').toStdString();
      // Asked about the stopped run, the user is told it starts again whole.
      EXPECT_TRUE(again.value(0).contains(u"첫 행부터 다시 저장합니다"_s)) << again.join(u'\n').toStdString();
      EXPECT_FALSE(again.value(0).contains(u"0행까지"_s)) << again.join(u'\n').toStdString();
      EXPECT_FALSE(tableBytes(tables) == before);
      EXPECT_EQ(damage(tables), QStringList());
    }
  }
}

// Mode "init" with a sheet none of whose rows can be stored leaves the
// table as it was, whatever the user would answer, and says why.
TEST_F(ImportRound, EveryReplacingImportWithNoRowToStoreKeepsItsTable) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (!import.open(dataFolder(), sample.month)->sheetImport().initAllowed) continue;
    SCOPED_TRACE(import.name.toStdString());
    freshBooks();
    seed(import, sample);
    const QStringList tables = import.tables(dataFolder(), sample.month);
    const std::map<QString, QByteArray> before = tableBytes(tables);
    told.clear();
    const SheetImportResult result = run(import, sample,
                                         {sample.captions, with(sample.good, sample.text, u"🙂"_s),
                                          with(sample.other, sample.text, u"😀"_s)},
                                         u"init"_s, true);
    EXPECT_FALSE(result.ran);
    EXPECT_TRUE(tableBytes(tables) == before) << "the table changed";
    EXPECT_TRUE(told.join(u'\n').contains(u"기존 자료를 그대로 둡니다"_s)) << told.join(u'\n').toStdString();
  }
}

// A book's rows are known by what was typed into them, never by what the
// book computed from them: the next statement, which repeats the last rows
// under the balances the bank shows, adds only its new rows, whatever
// balances the book gave them.
TEST_F(ImportRound, AStatementOverlappingABookAddsOnlyItsNewRows) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (sample.computed < 0) continue;
    SCOPED_TRACE(import.name.toStdString());
    freshBooks();
    const QStringList next = with(sample.other, sample.text, u"다음"_s);
    ASSERT_TRUE(run(import, sample, {sample.captions, with(sample.good, sample.computed, u"0"_s), sample.other}, u"skip"_s).ran);
    const qsizetype rowsBefore = dump(import.tables(dataFolder(), sample.month)).size();
    const SheetImportResult overlapping = run(
        import, sample, {sample.captions, with(sample.other, sample.computed, u"123456"_s), with(next, sample.computed, u"0"_s)},
        u"skip"_s);
    ASSERT_TRUE(overlapping.ran);
    EXPECT_EQ(overlapping.counts.existing, 1);
    EXPECT_EQ(overlapping.counts.processed(), 1);
    EXPECT_EQ(dump(import.tables(dataFolder(), sample.month)).size(), rowsBefore + 1);
  }
}

// A result sheet downloaded again with one more row: the payments the books
// hold already are asked about, and, the user saying no, only the new row
// is applied, as though the longer sheet had come alone.
TEST_F(ImportRound, AResultSheetDownloadedAgainWithOneMoreRowAppliesOnlyThatRow) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (!sample.payments) continue;
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    ASSERT_TRUE(run(import, sample, {sample.captions, sample.good, sample.other}, u"skip"_s).ran);
    const QStringList once = sorted(dump(tables));
    freshBooks();
    ASSERT_TRUE(run(import, sample, {sample.captions, sample.good}, u"skip"_s).ran);
    told.clear();
    const SheetImportResult longer = run(import, sample, {sample.captions, sample.good, sample.other}, u"skip"_s, false);
    ASSERT_TRUE(longer.ran);
    EXPECT_EQ(sorted(dump(tables)), once);
  }
}

// Writes held into every field of fields of the first row of file, cut to
// the field's width: what the table may hold though the door refuses it
// (typed before there was a door, or by another program).
void storeHeld(const QString& file, const QStringList& fields, const QString& held) {
  dbf::Table table;
  table.setFolder(QFileInfo(file).path());
  table.setTableName(QFileInfo(file).fileName());
  table.open();
  table.goTop();
  table.lockRecord();
  for (const QString& field : fields) {
    const int index = table.fieldIndex(field);
    ASSERT_GE(index, 0) << field.toStdString();
    table.setText(field, held.left(table.fields()[index].width));
  }
  table.commit();
  table.unlockRecord();
}

// The rows of a dump without the fields named derived: what the books
// compute from the others (search keys, balances), which values written
// straight into a table leave as they were.
QStringList withoutDerived(const QStringList& rows, const QStringList& derived) {
  QStringList kept;
  for (const QString& row : rows) {
    QStringList fields = row.split(u'|');
    fields.removeIf([&derived](const QString& field) { return derived.contains(field.section(u'=', 0, 0)); });
    kept.append(fields.join(u'|'));
  }
  return kept;
}

// The text fields of the first table of the sample's import: its
// character fields but the dates and times, the record numbers and those
// it computes or reads as a choice.
QStringList textFields(const QString& file, const Sample& sample) {
  QStringList texts;
  dbf::Table table;
  table.setFolder(QFileInfo(file).path());
  table.setTableName(QFileInfo(file).fileName());
  table.open();
  for (const dbf::FieldDef& field : table.fields())
    if (field.type == 'C' && !sample.moments.contains(field.name) && !sample.codes.contains(field.name) &&
        !sample.derived.contains(field.name) && !sample.fill.count(field.name))
      texts.append(field.name);
  return texts;
}

// Every date and time column of every register holding what the door
// refuses, and every date, time and text column holding a text the export
// guards as a spreadsheet would take it for a formula (" @이름", "  =앞",
// " =1+2"), comes back from the register's own export as the table held
// it, in every mode: the door judges what a person typed, not what the
// table already had, and every guard is taken off before a cell is
// compared with the field. No row is left out, and mode "init" deletes
// nothing.
TEST_F(ImportRound, EveryOwnExportBringsBackTheDatesAndTimesItsTableHeldAsItHeldThem) {
  const struct {
    const char* value;
    bool inTexts;  // held in the text columns too
  } cases[] = {{"2025.13.45", false}, {"2025.02.30", false}, {"R-1234", false}, {"2025.03.  ", false},
               {"25:61", false},      {"32", false},         {"@이름", true},   {" =앞", true},
               {"=1+2", true}};
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (!import.exportRows || !sample.readByCaptions || sample.wholeSheet) continue;
    ASSERT_FALSE(sample.moments.isEmpty()) << import.name.toStdString() << ": name its date and time fields";
    const QStringList tables = import.tables(dataFolder(), sample.month);
    const bool initOffered = import.open(dataFolder(), sample.month)->sheetImport().initAllowed;
    for (const auto& [held, inTexts] : cases) {
      if (sample.trimsTexts && *held == ' ') continue;
      SCOPED_TRACE(import.name.toStdString() + " holding \"" + held + "\"");
      freshBooks();
      seed(import, sample);
      fillEveryField(tables.first(), sample);
      storeHeld(tables.first(), sample.moments + (inTexts ? textFields(tables.first(), sample) : QStringList()),
                QString::fromUtf8(held));
      const QStringList whole = sorted(withoutDerived(dump(tables), sample.derived));
      const QString path = root() + u"/held.xlsx"_s;
      sheet::writeXlsx(path, import.exportRows(dataFolder(), sample.month));
      const QList<QStringList> exported = sheet::readFirstSheet(path);
      for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
        if (mode == u"init" && !initOffered) continue;
        SCOPED_TRACE(mode.toStdString());
        asked.clear();
        const SheetImportResult back = run(import, sample, exported, mode, true);
        EXPECT_TRUE(back.ran);
        EXPECT_TRUE(back.counts.invalidRows.isEmpty()) << back.counts.invalidRows.value(0).second.toStdString();
        EXPECT_TRUE(back.counts.lostRows.isEmpty()) << back.counts.lostRows.value(0).toStdString();
        EXPECT_EQ(changedFields(whole, sorted(withoutDerived(dump(tables), sample.derived))), QStringList());
      }
    }
  }
}

// Mode "init" with a sheet that leaves out a row its table holds names, in
// its last question, how many rows it would delete for good and what each
// holds; no keeps the table as it was.
TEST_F(ImportRound, EveryReplacingImportNamesTheRowsItWouldDeleteBeforeItDeletesThem) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (!import.open(dataFolder(), sample.month)->sheetImport().initAllowed || sample.wholeSheet) continue;
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    seed(import, sample);
    const std::map<QString, QByteArray> before = tableBytes(tables);
    asked.clear();
    EXPECT_FALSE(run(import, sample, {sample.captions, sample.good}, u"init"_s, false).ran);
    EXPECT_TRUE(tableBytes(tables) == before) << "the table changed before the last answer";
    EXPECT_TRUE(asked.value(asked.size() - 1).contains(u"건은 새로 저장할 엑셀 자료에 없어서 삭제됩니다.\r - "_s))
        << asked.join(u'\n').toStdString();
    EXPECT_TRUE(run(import, sample, {sample.captions, sample.good}, u"init"_s, true).ran);
    EXPECT_FALSE(tableBytes(tables) == before);
  }
}

// A sheet as other programs leave one, loaded as the import screen loads
// it: an error cell and a formula whose value the file does not hold
// refuse their rows, naming the cell; a merged cell gives its value to the
// row below it too; a used range that runs on to the sheet's last row
// costs nothing and counts no blank row.
TEST_F(ImportRound, EveryImportTakesCellsAsAnotherProgramLeftThem) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (sample.wholeSheet || sample.text < 0) continue;
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    const QString column = sheetColumnLetters(sample.text);
    const QString sheetFile = root() + u"/another.xlsx"_s;
    writeAsAnotherProgram(sheetFile, {{u"자료"_s,
                                       {sample.captions,
                                        with(sample.other, sample.text, u"#N/A"_s),                  // 2
                                        with(sample.other, sample.text, u"=VLOOKUP(A3,Z:Z,1,0)"_s),  // 3
                                        with(sample.other, sample.text, u"병합"_s),                  // 4
                                        with(sample.good, sample.text, QString())},                  // 5
                                       {column + u"4:"_s + column + u"5"_s},
                                       1048576}});
    const std::unique_ptr<ImportSession> session = import.open(dataFolder(), sample.month);
    const LoadedSheet loaded(sheetFile, 2, session->sheetImport().ownCaptions);
    told.clear();
    const ImportDialogue dialogue{[](const QString&) { return true; },
                                  [this](const QString& message) { told.append(message); }};
    const SheetImportResult result =
        runSheetImport(dataFolder(), session->sheetImport(), loaded.rows(), u"over"_s, dialogue, loaded.summary());
    ASSERT_TRUE(result.ran) << told.join(u'\n').toStdString();
    EXPECT_EQ(result.counts.rows, 4) << "the empty rows down to the sheet's last are no rows";
    QStringList refusals;
    for (const auto& [row, reason] : result.counts.invalidRows) refusals.append(u"%1: %2"_s.arg(row).arg(reason));
    EXPECT_EQ(refusals, (QStringList{u"2: %1열 \"#N/A\": 오류 값이 든 칸입니다"_s.arg(column),
                                     u"3: %1열 \"=VLOOKUP(A3,Z:Z,1,0)\": 값이 저장되지 않은 수식입니다 (엑셀에서 열어 다시 저장하십시오)"_s.arg(column)}));
    const QStringList after = dump(tables);
    EXPECT_FALSE(after.join(u'\n').contains(u"#N/A"_s));
    // A lookup table knows an entry by its value: two equal values are one.
    if (sample.textStored && !import.name.startsWith(u"ILTable"_s)) {
      EXPECT_GE(std::count_if(after.begin(), after.end(), [](const QString& row) { return row.contains(u"병합"_s); }), 2)
          << "the merged cell's value in the row it covers too";
    }
  }
}

// The door of the imports: what a cell becomes in a field of each kind, or
// the reason it is refused. The rows marked everyImport also go through
// every import that has a column of their kind.
struct DoorCase {
  DoorKind kind;
  const char* cell;
  const char* value;   // stored; empty with a refusal
  const char* reason;  // part of the refusal; "" when stored
  bool everyImport = true;
  bool anyMonth = false;  // a day of no month in particular (a member's agreed day)
};
const DoorCase kDoorCases[] = {
    {DoorKind::Amount, "1,234원", "1234", ""},
    {DoorKind::Amount, " ₩5,000 ", "5000", ""},
    {DoorKind::Amount, "123,456", "123456", ""},
    {DoorKind::Amount, "300.0", "300", ""},
    {DoorKind::Amount, "300.00", "300", "", false},
    {DoorKind::Amount, "３００００", "30000", ""},
    {DoorKind::Amount, "1,5", "", "쉼표가 세 자리마다"},
    {DoorKind::Amount, "12,34", "", "쉼표가 세 자리마다"},
    {DoorKind::Amount, "1.000", "", "점(.)으로 세 자리를 나눈"},
    {DoorKind::Amount, "1.000.000", "", "점(.)으로 세 자리를 나눈", false},
    {DoorKind::Amount, "1234.5", "", "원 단위로 떨어지지"},
    {DoorKind::Amount, "12a3", "", "금액이 아닙니다"},
    {DoorKind::Amount, "5천원", "", "금액이 아닙니다"},
    {DoorKind::Amount, "-500", "", "0원 이상"},
    {DoorKind::Amount, "1234567890123", "", "10자리를 넘는"},
    {DoorKind::SignedAmount, "-500", "-500", ""},
    {DoorKind::Text, "가나다라마", "가나다라마", ""},
    {DoorKind::Text, "가나다라마바", "", "10바이트까지 들어갑니다 (12바이트)"},
    {DoorKind::Text, "웃음😀", "", "저장할 수 없는 글자", false},
    {DoorKind::Date, "2024-3-5", "2024.03.05", ""},
    {DoorKind::Date, "2024-03-05", "2024.03.05", ""},
    {DoorKind::Date, "20250101", "2025.01.01", ""},
    {DoorKind::Date, "２０２６.１２.１５", "2026.12.15", ""},
    {DoorKind::Date, "2026．12．15", "2026.12.15", ""},
    {DoorKind::Date, "2026／3／5", "2026.03.05", "", false},
    {DoorKind::Date, "2024. 3. 5.", "2024.03.05", "", false},
    {DoorKind::Date, "2024년 3월 5일", "2024.03.05", "", false},
    {DoorKind::Date, "24.03.05", "2024.03.05", "", false},
    {DoorKind::Date, "2024/3/5", "2024.03.05", "", false},
    {DoorKind::Date, "2024-03-05 00:00:00", "2024.03.05", "", false},
    {DoorKind::Date, "2024.03", "2024.03.01", "", false},
    {DoorKind::Date, "2024.02.30", "", "없는 날짜"},
    {DoorKind::Date, "12a", "", "없는 날짜"},
    {DoorKind::Date, "2026x12y15", "", "없는 날짜"},
    {DoorKind::Date, "2026 12 15", "", "없는 날짜", false},
    {DoorKind::Date, "2026.12.15x", "", "없는 날짜", false},
    {DoorKind::Date, "45356", "", "없는 날짜"},  // a text of digits is no serial day
    {DoorKind::Month, "202403", "2024.03", "", false},
    {DoorKind::Month, "2024-3", "2024.03", "", false},
    {DoorKind::Month, "2024년 3월", "2024.03", "", false},
    {DoorKind::Month, "２０２４／０３", "2024.03", "", false},
    {DoorKind::Month, "20261", "", "없는 년월"},
    {DoorKind::Month, "2024.13", "", "없는 년월", false},
    {DoorKind::Month, "2024 03", "", "없는 년월", false},
    {DoorKind::Day, "5", "05", ""},
    {DoorKind::Day, "０５", "05", "", false},
    {DoorKind::Day, "2024.06.30", "30", ""},
    {DoorKind::Day, "00", "", "없는 날"},
    {DoorKind::Day, "31", "", "2024년 6월에 없는 날"},
    {DoorKind::Day, "ab", "", "없는 날"},
    {DoorKind::Day, "2024.10.07", "", "6월이 아닌 날짜"},
    {DoorKind::Day, "31", "31", "", false, true},
    {DoorKind::Day, "32", "", "1일부터 31일까지", false, true},
    {DoorKind::Digits, "１２３－４５６", "123-456", ""},
    {DoorKind::Digits, "123a", "", "숫자와 '-' 밖의"},
};

TEST(ImportDoor, EachKindStoresOrRefusesWithItsReason) {
  for (const DoorCase& c : kDoorCases) {
    SCOPED_TRACE(c.cell);
    const DoorValue value =
        throughDoor({c.kind, u"칸"_s, 10, c.anyMonth ? QDate() : QDate(2024, 6, 1)}, QString::fromUtf8(c.cell));
    EXPECT_EQ(value.value, QString::fromUtf8(c.value));
    if (*c.reason)
      EXPECT_TRUE(value.reason.contains(QString::fromUtf8(c.reason))) << value.reason.toStdString();
    else
      EXPECT_EQ(value.reason, QString());
  }
  // A date cell of a sheet refused is named as the sheet shows it.
  const DoorField day{DoorKind::Day, u"일자"_s, 0, QDate(2024, 6, 1)};
  EXPECT_EQ(doorRefusal(day, u"2024-10-07"_s, throughDoor(day, u"2024-10-07"_s).reason),
            u"일자 \"2024-10-07\": 2024년 6월이 아닌 날짜입니다"_s);
}

// Every import reads its amounts, texts and dates through the door: a cell
// the door refuses refuses its row, naming its sheet row and the door's
// reason; one it stores is stored as the door reads it.
TEST_F(ImportRound, EveryImportReadsItsCellsThroughTheDoor) {
  const std::map<QString, Sample> known = samples();
  // Wider than any field the samples' texts go to.
  const QString tooLong = u"가"_s.repeated(120);
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (sample.wholeSheet) continue;
    SCOPED_TRACE(import.name.toStdString());
    struct Row {
      QStringList cells;
      QString reason;  // why it is refused; "" stored
      QString value;   // what the books hold of the cell when stored
      QString cell;    // the cell as the sheet spells it
    };
    QList<Row> rows;
    for (const DoorCase& c : kDoorCases) {
      if (!c.everyImport) continue;
      const bool amount = c.kind == DoorKind::Amount || c.kind == DoorKind::SignedAmount;
      const int column = amount                        ? sample.amount
                         : c.kind == DoorKind::Date    ? sample.date
                         : c.kind == DoorKind::Day     ? sample.day
                         : c.kind == DoorKind::Digits  ? sample.digits
                                                       : -1;
      // Amounts below 0 are refused by the door for money that moved and by
      // the books themselves elsewhere (a bill's range); the samples' fields
      // are of widths of their own.
      if (column < 0 || QByteArray(c.cell).contains("1234567890123") || QByteArray(c.cell).startsWith('-')) continue;
      rows.append({with(sample.other, column, QString::fromUtf8(c.cell)), QString::fromUtf8(c.reason),
                   QString::fromUtf8(c.value), QString::fromUtf8(c.cell)});
    }
    if (sample.text >= 0 && sample.textStored)
      rows.append({with(sample.other, sample.text, tooLong), u"바이트까지 들어갑니다"_s, {}, tooLong});
    for (const auto& [row, reason, value, cell] : rows) {
      SCOPED_TRACE(row.join(u'|').left(60).toStdString());
      freshBooks();
      seed(import, sample);
      const QStringList before = dump(import.tables(dataFolder(), sample.month));
      const SheetImportResult result = run(import, sample, {sample.captions, row}, u"over"_s, true);
      ASSERT_TRUE(result.ran);
      if (reason.isEmpty()) {
        EXPECT_TRUE(result.counts.invalidRows.isEmpty()) << result.counts.invalidRows.value(0).second.toStdString()
                                                         << told.join(u'\n').toStdString();
        // The books hold the cell as the door reads it, never as the sheet
        // spells it.
        const QStringList after = dump(import.tables(dataFolder(), sample.month));
        const auto held = [&](const QString& text) {
          return std::any_of(after.begin(), after.end(), [&](const QString& written) { return written.contains(text); });
        };
        EXPECT_TRUE(held(value)) << "no row holds " << value.toStdString();
        if (!value.contains(cell.trimmed())) {
          EXPECT_FALSE(held(cell.trimmed())) << "a row holds the cell as spelt";
        }
        continue;
      }
      ASSERT_EQ(result.counts.invalidRows.size(), 1);
      EXPECT_EQ(result.counts.invalidRows[0].first, 2);
      EXPECT_TRUE(result.counts.invalidRows[0].second.contains(reason)) << result.counts.invalidRows[0].second.toStdString();
      EXPECT_EQ(dump(import.tables(dataFolder(), sample.month)), before);
    }
  }
}

// A small sheet whose first cell, 1,000 characters, is merged over the whole
// sheet (or over A1:IV1000, 256,000 cells) is refused by name as the import
// screen loads it, at its first row: within seconds, and nothing of it is
// left in the temporary folder. A merge within the ceiling is read, its
// spool about two bytes a character it shows.
TEST_F(ImportRound, ASheetMergedOverEverythingIsRefusedByNameBeforeItsSpoolGrows) {
  const QString temporary = root() + u"/tmp"_s;
  ASSERT_TRUE(QDir().mkpath(temporary));
  const QByteArray temporaryBefore = qgetenv("TMPDIR");
  qputenv("TMPDIR", temporary.toLocal8Bit());
  const auto restore = qScopeGuard([&] { qputenv("TMPDIR", temporaryBefore); });
  const QList<RegisteredImport> imports = everyImport();
  const RegisteredImport& seekers =
      *std::find_if(imports.begin(), imports.end(), [](const RegisteredImport& i) { return i.name == u"구직자"_s; });
  freshBooks();
  const std::unique_ptr<ImportSession> session = seekers.open(dataFolder(), {});
  const QString value = u"가"_s.repeated(1000);
  const struct {
    const char* range;
    bool refused;
  } cases[] = {{"A1:XFD1048576", true}, {"A1:IV1000", true}, {"A2:C1001", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const QString sheetFile = root() + u"/merged.xlsx"_s;
    writeAsAnotherProgram(sheetFile, {{u"자료"_s, {{value}, {value}}, {QString::fromLatin1(c.range)}}});
    QElapsedTimer timer;
    timer.start();
    try {
      const LoadedSheet loaded(sheetFile, 2, session->sheetImport().ownCaptions);
      EXPECT_FALSE(c.refused);
      const QFileInfoList spools = QDir(temporary).entryInfoList(QDir::Files);
      ASSERT_EQ(spools.size(), 1);
      constexpr qint64 kShown = 1000 * 3 * 1000 + 1000;  // the merge's cells, and row 1
      EXPECT_LT(spools[0].size(), 2 * kShown + kShown / 100);
      EXPECT_EQ(loaded.summary().rows, 1001);
    } catch (const Failure& failure) {
      EXPECT_TRUE(c.refused) << failure.text().toStdString();
      EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
      EXPECT_TRUE(failure.text().contains(u"16,777,216"_s)) << failure.text().toStdString();
      EXPECT_TRUE(failure.text().contains(u"merged.xlsx"_s)) << failure.text().toStdString();
      // Refused at its first row: not one row of copies was handed on.
      int handedOn = 0;
      EXPECT_THROW(sheet::forEachRow(sheetFile, [&handedOn](int, const QStringList&) { return ++handedOn > 0; }), Failure);
      EXPECT_EQ(handedOn, 0);
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), QStringList()) << "a spool left behind";
  }
}

// An own export whose rows stand on two sheets of one workbook, each under
// the export's caption row (on its first row, or under a title), is
// refused whole as the import screen loads it, naming both sheets: no sheet
// is read in part, so mode "init" never takes the other sheet's rows for
// rows the sheet lacks.
TEST_F(ImportRound, EveryOwnExportOnTwoSheetsIsRefusedNamingThem) {
  const QList<QStringList> title = {{u"구인구직 명단"_s}, {}};
  const struct {
    const char* name;
    QList<QStringList> first, second;  // the rows above each sheet's captions
  } cases[] = {{"both on their first rows", {}, {}},
               {"the second under a title", {}, title},
               {"both under a title", title, title}};
  forEveryOwnExport([&](const RegisteredImport& import, const Sample& sample, const OwnExport& own) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const QString sheetFile = root() + u"/two.xlsx"_s;
      writeAsAnotherProgram(sheetFile, {{u"메모"_s, {{u"다시 저장한 파일"_s}}},
                                        {u"자료"_s, c.first + own.rows.first(2)},
                                        {u"자료 (2)"_s, c.second + QList<QStringList>{own.rows[0]} + own.rows.mid(2)}});
      const std::unique_ptr<ImportSession> session = import.open(dataFolder(), sample.month);
      try {
        const LoadedSheet loaded(sheetFile, 2, session->sheetImport().ownCaptions);
        ADD_FAILURE() << "a workbook of two sheets of the export was loaded";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::InvalidArgument);
        EXPECT_TRUE(failure.text().contains(u"'자료', '자료 (2)'"_s)) << failure.text().toStdString();
      }
      EXPECT_EQ(sorted(dump(own.tables)), own.whole);
    }
  });
}

// Rows an office puts above the caption row of a sheet, with the ranges it
// merges.
struct Headings {
  const char* name;
  QList<QStringList> rows;
  QStringList merged;
};

// Heading rows over a sheet of columns columns: a title merged over every
// column, a subtitle, a group row (its groups merged over the columns in
// turn) and an empty row; one empty row; one title.
QList<Headings> headingsOver(qsizetype columns) {
  const QString title = u"구인구직 명단 (사무실 보관용)"_s;
  const QString last = sheetColumnLetters(int(columns) - 1);
  QStringList groups(columns);
  QStringList merged{u"A1:"_s + last + u'1'};
  const QStringList names = {u"인적사항"_s, u"연락처"_s, u"구직조건"_s, u"기타"_s};
  for (qsizetype group = 0; group < names.size(); ++group) {
    const qsizetype from = columns * group / names.size(), to = columns * (group + 1) / names.size() - 1;
    if (from > to) continue;
    groups[from] = names[group];
    if (to > from) merged.append(sheetColumnLetters(int(from)) + u'3' + u':' + sheetColumnLetters(int(to)) + u'3');
  }
  return {{"a title merged over every column, a subtitle, a group row and an empty row",
           {{title}, {u"2024년 3월 5일 현재"_s}, groups, {}},
           merged},
          {"one empty row", {{}}, {}},
          {"one title row", {{title}}, {}}};
}

// Every import's own export an office put heading rows above is read by its
// caption row in every mode the import offers: nothing is written by
// position (the whole record comes back unchanged, no row refused), mode
// "init" deletes nothing, and the closing box names the rows left out.
TEST_F(ImportRound, EveryOwnExportUnderHeadingRowsComesBackByItsCaptions) {
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (!import.exportRows) continue;
    SCOPED_TRACE(import.name.toStdString());
    const QStringList tables = import.tables(dataFolder(), sample.month);
    freshBooks();
    seed(import, sample);
    if (!sample.wholeSheet) fillEveryField(tables.first(), sample);
    const QStringList whole = sorted(dump(tables));
    const QList<QStringList> exported = import.exportRows(dataFolder(), sample.month);
    const bool initOffered = import.open(dataFolder(), sample.month)->sheetImport().initAllowed;
    for (const Headings& headings : headingsOver(exported[0].size())) {
      SCOPED_TRACE(headings.name);
      const QString sheetFile = root() + u"/headed.xlsx"_s;
      writeAsAnotherProgram(sheetFile, {{u"자료"_s, headings.rows + exported, headings.merged}});
      const QString named = u"제목 줄(엑셀 %1행) 위에 있는 머리글"_s.arg(headings.rows.size() + 1);
      for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
        if (mode == u"init" && !initOffered) continue;
        SCOPED_TRACE(mode.toStdString());
        told.clear();
        const SheetImportResult back = runLoaded(import, sample, sheetFile, mode);
        EXPECT_TRUE(back.ran) << told.join(u'\n').toStdString();
        EXPECT_TRUE(back.counts.invalidRows.isEmpty()) << back.counts.invalidRows.value(0).second.toStdString();
        EXPECT_TRUE(back.counts.lostRows.isEmpty()) << back.counts.lostRows.value(0).toStdString();
        EXPECT_EQ(back.counts.headingRows, headings.rows.size());
        EXPECT_TRUE(importReport(back.counts).contains(named)) << importReport(back.counts).toStdString();
        EXPECT_EQ(changedFields(whole, sorted(dump(tables))), QStringList());
      }
    }
  }
}

// Mode "init" with an own export one of whose rows a person made
// unstorable (an amount that is none, or a date or text no field takes)
// names, at its question, that row's record as one deleted for a value
// that is not right, never as one the sheet lacks: for every import that
// knows its records by a key its rows spell, which is every one but those
// named here; those say the record may be either.
TEST_F(ImportRound, EveryReplacingImportNamesTheRecordOfARefusedRowAsRefused) {
  const QStringList keyless = {u"상담일지"_s, u"출고현황"_s};
  forEveryOwnExport([&](const RegisteredImport& import, const Sample& sample, const OwnExport& own) {
    if (!own.initOffered) return;
    const bool keyed = !keyless.contains(import.name);
    ASSERT_EQ(bool(import.open(dataFolder(), sample.month)->sheetImport().recordKey), keyed)
        << "give its rows a record key";
    QList<QStringList> sheet = own.rows;
    sheet[1] = sample.amount >= 0 ? with(sheet[1], sample.amount, u"12a3"_s)
                                  : with(sheet[1], 1, u"가"_s.repeated(130));
    asked.clear();
    EXPECT_FALSE(run(import, sample, sheet, u"init"_s, false).ran);
    const QString question = asked.value(asked.size() - 1);
    EXPECT_TRUE(question.contains(keyed ? u"1건은 엑셀의 행이 값이 올바르지 않아 저장되지 않으므로 삭제됩니다."_s
                                        : u"건은 새로 저장할 엑셀 자료에 없거나 그 행의 값이 올바르지 않아 삭제됩니다."_s))
        << question.toStdString();
    EXPECT_FALSE(question.contains(u"없어서 삭제됩니다"_s)) << question.toStdString();
    EXPECT_EQ(sorted(dump(own.tables)), own.whole);
  });
}

// A row a person added to a book's own export with a day the door refuses
// is refused in every mode, naming its sheet row, and in mode "init" too:
// a book keeps such a day only in an entry that held it. The rest of the
// export comes back as the book held it.
TEST_F(ImportRound, EveryBookRefusesARowAddedToItsExportWithADayTheDoorRefuses) {
  const std::map<QString, QStringList> refusedDays = {
      {u"은행장부"_s, {u"2026.13.45"_s, u"2026.02.30"_s, u"R-1234"_s}},
      {u"금전출납부"_s, {u"32"_s, u"45"_s}}};
  const std::map<QString, Sample> known = samples();
  for (const RegisteredImport& import : everyImport()) {
    const Sample& sample = known.at(import.name);
    if (sample.computed < 0) continue;
    ASSERT_TRUE(refusedDays.count(import.name)) << import.name.toStdString() << ": give its book days it refuses";
    const QStringList tables = import.tables(dataFolder(), sample.month);
    for (const QString& day : refusedDays.at(import.name)) {
      for (const QString& mode : {u"skip"_s, u"over"_s, u"init"_s}) {
        SCOPED_TRACE((import.name + u' ' + day + u' ' + mode).toStdString());
        freshBooks();
        seed(import, sample);
        const QStringList whole = sorted(dump(tables));
        QList<QStringList> sheet = import.exportRows(dataFolder(), sample.month);
        sheet.append(with(with(sheet[1], 0, day), 1, u"더한 줄"_s));
        const SheetImportResult back = run(import, sample, sheet, mode, true);
        EXPECT_TRUE(back.ran);
        ASSERT_EQ(back.counts.invalidRows.size(), 1);
        EXPECT_EQ(back.counts.invalidRows[0].first, int(sheet.size()));
        EXPECT_TRUE(back.counts.invalidRows[0].second.contains(u'"' + day + u'"'))
            << back.counts.invalidRows[0].second.toStdString();
        EXPECT_EQ(sorted(dump(tables)), whole);
      }
    }
  }
}

}  // namespace

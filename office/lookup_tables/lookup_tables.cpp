#include "office/lookup_tables/lookup_tables.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/routines/text_routines.h"

#include "platform/dbf/table.h"

#include <algorithm>

namespace {

const LookupTableMember kMembers[] = {
    {1, QStringLiteral("국적"), QStringLiteral("&2. 테이블:국적"), 10, 3, xOpenILTABLE01},
    {2, QStringLiteral("분류"), QStringLiteral("&B. 테이블:구인(구직)분류"), 30, 3, xOpenILTABLE02},
    {3, QStringLiteral("구인경로"), QStringLiteral("&A. 테이블:구인경로"), 10, 3, xOpenILTABLE03},
    {5, QStringLiteral("최종학력"), QStringLiteral("&3. 테이블:최종학력"), 10, 3, xOpenILTABLE05},
    {6, QStringLiteral("운전여부"), QStringLiteral("&4. 테이블:운전여부"), 10, 3, xOpenILTABLE06},
    {7, QStringLiteral("종교"), QStringLiteral("&5. 테이블:종교"), 10, 3, xOpenILTABLE07},
    {8, QStringLiteral("특기"), QStringLiteral("&6. 테이블:특기"), 10, 3, xOpenILTABLE08},
    {9, QStringLiteral("애완동물"), QStringLiteral("&7. 테이블:애완동물"), 10, 3, xOpenILTABLE09},
    {10, QStringLiteral("결혼"), QStringLiteral("&8. 테이블:결혼"), 10, 3, xOpenILTABLE10},
    {12, QStringLiteral("구인결과"), QStringLiteral("&F. 테이블:구인결과"), 18, 3, xOpenILTABLE12},
    {13, QStringLiteral("회비관리"), QStringLiteral("&E. 테이블:회비관리"), 30, 3, xOpenILTABLE13},
    {14, QStringLiteral("구직결과"), QStringLiteral("&G. 테이블:구직결과"), 18, 3, xOpenILTABLE14},
    {15, QStringLiteral("알선상태"), QStringLiteral("&C. 테이블:알선상태(구직)"), 18, 3, xOpenILTABLE15},
    {16, QStringLiteral("알선상태"), QStringLiteral("&D. 테이블:알선상태(구인)"), 18, 3, xOpenILTABLE16},
    {17, QStringLiteral("교통편"), QStringLiteral("&H. 테이블:교통편"), 12, 3, xOpenILTABLE17},
    {18, QStringLiteral("상담방법"), QStringLiteral("&I. 테이블:상담방법"), 10, 4, xOpenILTABLE18},
    {19, QStringLiteral("상담영역"), QStringLiteral("&J. 테이블:상담영역"), 10, 4, xOpenILTABLE19},
};

QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// Selects order for the length of a scope, then the order the table had.
class OrderScope {
 public:
  OrderScope(dbf::Table& table, int order) : m_table(table), m_saved(table.order()) { table.setOrder(order); }
  ~OrderScope() {
    // A failure to put the order back cannot be reported from here; the
    // failure that ends the work is the one the user sees.
    try {
      m_table.setOrder(m_saved);
    } catch (...) {
    }
  }
  OrderScope(const OrderScope&) = delete;
  OrderScope& operator=(const OrderScope&) = delete;

 private:
  dbf::Table& m_table;
  int m_saved;
};

int valueOrder(const dbf::Table& table) { return table.orderOf(u"DATA"); }

// Whether the value order holds value: its row is made current then.
bool seekValue(dbf::Table& table, const LookupTableMember& member, const QString& value) {
  // The value as the field holds it (padded, or cut to the field's width):
  // it matches the whole value only, not a longer value that begins with
  // it, and a value too long for the field is found again.
  const QString stored = xPadRight(value, member.dataWidth);
  return table.seek(stored) && table.text(u"DATA") == stored;
}

// Marks the current row deleted, as far as the engine lets it; the failure
// that led here is the one reported.
void discardRow(dbf::Table& table) {
  try {
    table.cancel();
    table.deleteRecord();
  } catch (...) {
  }
}

// The display order of an imported row: a number zero-filled as the editor
// stores it, so that it sorts among the others; any other text as it
// stands; for a blank one the row's record number.
QString importedSeq(const LookupTableMember& member, const QString& order, qint64 recNo) {
  if (xIsBlank(order)) return xPadLeft(QString::number(recNo), member.seqWidth, u'0');
  const QString trimmed = order.trimmed();
  const bool number = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  return number ? lookupSeqText(member, trimmed) : order;
}

}  // namespace

QString LookupTableMember::caption() const { return QStringLiteral(" 테이블:") + label; }

QString LookupTableMember::fileName() const { return QStringLiteral("ILTABLE%1.DBF").arg(twoDigits(number)); }

QString LookupTableMember::editorKey() const { return QStringLiteral("ILTable") + twoDigits(number); }

QString LookupTableMember::pickerKey() const {
  return (isConsultationList() ? QStringLiteral("IKItem") : QStringLiteral("ILItem")) + twoDigits(number);
}

QString LookupTableMember::newCaption() const {
  return number == 2 || number == 13 ? QStringLiteral("신규[F2]") : QStringLiteral("입력[F2]");
}

const QList<LookupTableMember>& lookupTableMembers() {
  static const QList<LookupTableMember> members(std::begin(kMembers), std::end(kMembers));
  return members;
}

const LookupTableMember* lookupTableMember(int number) {
  for (const LookupTableMember& member : lookupTableMembers())
    if (member.number == number) return &member;
  return nullptr;
}

QString lookupSeqText(const LookupTableMember& member, QStringView typed) {
  return xPadLeft(typed.trimmed(), member.seqWidth, u'0');
}

LookupColors readLookupColors(const dbf::Table& table) {
  return {quint32(qint64(table.number(u"COLOR"))), quint32(qint64(table.number(u"FCOLOR")))};
}

void writeLookupRow(dbf::Table& table, const QString& seq, const QString& data,
                    const std::optional<LookupColors>& colors) {
  table.lockRecord();
  try {
    table.setText(u"SEQ", seq);
    table.setText(u"DATA", data);
    if (colors) {
      table.setNumber(u"COLOR", colors->background);
      table.setNumber(u"FCOLOR", colors->text);
    }
    table.commit();
  } catch (...) {
    // Nothing half-set may be written by the unlock below.
    table.cancel();
    table.unlockRecord();
    throw;
  }
  table.unlockRecord();
}

QString lookupEntryRefusal(dbf::Table& table, const LookupTableMember& member, const QString& value,
                           qint64 ownRecNo) {
  const QString entry = value.trimmed();
  if (entry.isEmpty())
    return QStringLiteral("%1 항목의 내용이 비어있습니다.\r\r내용을 입력한 후 다시 저장하십시오.").arg(member.label);
  const qint64 recNo = table.recNo();
  bool taken = false;
  {
    const OrderScope byValue(table, valueOrder(table));
    // Rows that already share the value (written before values were
    // checked) are passed over when they are this one.
    const QString stored = xPadRight(entry, member.dataWidth);
    for (bool more = seekValue(table, member, entry); more && !taken;
         table.skip(), more = !table.eof() && table.text(u"DATA") == stored)
      taken = table.recNo() != ownRecNo;
  }
  table.go(recNo);
  if (!taken) return {};
  return QStringLiteral("[%1] 은(는) 이미 등록되어 있는 %2 입니다.\r\r같은 내용은 두번 등록할 수 없습니다.")
      .arg(entry, member.label);
}

void renumberLookupTable(dbf::Table& table, const LookupTableMember& member) {
  const qint64 recNo = table.recNo();
  {
    const OrderScope byValue(table, valueOrder(table));
    qint64 running = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
      ++running;
      table.lockRecord();
      table.setText(u"SEQ", xPadLeft(QString::number(running), member.seqWidth, u'0'));
      table.commit();
      table.unlockRecord();
    }
  }
  table.go(recNo);
}

std::optional<std::pair<qsizetype, qsizetype>> lookupCaptionColumns(const QStringList& firstRow) {
  bool captions = false;
  for (const QString& cell : firstRow) {
    const QString caption = cell.trimmed();
    if (caption.isEmpty()) continue;
    if (caption != kLookupOrderCaption && caption != kLookupValueCaption) return std::nullopt;
    captions = true;
  }
  if (!captions) return std::nullopt;
  const auto columnOf = [&firstRow](const QString& caption) {
    for (qsizetype c = 0; c < firstRow.size(); ++c)
      if (firstRow[c].trimmed() == caption) return c;
    return qsizetype(-1);
  };
  return std::pair{columnOf(kLookupOrderCaption), columnOf(kLookupValueCaption)};
}

QList<QStringList> lookupSheetRows(const QList<QStringList>& sheet) {
  if (sheet.isEmpty()) return {};
  const std::optional<std::pair<qsizetype, qsizetype>> columns = lookupCaptionColumns(sheet.first());
  if (!columns) return sheet;
  const auto [order, value] = *columns;
  QList<QStringList> rows;
  for (qsizetype r = 1; r < sheet.size(); ++r)
    rows.append({order < 0 ? QString() : sheet[r].value(order), value < 0 ? QString() : sheet[r].value(value)});
  return rows;
}

QList<LookupImportOutcome> importLookupRows(dbf::Table& table, const LookupTableMember& member,
                                            const QList<QStringList>& rows,
                                            const std::function<void(int row)>& progress) {
  QList<LookupImportOutcome> outcomes;
  const OrderScope byValue(table, valueOrder(table));
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (progress) progress(int(r));
    const QStringList& cells = rows[r];
    const QString order = cells.value(0);
    const QString value = cells.value(1).trimmed();
    if (value.isEmpty()) {
      outcomes.append(LookupImportOutcome::Skipped);
      continue;
    }
    const bool found = seekValue(table, member, value);
    if (!found) table.append();
    const QString seq = importedSeq(member, order, table.recNo());
    try {
      writeLookupRow(table, seq, value);
    } catch (...) {
      // The row appended for a value that could not be written never was
      // a value: no list may show it as a blank one.
      if (!found) discardRow(table);
      throw;
    }
    outcomes.append(found ? LookupImportOutcome::Updated : LookupImportOutcome::Added);
  }
  return outcomes;
}

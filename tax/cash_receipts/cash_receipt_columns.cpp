/*
 * Turns a list of field names into grid columns, taking each caption from one shared table unless
 * the caller replaces it, and giving the four amount fields a right-aligned number format. The
 * order of the names becomes the order of the columns.
 */
#include "tax/cash_receipts/cash_receipt_columns.h"

#include "foundation/routines/mask_routines.h"

#include <QHash>

namespace {

const QHash<QString, QString>& captions() {
  static const QHash<QString, QString> captions = {
      {"SLEC01", "발행일자"}, {"SLEC02", "년월"},     {"SLEC03", "구분"},     {"SLEC04", "신분확인"},
      {"SLEC05", "승인번호"}, {"SLEC06", "공급가액"}, {"SLEC07", "부가세"},   {"SLEC08", "봉사료"},
      {"SLEC09", "합계금액"}, {"SLEC10", "승인상태"}, {"SLEC11", "원거래"},   {"SLEC12", "원거래일"},
      {"SLEC13", "처리결과"}, {"SLEC14", "고객번호"}, {"SLEC15", "고객명"},   {"SLEC16", "구분"},
      {"SLEC17", "품목"},     {"SLEC18", "영수증번호"}, {"SLEC21", "취소일자"}, {"SLEC22", "취소승인"},
      {"SLEC23", "취소사유"}, {"SLEC24", "발행일시"}};
  return captions;
}

// The pattern is copied into the returned function, which outlives this call. Stored "1234500"
// shows as "1,234,500"; a blank field converts to 0.
std::function<QString(const QString&)> amountFormat(const QString& pattern) {
  return [pattern](const QString& stored) { return formatFloat(stored.trimmed().toDouble(), pattern); };
}

}  // namespace

QList<dbf::GridColumn> cashReceiptColumns(const QStringList& fields, const QList<std::pair<QString, QString>>& titles) {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  QList<dbf::GridColumn> columns;
  for (const QString& field : fields) {
    QString title = captions().value(field);
    // A field named twice in titles gets the later caption; one without any caption gets an empty
    // heading.
    for (const auto& [named, caption] : titles)
      if (named == field) title = caption;
    if (field == u"SLEC06" || field == u"SLEC09")
      columns.append({field, title, right, amountFormat(QStringLiteral("###,###,##0"))});
    else if (field == u"SLEC07" || field == u"SLEC08")
      columns.append({field, title, right, amountFormat(QStringLiteral("##,###,##0"))});
    else
      columns.append({field, title});
  }
  return columns;
}

#include "callmark/serial/caller_id_parser.h"

QString CallerIdParser::clockText() const { return now().toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

void CallerIdParser::report(const ParsedCall& call) const {
  if (m_context.call) m_context.call(call);
}

void CallerIdParser::noteStatus(const QString& deviceText) const {
  if (!m_context.note) return;
  m_context.note({QString(), QStringLiteral(" 현재시간: ") + now().toString(QStringLiteral("HH:mm:ss")),
                  deviceText + QStringLiteral(" 시리얼포트 COM") + QString::number(m_context.port),
                  QStringLiteral(" 에서 정상적으로 동작하고 있습니다.")});
}

int leadingNumber(QStringView text) {
  const QStringView trimmed = text.trimmed();
  qsizetype digits = 0;
  while (digits < trimmed.size() && trimmed[digits].isDigit() && trimmed[digits].unicode() < 0x80) ++digits;
  return digits == 0 ? 0 : trimmed.left(qMin<qsizetype>(digits, 9)).toInt();
}

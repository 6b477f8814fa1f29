/*
 * Wraps search text as a string literal that tokenize() reads back unchanged, choosing a delimiter
 * the text does not contain.
 */
#include "platform/dbf/expression.h"

#include "platform/dbf/expression_program.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

namespace dbf {

QString quoteLiteral(QStringView text) {
  // Checked first, so the user gets a message about the search text instead of a CompileError from
  // the lexer.
  if (const qsizetype bad = cp949::firstUnencodable(text); bad >= 0)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("찾을 글자 '%1'은(는) 자료에 저장될 수 없는 글자(CP949 밖)라서 찾을 수 없습니다.")
                      .arg(expr::characterAt(text, bad)));
  // A literal has no escapes: it ends at the first delimiter like its own.
  if (!text.contains(u'"')) return QStringLiteral("\"%1\"").arg(text);
  if (!text.contains(u'\'')) return QStringLiteral("'%1'").arg(text);
  // Only "]" matters, since the lexer never looks for a second "[": 5'6" becomes [5'6"].
  if (!text.contains(u']')) return QStringLiteral("[%1]").arg(text);
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("찾을 글자에 \", ', ] 세 기호가 모두 들어 있어 찾을 수 없습니다. 그 가운데 하나를 빼고 "
                               "찾으세요."));
}

}  // namespace dbf

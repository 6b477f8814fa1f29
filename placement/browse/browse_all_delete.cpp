/*
 * Joins the name, unchanged, and one fixed text into the question.
 */
#include "placement/browse/browse_all_delete.h"

QString browseAllDeleteQuestion(const QString& name) {
  return name + QStringLiteral("\r\r확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 개인신상과 가족사항 등은 삭제되어지나\r"
                               "과거의 간병이력은 삭제되지않습니다.");
}

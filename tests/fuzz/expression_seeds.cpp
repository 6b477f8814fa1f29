// Seeds of the expression fuzz target: the shapes of the system's keys and
// filters, every operator and function, and faults the compiler must
// report.
#include "tests/fuzz/replay_seeds.h"

QList<QByteArray> replaySeeds() {
  return {
      "ILS48",
      "ILS48+ILS01",
      "SUBSTR(ILS48, 1, 4) + LEFT(SLM55, 2) + RIGHT(ILS01, 3)",
      " ( ILS01 >= \"         1\" ) .and. ( ILS01 <= \"        99\") .and. ( ILS48 = \"접수\" )",
      " ( ( \"급여\" $ SLM55 ) .or. ( \"급여\" $ ILS48 ) )",
      "\"홍길동\" $ SLM55 .and. !deleted()",
      "( ILS48 = \"N1\" ) .or. ( ILS48 = \"U1\" ) .or. ( ILS48 == 'D1' ) .or. [x] # ILS01",
      "UPPER(TRIM(SLM55)) != ALLTRIM(LTRIM(RTRIM(ILS48))) .AND. .NOT. EMPTY(ILS01)",
      "STR(AMOUNT, 12, 2) + STR(QTY) + STR(-QTY * 2 / 3 - 1, 5, 1) + DTOS(BORN)",
      "VAL(ILS01) + RECNO() > AMOUNT .or. IIF(PAID, BORN, BORN) < BORN .or. PAID = .t.",
      "QTY / 0 <= 1 .and. 2 + 3 * 4 >= (2 + 3) * 4",
      "IIF(DELETED(), \"가\", 'z') $ SLM55",
      "NOTE",
      "ILS48 = \"abc",
      "((((((((((1))))))))))",
      "- - - - 1 + .5",
      "SUBSTR(ILS48, -3, 1e9)",
      "STR(QTY, 255, 254)",
      "FOO(1, 2",
      ".xor. ! # $ @",
      QByteArray("ILS48 = \"a\"\0         1", 22),
      QByteArray("DELETED() .or. SLM55 = ILS48 .or. QTY > 1\0*", 43),
  };
}

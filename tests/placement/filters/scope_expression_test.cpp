// The expressions of the three filter dialogs, byte for byte, and what the
// engine finds with them in real ledger tables.
#include "placement/filters/scope_expression.h"

#include "platform/dbf/table.h"
#include "tests/support/failure_kind.h"
#include "tests/placement/ledger/ledger_fixture.h"

namespace {

// Checks the filter text built from ticked conditions, then lets the database engine run such
// texts on real rows. A test lists only the conditions it ticks; valuesOf spreads them over a full
// list with one value per condition, in the scope's own order. scopeExpression turns that list
// into one logical expression, and found sets it as a table's filter and collects the codes that
// pass. takeScopeValue is tested apart, as the step that takes the text of the edits before any
// expression is built.
struct Ticked {
  const char* field;
  const char* from;
  // Conditions without a range end keep "_", the same mark the dialogs show for a value never
  // saved.
  const char* to = "_";
};

// The values of scope with the given conditions ticked, every other left at
// its default.
QList<ScopeValue> valuesOf(const ScopeDescription& scope, const QList<Ticked>& ticked) {
  // Value i belongs to condition i, so the list must be as long as the conditions even when
  // nothing is ticked.
  QList<ScopeValue> values(scope.conditions.size());
  for (const Ticked& t : ticked)
    for (qsizetype i = 0; i < scope.conditions.size(); ++i)
      if (scope.conditions[i].field == QLatin1String(t.field))
        values[i] = {true, QString::fromUtf8(t.from), QString::fromUtf8(t.to)};
  return values;
}

struct ExpressionCase {
  const ScopeDescription& scope;
  QList<Ticked> ticked;
  const char* expression;
};

TEST(ScopeExpression, EachKindOfConditionInEachDialog) {
  // With nothing ticked the result is .T., which lets every row through. "=" compares, "$" looks
  // for the value inside the field, and a range becomes two comparisons, so ILM07 from 30 to 45
  // gives >= "30" and <= "45". ILS61 also searches ILS62, and its .or. pair has parentheses of its
  // own so that a neighbouring .and. cannot split it. Quoting moves on as the value demands:
  // double quotes, then apostrophes if it holds a double quote, then brackets if it holds both.
  const ExpressionCase cases[] = {
      {offerScope(), {}, ".T."},
      {placementScope(), {}, ".T."},
      {seekerScope(), {}, ".T."},
      {offerScope(), {{"ILY20", "소개"}}, R"( ( ILY20 = "소개" ))"},
      {offerScope(),
       {{"ILY01", "         1", "        99"}, {"ILY22", "급함  "}},
       R"( ( ILY01 >= "         1" ) .and. ( ILY01 <= "        99") .and. ( "급함  " $ ILY22 ))"},
      {placementScope(), {{"ILS48", "면접"}}, R"( ( ILS48 = "면접" ))"},
      {placementScope(),
       {{"ILS52", "2026.01.01", "2026.12.31"}, {"ILS61", "급함"}},
       R"( ( ILS52 >= "2026.01.01" ) .and. ( ILS52 <= "2026.12.31") .and. )"
       R"(( ( "급함" $ ILS61 ) .or. ( "급함" $ ILS62 ) ))"},
      {seekerScope(), {{"ILM05", "여"}}, R"( ( ILM05 = "여" ))"},
      {seekerScope(), {{"ILM05", "여"}, {"ILM10", "서울"}}, R"( ( ILM05 = "여" ) .and. ( "서울" $ ILM10 ))"},
      {seekerScope(), {{"ILM07", "30", "45"}}, R"( ( ILM07 >= "30" ) .and. ( ILM07 <= "45"))"},
      // Ticked in the table's order, whatever the order of ticking.
      {seekerScope(), {{"ILM15", "버스"}, {"ILM01", "_", ""}},
       R"( ( ILM01 >= "_" ) .and. ( ILM01 <= "") .and. ( ILM15 = "버스" ))"},
      // A value holding a double quote is quoted so that it stays one value.
      {seekerScope(), {{"ILM10", R"(O"NEIL)"}}, R"( ( 'O"NEIL' $ ILM10 ))"},
      {placementScope(), {{"ILS61", R"(a"b'c)"}}, R"( ( ( [a"b'c] $ ILS61 ) .or. ( [a"b'c] $ ILS62 ) ))"},
  };
  for (const ExpressionCase& c : cases)
    EXPECT_EQ(scopeExpression(c.scope, valuesOf(c.scope, c.ticked)), QString::fromUtf8(c.expression))
        << c.expression;
}

TEST(ScopeExpression, AValueNoLiteralCanHoldIsRefused) {
  const ScopeDescription& scope = seekerScope();
  // The value holds a double quote, an apostrophe and a closing bracket, so each of the three ways
  // to quote it would end too early.
  EXPECT_EQ(failureOf([&] { scopeExpression(scope, valuesOf(scope, {{"ILM17", R"(a"b'c]d[)"}})); }),
            Failure::Kind::InvalidArgument);
  // Not ticked, it does not count.
  QList<ScopeValue> values = valuesOf(scope, {});
  // Set without its tick, the same text is never quoted and so cannot fail.
  values[14].from = QStringLiteral(R"(a"b'c]d[)");
  EXPECT_EQ(scopeExpression(scope, values), QStringLiteral(".T."));
}

// Each dialog trims what it says it trims and keeps the rest as shown.
TEST(ScopeExpression, ValuesAreTakenAsEachDialogTakesThem) {
  struct Case {
    const ScopeDescription& scope;
    const char* field;
    const char* taken;  // of "  x  "
  };
  // Codes keep their spaces because ranges compare them as right-aligned text: trimmed, "1" would
  // no longer match the stored "         1".
  const Case cases[] = {
      {offerScope(), "ILY04", "x"},     {offerScope(), "ILY32", "x"},     {offerScope(), "ILY22", "  x  "},
      {offerScope(), "ILY16", "  x  "}, {offerScope(), "ILY05", "  x  "}, {placementScope(), "ILS43", "x"},
      {placementScope(), "ILS61", "x"}, {placementScope(), "ILS01", "  x  "}, {seekerScope(), "ILM17", "x"},
      {seekerScope(), "ILM01", "  x  "}, {seekerScope(), "ILM07", "  x  "},
  };
  for (const Case& c : cases) {
    const auto& conditions = c.scope.conditions;
    const auto it = std::find_if(conditions.begin(), conditions.end(),
                                 [&](const ScopeCondition& s) { return s.field == QLatin1String(c.field); });
    // Stops here if the field is not in the scope, since the next line dereferences the iterator.
    ASSERT_NE(it, conditions.end()) << c.field;
    const ScopeValue taken = takeScopeValue(*it, true, QStringLiteral("  x  "), QStringLiteral("  x  "));
    EXPECT_EQ(taken.from, QString::fromUtf8(c.taken)) << c.field;
    EXPECT_EQ(taken.to, QString::fromUtf8(c.taken)) << c.field;
  }
}

// The expressions as the engine runs them on the ledgers.
class ScopeFilterTest : public LedgerFolderTest {
 protected:
  static QStringList found(const char* file, const char* codeField, const QString& filter) {
    dbf::Table table;
    table.setTableName(dataPath(file));
    table.open();
    // The filter must be set before goTop, so that the walk starts on a row that passes it. Each
    // call opens its own table, so no filter carries over to the next.
    table.setFilter(filter);
    QStringList codes;
    for (table.goTop(); !table.eof(); table.skip()) codes.append(table.text(QString::fromLatin1(codeField)).trimmed());
    return codes;
  }
};

TEST_F(ScopeFilterTest, TheEngineFindsWhatTheDialogsAskFor) {
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         1")}, {"ILM10", QStringLiteral(R"(서울 "강남" 빌딩)")}});
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         2")}, {"ILM10", QStringLiteral("서울 강남")}});
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("        12")}, {"ILM10", QStringLiteral("부산")}});
  const ScopeDescription& seekers = seekerScope();
  // The searched value includes its double quotes, so it goes out between apostrophes and finds
  // only row 1. Without them, the next search finds the word in rows 1 and 2.
  EXPECT_EQ(found("ILM.DBF", "ILM01", scopeExpression(seekers, valuesOf(seekers, {{"ILM10", R"("강남")"}}))),
            QStringList{QStringLiteral("1")});
  EXPECT_EQ(found("ILM.DBF", "ILM01", scopeExpression(seekers, valuesOf(seekers, {{"ILM10", "강남"}}))),
            (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(found("ILM.DBF", "ILM01", scopeExpression(seekers, valuesOf(seekers, {}))).size(), 3);
  // Codes 1 to 9 compare as right-aligned texts, so 12 is outside.
  EXPECT_EQ(found("ILM.DBF", "ILM01",
                  scopeExpression(seekers, valuesOf(seekers, {{"ILM01", "         1", "         9"}}))),
            (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

  addRow("ILS.DBF", {{"ILS01", QStringLiteral("         1")}, {"ILS61", QStringLiteral("급함")}});
  // This row has the word only in ILS62, and not at its start, so it is found only through the
  // .or. half and a search inside the text.
  addRow("ILS.DBF", {{"ILS01", QStringLiteral("         2")}, {"ILS62", QStringLiteral("오전 급함")}});
  addRow("ILS.DBF", {{"ILS01", QStringLiteral("         3")}, {"ILS61", QStringLiteral("보통")}});
  const ScopeDescription& placements = placementScope();
  EXPECT_EQ(found("ILS.DBF", "ILS01", scopeExpression(placements, valuesOf(placements, {{"ILS61", "급함"}}))),
            (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

}  // namespace

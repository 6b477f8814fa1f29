/*
 * Holds the rows of the three filter dialogs as constant data. Small builders turn a caption, a
 * field and a few settings into a ScopeCondition, and each of the three functions gathers its rows
 * into a description that is built on the first call and then kept. The dialog, the settings
 * memory and the expression walk these lists by index, so a row's place decides where it stands on
 * screen and in the expression. The field also names the row's widgets and, unless keyName is set,
 * its saved values, so it has to be unique within a dialog.
 */
#include "placement/filters/scope_conditions.h"

namespace {

// Builders of the table rows below; the trimming is each dialog's own rule.

ScopeCondition codeRange(const char* caption, const char* field) {
  // Leaves trimmed false, so the number is compared with its leading blanks. Padded to 10, "5"
  // sorts before "12" as text, because a blank comes before "1"; without the padding "12" would
  // come first.
  ScopeCondition c{QString::fromUtf8(caption), QString::fromLatin1(field), ScopeKind::Range, ScopeEntry::Code};
  return c;
}

ScopeCondition dateRange(const char* caption, const char* field) {
  // trimmed stays false here too, so a date enters the expression with its mask, as the edit shows
  // it.
  ScopeCondition c{QString::fromUtf8(caption), QString::fromLatin1(field), ScopeKind::Range, ScopeEntry::Date};
  c.aid = ScopeAid::Calendar;
  return c;
}

ScopeCondition ageRange(const char* caption, const char* field, const char* mask) {
  // width stays 0: an age edit gets both its mask and its size on screen from mask.
  ScopeCondition c{QString::fromUtf8(caption), QString::fromLatin1(field), ScopeKind::Range, ScopeEntry::Age};
  c.mask = QString::fromLatin1(mask);
  return c;
}

ScopeCondition text(const char* caption, const char* field, ScopeKind kind, int width, bool trimmed,
                    ScopeAid aid = ScopeAid::None, int lookupTable = 0) {
  // The braces fill the members in the order in which ScopeCondition declares them (caption,
  // field, kind, entry, width), so reordering those members means changing the builders as well.
  ScopeCondition c{QString::fromUtf8(caption), QString::fromLatin1(field), kind, ScopeEntry::Text, width};
  c.trimmed = trimmed;
  c.aid = aid;
  c.lookupTable = lookupTable;
  return c;
}

ScopeCondition equal(const char* caption, const char* field, int width, bool trimmed, ScopeAid aid = ScopeAid::None,
                     int lookupTable = 0) {
  return text(caption, field, ScopeKind::Equal, width, trimmed, aid, lookupTable);
}

ScopeCondition contains(const char* caption, const char* field, int width, bool trimmed,
                        ScopeAid aid = ScopeAid::None, int lookupTable = 0) {
  // The value may stand anywhere inside the field, so blanks kept on an untrimmed value become
  // part of what has to match.
  return text(caption, field, ScopeKind::Contains, width, trimmed, aid, lookupTable);
}

ScopeCondition lookup(const char* caption, const char* field, int width, int table) {
  // Takes its value trimmed, unlike list(); the offers' lookup rows keep their blanks by calling
  // equal() directly with trimmed false.
  return equal(caption, field, width, true, ScopeAid::Lookup, table);
}

ScopeCondition list(const char* caption, const char* field, int width, const char* code) {
  ScopeCondition c = equal(caption, field, width, false, ScopeAid::List);
  c.listCode = QString::fromLatin1(code);
  return c;
}

}  // namespace

// The offers' dialog takes the sex, address, transport and e-mail trimmed,
// and every other value as it stands (a remark keeps its trailing blanks).
const ScopeDescription& offerScope() {
  // ScopeDialog keeps a reference to this object and not a copy, so it has to outlive the dialogs;
  // a function-local static does.
  static const ScopeDescription scope{
      QStringLiteral("iKCliScope"),
      {
          codeRange("관리번호", "ILY01"),
          dateRange("등록일자", "ILY02"),
          equal("관    계", "ILY16", 10, false),
          equal("구인경로*", "ILY20", 10, false, ScopeAid::Lookup, 3),
          equal("성    별*", "ILY04", 2, true, ScopeAid::Sex),
          ageRange("나    이", "ILY05", "999"),
          equal("종    교*", "ILY06", 10, false, ScopeAid::Lookup, 7),
          list("상태분류*", "SLM04", 10, "SLM04"),
          contains("주    소%", "ILY32", 0, true),
          contains("교 통 편%", "ILY21", 0, true),
          contains("메    일%", "SLM18", 0, true),
          contains("기    타%", "ILY22", 0, false),
      }};
  return scope;
}

// The placements' dialog takes every equal and contains value trimmed.
const ScopeDescription& placementScope() {
  static const ScopeDescription scope = [] {
    // One edit and one value serve two fields: changing the kind makes the value be looked for in
    // ILS61 or ILS62, while the widgets and the saved keys go by ILS61 alone.
    ScopeCondition remark = contains("비    고%", "ILS61", 0, true);
    remark.kind = ScopeKind::ContainsEither;
    remark.otherField = QStringLiteral("ILS62");
    return ScopeDescription{QStringLiteral("iKSerScope"),
                            {
                                codeRange("알선번호", "ILS01"),
                                equal("상 담 자*", "ILS51", 10, true, ScopeAid::Counsellor),
                                dateRange("상담일자", "ILS52"),
                                lookup("구인분류*", "ILS43", 30, 2),
                                contains("업무대상%", "ILS45", 30, true),
                                contains("근무시간%", "ILS17", 30, true),
                                contains("급    여%", "ILS42", 30, true),
                                dateRange("근무시작", "ILS04"),
                                lookup("알선상태*", "ILS48", 18, 16),
                                contains("근무기간%", "ILS44", 30, true),
                                lookup("회비관리*", "ILS13", 30, 13),
                                contains("납부현황%", "ILS46", 30, true),
                                lookup("구인결과*", "ILS47", 18, 12),
                                remark,
                                equal("처 리 자*", "ILS54", 10, true, ScopeAid::Counsellor),
                                dateRange("처리일자", "ILS55"),
                                contains("주    소%", "ILS32", 0, true),
                            }};
  }();
  return scope;
}

// The seekers' dialog takes the code, date and age values as they stand and
// every other value trimmed.
const ScopeDescription& seekerScope() {
  static const ScopeDescription scope = [] {
    // Replaces a range's default labels: "~" stands between the two edits, and the cleared toLabel
    // makes addRow leave out the label after the second one.
    ScopeCondition age = ageRange("나    이", "ILM07", "99");
    age.fromLabel = QStringLiteral("~");
    age.toLabel.clear();
    // With 25 rows the dialog stands them in two columns of 13 and 12, so ILM43 ends the first
    // column and ILM44 starts the second.
    return ScopeDescription{QStringLiteral("iKSupScope"),
                            {
                                codeRange("관리번호", "ILM01"),
                                dateRange("등록일자", "ILM02"),
                                equal("성    별*", "ILM05", 2, true, ScopeAid::Sex),
                                age,
                                lookup("국    적*", "ILM45", 10, 1),
                                equal("출신지역 ", "ILM46", 10, true),
                                lookup("최종학력*", "ILM40", 10, 5),
                                lookup("운    전*", "ILM47", 10, 6),
                                lookup("종    교*", "ILM16", 10, 7),
                                lookup("특    기*", "ILM23", 10, 8),
                                lookup("애완동물*", "ILM48", 10, 9),
                                lookup("결혼여부*", "ILM49", 10, 10),
                                lookup("구직분류*", "ILM43", 18, 2),
                                lookup("알선상태*", "ILM44", 18, 15),
                                contains("근무시간", "ILM17", 18, true),
                                contains("업무대상%", "ILM41", 18, true, ScopeAid::Lookup, 13),
                                contains("희망급여%", "ILM42", 18, true),
                                equal("납부현황", "ILM24", 18, true),
                                lookup("구직결과*", "ILM20", 18, 14),
                                contains("관련경력%", "ILM21", 18, true),
                                contains("메    일%", "SLM18", 0, true),
                                contains("기   타1%", "ILM30", 0, true),
                                contains("기   타2%", "ILM31", 0, true),
                                contains("주    소%", "ILM10", 0, true),
                                lookup("교 통 편*", "ILM15", 12, 17),
                            }};
  }();
  return scope;
}

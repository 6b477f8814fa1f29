/*
 * Describes the three ledgers as plain data that the shared search and dialog code reads. Each
 * accessor builds its description on the first call and returns the same constant object from then
 * on, so callers may hold the reference for the life of the program. The small helpers turn
 * literal lists into the string lists and search steps that the descriptions are made of. A
 * description ties its parts together by position: a button caption to its step, and a grid title
 * to its field.
 */
#include "placement/search/quick_search_ledgers.h"

#include "office/agency/job_agency_openers.h"

namespace {

// Constant-initialised: the ledgers below may be asked for while other
// files' globals are still being made.
constexpr QStringView kNameOrder = u"관리번호순이 아닌 이름순으로 정렬합니다";
// Shared by the job-seeker and job-offer ledgers; the placement ledger words its own message
// because its codes carry another name.
constexpr QStringView kMissingCode = u"관리번호가 없습니다. 찾을 자료를 다시 입력하세요";

// Field names are plain ASCII, so Latin-1 decoding is enough here; Korean captions must go through
// titles(), or each of their bytes would become a character of its own.
QStringList names(std::initializer_list<const char*> fields) {
  QStringList list;
  for (const char* field : fields) list.append(QString::fromLatin1(field));
  return list;
}

QStringList titles(std::initializer_list<const char*> captions) {
  QStringList list;
  for (const char* caption : captions) list.append(QString::fromUtf8(caption));
  return list;
}

// The name-and-phone step of button 0, and the continue steps after it,
// which look for the same text (without "-") in other keys.
SearchStep phoneStep(QStringList fields) { return {std::move(fields), true}; }
// Leaves "-" in the text, unlike phoneStep: "ab-12" is sought as "AB-12" here but as "AB12" there.
// The other preparation, dropping blanks and putting letters in capitals, is the default for both.
SearchStep plainStep(const char* field) { return {{QString::fromLatin1(field)}}; }

}  // namespace

// With button 0, "010-1234" is sought in SLM55 as "0101234"; if that finds nothing and the
// continue box is ticked, SLM57 and then SLM66 are tried with the same text. Buttons 1 and 2 look
// in those two keys directly, with dashes kept. gridFields and gridTitles both hold 38 entries
// matched by position, so a column added, moved or removed in one needs the same change in the
// other. The text of ILM44 picks the colour, which paints ILM03 and ILM44 only.
const QuickSearchLedger& jobSeekerSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("iKSupSeekX4"),
      .open = xOpenILM,
      .buttonCaptions = {QStringLiteral("1.성명+연락처+휴대폰+계좌번호+/관리번호 ( 2,3번 연속검색 )"),
                         QStringLiteral("2.메일주소+기타1+기타2"), QStringLiteral("3.주소검색")},
      .buttonSteps = {phoneStep({QStringLiteral("SLM55")}), plainStep("SLM57"), plainStep("SLM66")},
      .continueSteps = {phoneStep({QStringLiteral("SLM57")}), phoneStep({QStringLiteral("SLM66")})},
      .codeTag = QStringLiteral("ILM01"),
      .nameTag = QStringLiteral("ILM03"),
      .nameOrderCaption = kNameOrder.toString(),
      .missingCodeMessage = kMissingCode.toString(),
      .statusTable = xOpenILTABLE15,
      .statusColourFields = {QStringLiteral("ILM03"), QStringLiteral("ILM44")},
      .statusField = QStringLiteral("ILM44"),
      .gridFields = names({"ILM01", "ILM02", "ILM03", "ILM06", "ILM05", "ILM26", "ILM04", "ILM08", "ILM07", "ILM45",
                           "ILM46", "ILM40", "ILM47", "ILM16", "ILM23", "ILM48", "ILM49", "SLM18", "ILM30", "ILM31",
                           "ILM09", "ILM10", "ILM11", "ILM12", "ILM14", "ILM13", "ILM50", "ILM51", "ILM43", "ILM17",
                           "ILM42", "ILM41", "ILM21", "ILM44", "ILM22", "ILM25", "ILM24", "ILM20"}),
      // The captions the register's grid gives the same fields.
      .gridTitles = titles({"관리번호", "등록일자", "성명", "주민번호", "성", "평점", "생년월일", "양", "나이",
                            "국적", "출신지역", "학력", "운전여부", "종교", "특기", "애완동물", "결혼여부", "E-Mail",
                            "기타1", "기타2", "우편", "주소(시,구,동)", "주소(번지,호)", "전화번호", "휴대폰",
                            "비상전화", "비상관계", "계좌번호", "구직분류", "근무시간", "희망급여", "업무대상",
                            "관련경력", "알선상태", "예약번호", "회비관련", "납부현황", "구직결과"}),
      .codeField = QStringLiteral("ILM01"),
      .nameField = QStringLiteral("ILM03"),
      .phone1Field = QStringLiteral("ILM13"),
      .phone2Field = QStringLiteral("ILM14")};
  return ledger;
}

// Has no status table, so its grid stays plain, and no titles, so the columns are headed by their
// field names. Two buttons need two steps; the single continue step repeats the address key SLM66
// with the dashes removed.
const QuickSearchLedger& jobOfferSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("iKCliSeek2"),
      .open = xOpenILY,
      .buttonCaptions = {QStringLiteral("1.구인자명+전회번호+휴대폰+/관리번호 ( 2,3번 연속검색 )"),
                         QStringLiteral("2.주소검색")},
      .buttonSteps = {phoneStep({QStringLiteral("SLM55")}), plainStep("SLM66")},
      .continueSteps = {phoneStep({QStringLiteral("SLM66")})},
      .codeTag = QStringLiteral("ILY01"),
      .nameTag = QStringLiteral("ILY03"),
      .nameOrderCaption = kNameOrder.toString(),
      .missingCodeMessage = kMissingCode.toString(),
      .gridFields = names({"ILY01", "ILY02", "ILY03", "ILY04", "ILY05", "ILY13", "ILY10", "ILY15", "ILY20", "ILY31",
                           "ILY32", "ILY33", "SLM18"}),
      .codeField = QStringLiteral("ILY01"),
      .nameField = QStringLiteral("ILY03"),
      .phone1Field = QStringLiteral("ILY13"),
      .phone2Field = QStringLiteral("ILY10")};
  return ledger;
}

// Button 0 looks in SLM55 and SLM68 at once, joined with .or., so a match in either is enough. The
// code tag ILS01 orders the list and takes "/"-codes, while the code handed back is ILS11, a
// different field: a caller that wants the chosen row itself must go by its record number, not by
// the returned code.
const QuickSearchLedger& placementSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("iKSerSeekX10"),
      .open = xOpenILS,
      .buttonCaptions = {QStringLiteral("1.구인자+알선자+전화번호+/알선번호 ( 2,3번 연속검색 )"),
                         QStringLiteral("2.구인자주소")},
      .buttonSteps = {phoneStep({QStringLiteral("SLM55"), QStringLiteral("SLM68")}), plainStep("SLM66")},
      .continueSteps = {phoneStep({QStringLiteral("SLM66")})},
      .codeTag = QStringLiteral("ILS01"),
      .nameTag = QStringLiteral("ILS12"),
      .nameOrderCaption = QStringLiteral("알선번호순이 아닌 구인자명순으로 정렬합니다"),
      .missingCodeMessage = QStringLiteral("상담번호가 없습니다. 찾을 자료를 다시 입력하세요"),
      .statusTable = xOpenILTABLE16,
      .statusColourFields = {QStringLiteral("ILS52"), QStringLiteral("ILS48")},
      .statusField = QStringLiteral("ILS48"),
      .gridFields = names({"ILS01", "ILS52", "ILS53", "ILS51", "ILS11", "ILS12", "ILS34", "ILS35", "ILS32", "ILS44",
                           "ILS48"}),
      .codeField = QStringLiteral("ILS11"),
      .nameField = QStringLiteral("ILS12"),
      .phone1Field = QStringLiteral("ILS34"),
      .phone2Field = QStringLiteral("ILS35")};
  return ledger;
}

/*
 * Lays out the official invoice as boxes, fixed captions and named, still empty data labels on one
 * FormSheet. The tables hold positions in millimetres from the top left of a copy, and CopyBuilder
 * walks them once for each of the two copies, adding the copy's top, colour and label prefix. The
 * sheet carries no invoice values: whoever prints fills the labels later by prefix and name, so
 * the names in the tables must be spelled as officialInvoiceTexts spells them.
 */
#include "tax/prints/official_invoice_form.h"

#include "tax/prints/official_invoice_texts.h"

namespace {

// The colour of a copy's boxes and captions, navy for the upper and red for the lower one; data
// text is black in both.
const QColor kNavy(0, 0, 128);
const QColor kRed(220, 0, 0);
const QString kCaptionFace = QStringLiteral("나눔고딕");
const QString kDataFace = QStringLiteral("Arial Narrow");

// Heights of the bands of one copy, from the copy's top.
constexpr double kTitleTop = 6.3, kTitleHeight = 11.4;
// The title's lower edge, 6.3 + 11.4.
constexpr double kPartyTop = 17.7;
// Five edges enclose four rows, 8, 9, 9.5 and 9 mm high. The last edge is kAmountTop, so the party
// block and the amount header share a line; move them together.
constexpr double kPartyLines[] = {17.7, 25.7, 34.7, 44.2, 53.2};
constexpr double kAmountTop = 53.2, kDigitTop = 58.2, kAmountValueTop = 63.2, kAmountBottom = 69.1;
// Four rows of 8.2 mm from 74.3 end at 107.1, just above kTotalTop. A fifth row or a higher one
// would run into the totals.
constexpr double kItemTop = 69.1, kItemRowsTop = 74.3, kItemRowHeight = 8.2;
constexpr double kTotalTop = 107.2, kTotalValueTop = 112.2, kTotalBottom = 120.7;
// The bottom line is 5 mm high and ends at 127, clear of the lower copy at 138.1. In the lower
// copy it ends at 265.1, within the band's 270.4.
constexpr double kBottomLineTop = 122.0;
// Ten supply cells of this width fill x 40 to 100 and nine VAT cells fill 100 to 154, the widths
// of the two header boxes above them.
constexpr double kCellWidth = 6.0;

// Millimetres, y from the top of the copy rather than of the page, so that one table serves both
// copies.
struct Place {
  double x, y, w, h;
};

// A caption: its box (when framed) and its text, both in the copy's colour.
struct Caption {
  Place at;
  // Must not be null, as caption reads its first character; an empty text draws the box alone.
  const char* text;
  const char* lowerText;  // the supplier's copy's text, when it differs
  const char* face;       // null: the caption face
  double points;
  bool framed;
  Qt::Alignment align = Qt::AlignCenter;
};

// A data label and its box (when framed).
struct DataLabel {
  // In kDataLabels a place counts from the copy's left edge; party passes places that count from
  // its block and adds the shift itself.
  Place at;
  const char* name;
  double points;
  Qt::Alignment align;
  bool framed;
  bool captionFace = false;  // the date and digit cells use the caption face
  bool oneLine = false;      // an amount: whole on one line inside its box
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// The fixed parts of one copy, top to bottom.
const Caption kCaptions[] = {
    {{0, 1.5, 45, 4.5}, "( 별지 제11호 서식)", nullptr, "굴림체", 8, false, kLeft},
    {{150, 1.5, 40, 4.5}, "( 청색 )", "( 적색 )", "굴림체", 8, false, kRight},
    {{30, kTitleTop, 70, kTitleHeight}, "세금계산서", nullptr, "돋움체", 24, false},
    {{102, kTitleTop, 5, kTitleHeight}, "(", nullptr, "굴림체", 14, false},
    {{107, 7.3, 26, 4.7}, "공급받는자", "공  급  자", "돋움체", 11, false},
    {{107, 12.0, 26, 4.7}, "보  관  용", nullptr, "돋움체", 11, false},
    {{133, kTitleTop, 5, kTitleHeight}, ")", nullptr, "굴림체", 14, false},
    {{140, kTitleTop, 18, 5.7}, "페  이  지", nullptr, nullptr, 8, true},
    {{140, 12.0, 18, 5.7}, "일련번호", nullptr, nullptr, 8, true},
    // The amount header.
    {{0, kAmountTop, 30, 5}, "작성일자", nullptr, nullptr, 8, true},
    {{0, kDigitTop, 14, 5}, "년", nullptr, nullptr, 8, true},
    {{14, kDigitTop, 8, 5}, "월", nullptr, nullptr, 8, true},
    {{22, kDigitTop, 8, 5}, "일", nullptr, nullptr, 8, true},
    {{30, kAmountTop, 10, 10}, "공란수", nullptr, nullptr, 8, true},
    {{40, kAmountTop, 60, 5}, "공      급      가      액", nullptr, nullptr, 8, true},
    {{100, kAmountTop, 54, 5}, "세            액", nullptr, nullptr, 8, true},
    {{154, kAmountTop, 36, 5}, "비           고", nullptr, nullptr, 8, true},
    {{154, kDigitTop, 36, kAmountBottom - kDigitTop}, "", nullptr, nullptr, 8, true},
    // The item table.
    {{0, kItemTop, 16, 5.2}, "월   일", nullptr, nullptr, 8, true},
    {{16, kItemTop, 64, 5.2}, "품                       목", nullptr, nullptr, 8, true},
    {{80, kItemTop, 12, 5.2}, "단   위", nullptr, nullptr, 8, true},
    {{92, kItemTop, 18, 5.2}, "수   량", nullptr, nullptr, 8, true},
    {{110, kItemTop, 22, 5.2}, "단   가", nullptr, nullptr, 8, true},
    {{132, kItemTop, 28, 5.2}, "공급가액", nullptr, nullptr, 8, true},
    {{160, kItemTop, 30, 5.2}, "세  액", nullptr, nullptr, 8, true},
    // The totals; the four payment boxes stay empty.
    {{0, kTotalTop, 40, 5}, "합 계 금 액", nullptr, nullptr, 8, true},
    {{40, kTotalTop, 24, 5}, "현       금", nullptr, nullptr, 8, true},
    {{64, kTotalTop, 24, 5}, "수       표", nullptr, nullptr, 8, true},
    {{88, kTotalTop, 24, 5}, "어       음", nullptr, nullptr, 8, true},
    {{112, kTotalTop, 24, 5}, "외상미수금", nullptr, nullptr, 8, true},
    {{40, kTotalValueTop, 24, kTotalBottom - kTotalValueTop}, "", nullptr, nullptr, 8, true},
    {{64, kTotalValueTop, 24, kTotalBottom - kTotalValueTop}, "", nullptr, nullptr, 8, true},
    {{88, kTotalValueTop, 24, kTotalBottom - kTotalValueTop}, "", nullptr, nullptr, 8, true},
    {{112, kTotalValueTop, 24, kTotalBottom - kTotalValueTop}, "", nullptr, nullptr, 8, true},
    {{136, kTotalTop, 54, kTotalBottom - kTotalTop}, "", nullptr, nullptr, 8, true},
    {{138, kTotalTop, 22, kTotalBottom - kTotalTop}, "이 금액을", nullptr, nullptr, 8, false},
    {{176, kTotalTop, 10, kTotalBottom - kTotalTop}, "함", nullptr, nullptr, 8, false},
};

// The labels that stand once in a copy. Party fields, digit cells and item rows are added by their
// own methods, since their names or positions are worked out.
const DataLabel kDataLabels[] = {
    {{158, kTitleTop, 32, 5.7}, "Page", 9, kCentre, true},
    {{158, 12.0, 32, 5.7}, "Doc01", 10, kCentre, true},
    {{0, kAmountValueTop, 14, kAmountBottom - kAmountValueTop}, "Tax02Y", 8, kCentre, true, true},
    {{14, kAmountValueTop, 8, kAmountBottom - kAmountValueTop}, "Tax02M", 8, kCentre, true, true},
    {{22, kAmountValueTop, 8, kAmountBottom - kAmountValueTop}, "Tax02D", 8, kCentre, true, true},
    {{30, kAmountValueTop, 10, kAmountBottom - kAmountValueTop}, "CntGong", 8, kCentre, true, true},
    {{0, kTotalValueTop, 40, kTotalBottom - kTotalValueTop}, "SumTotal", 10, kRight, true, false, true},
    {{160, kTotalTop, 16, kTotalBottom - kTotalTop}, "Tax21", 9, kCentre, false, true},
    {{0, kBottomLineTop, 190, 5}, "SLine", 9, kLeft, false},
};

// One party block (supplier at x 0, buyer at x 95): its field captions and
// data labels, the names given as supplier / buyer.
struct PartyField {
  // Boxes for these fields come from kPartyCaptions, because one box can hold two fields, such as
  // the two address lines.
  Place at;  // x from the block's left
  const char* supplier;
  const char* buyer;
  double points;
};

// Entries with an empty text are boxes only. The trade name's caption is built from three entries,
// a box and two unframed texts, because its two lines differ in type size.
const Caption kPartyCaptions[] = {
    {{6, kPartyLines[0], 12, 8}, "등   록\n번   호", nullptr, nullptr, 8, true},
    {{67, kPartyLines[0], 9, 8}, "종사\n업장", nullptr, nullptr, 8, true},
    {{6, kPartyLines[1], 12, 9}, "", nullptr, nullptr, 8, true},
    {{6, kPartyLines[1] + 0.5, 12, 4.5}, "상   호", nullptr, nullptr, 8, false},
    {{6, kPartyLines[1] + 4.5, 12, 4}, "(법인명)", nullptr, nullptr, 6, false},
    {{57, kPartyLines[1], 6, 9}, "성\n명", nullptr, nullptr, 8, true},
    {{6, kPartyLines[2], 12, 9.5}, "사업장\n주   소", nullptr, nullptr, 8, true},
    {{6, kPartyLines[3], 12, 9}, "업   태", nullptr, nullptr, 8, true},
    {{52, kPartyLines[3], 6, 9}, "종\n목", nullptr, nullptr, 8, true},
    {{18, kPartyLines[0], 49, 8}, "", nullptr, nullptr, 8, true},
    {{76, kPartyLines[0], 19, 8}, "", nullptr, nullptr, 8, true},
    {{18, kPartyLines[1], 39, 9}, "", nullptr, nullptr, 8, true},
    {{63, kPartyLines[1], 32, 9}, "", nullptr, nullptr, 8, true},
    {{18, kPartyLines[2], 77, 9.5}, "", nullptr, nullptr, 8, true},
    {{18, kPartyLines[3], 34, 9}, "", nullptr, nullptr, 8, true},
    {{58, kPartyLines[3], 37, 9}, "", nullptr, nullptr, 8, true},
};

// Two fields in one box split its height: the address lines run from 35.0 to 39.5 and from 39.5 to
// 44.0 inside the box from 34.7 to 44.2. Change a row's height in kPartyLines and these offsets
// need to follow.
const PartyField kPartyFields[] = {
    {{18, kPartyLines[0], 49, 8}, "FrNo", "Doc12", 11},
    // 9 points: a whole "000-00-00000" on one line of the narrow box.
    {{76, kPartyLines[0], 19, 8}, "FrNoJong", "DOC34", 9},
    {{18, kPartyLines[1], 39, 9}, "FrComp", "Doc03", 10},
    {{63, kPartyLines[1], 32, 9}, "FrName", "Doc04", 10},
    {{18, kPartyLines[2] + 0.3, 77, 4.5}, "FrAddr1", "Doc05", 9},
    {{18, kPartyLines[2] + 4.8, 77, 4.5}, "FrAddr2", "Doc06", 9},
    {{18, kPartyLines[3] + 0.3, 34, 4.3}, "FrUp1", "Doc071", 9},
    {{18, kPartyLines[3] + 4.6, 34, 4.3}, "FrUp2", "Doc072", 9},
    {{58, kPartyLines[3] + 0.3, 37, 4.3}, "FrJong1", "Doc091", 9},
    {{58, kPartyLines[3] + 4.6, 37, 4.3}, "FrJong2", "Doc092", 9},
};

// Digit units from the highest to the ones, so index n - 1 belongs to cell n of the supply. The
// first is the ten of the hundred millions, the last the ones.
const char* const kSupplyDigits[] = {"십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};

// Item-row columns: prefix, left, width, alignment, whether an amount.
struct ItemColumn {
  // The label's name is this prefix and the row number in two digits, as in "Mon01".
  const char* prefix;
  double x, w;
  Qt::Alignment align;
  bool amount = false;
};
// The columns touch one another from 0 to 190 and stand under the header boxes of kCaptions, where
// month and day share one box of 16 mm. A changed width has to be changed there too.
const ItemColumn kItemColumns[] = {
    {"Mon", 0, 8, kCentre},          {"Day", 8, 8, kCentre},          {"Pum", 16, 64, kLeft},
    {"Unt", 80, 12, kCentre},        {"Eas", 92, 18, kRight, true},   {"Dan", 110, 22, kRight, true},
    {"Gon", 132, 28, kRight, true},  {"Sae", 160, 30, kRight, true},
};

// Adds one copy to a sheet it only refers to, so the sheet must outlive it. The copy's top, colour
// and prefix are fixed at construction, and build is called once, as a second call would add the
// boxes and labels again.
class CopyBuilder {
 public:
  CopyBuilder(FormSheet& sheet, double top, bool lower)
      : m_sheet(sheet), m_top(top), m_lower(lower), m_colour(lower ? kRed : kNavy),
        m_prefix(lower ? kSupplierCopyPrefix : kBuyerCopyPrefix) {}

  void build() {
    // The title band has a frame of its own, since the title captions within it are mostly
    // unframed.
    m_sheet.addBox(at({0, kTitleTop, kOfficialBandWidthMm, kTitleHeight}), m_colour);
    for (const Caption& c : kCaptions) caption(c, 0);
    party(0, "공\n급\n자", true);
    // The buyer's block starts at 95, the middle of the 190 mm band.
    party(95, "공\n급\n받\n는\n자", false);
    for (const DataLabel& d : kDataLabels)
      data(d.at, QString::fromLatin1(d.name), d.points, d.align, d.framed, d.captionFace, 0, d.oneLine);
    digitCells(40, 1, 10, "Gong");
    // The VAT starts at number 2, so its cells are "Saes02" to "Saes10" and carry the same unit as
    // the supply cell of that number.
    digitCells(100, 2, 10, "Saes");
    itemRows();
  }

 private:
  // Moves a place into its copy: y 53.2 becomes 191.3 in the lower one. dx moves a party block
  // sideways.
  QRectF at(const Place& p, double dx = 0) const { return {p.x + dx, m_top + p.y, p.w, p.h}; }

  void caption(const Caption& c, double dx) {
    if (c.framed) m_sheet.addBox(at(c.at, dx), m_colour);
    // The second text counts in the lower copy only, and only where the table gives one; otherwise
    // both copies read the same.
    const char* text = m_lower && c.lowerText ? c.lowerText : c.text;
    // Leaves after the frame, so an empty caption adds no label.
    if (*text == 0) return;
    // The name stays empty, as nothing fills a caption later. The texts are Korean and are decoded
    // as UTF-8, unlike the plain label names.
    m_sheet.addLabel({QString(), at(c.at, dx), QString::fromUtf8(text), m_colour,
                      c.face ? QString::fromUtf8(c.face) : kCaptionFace, c.points, c.align, true});
  }

  void data(const Place& p, const QString& name, double points, Qt::Alignment align, bool framed, bool captionFace,
            double dx = 0, bool oneLine = false) {
    if (framed) m_sheet.addBox(at(p, dx), m_colour);
    // The text is empty here and is set later under the prefixed name, which also keeps the two
    // copies' labels apart.
    m_sheet.addLabel({m_prefix + name, at(p, dx), QString(), Qt::black, captionFace ? kCaptionFace : kDataFace, points,
                      align, true, oneLine});
  }

  void party(double x, const char* vertical, bool supplier) {
    // The upright strip is 6 mm wide and spans the four rows, 17.7 to 53.2; the captions beside it
    // start at x 6.
    caption({{0, kPartyTop, 6, kPartyLines[4] - kPartyTop}, vertical, nullptr, nullptr, 8, true}, x);
    for (const Caption& c : kPartyCaptions) caption(c, x);
    for (const PartyField& f : kPartyFields)
      data(f.at, QString::fromLatin1(supplier ? f.supplier : f.buyer), f.points, kLeft, false, false, x);
  }

  // Cells first to last of a digit row from x, named prefix + number; the
  // digit names are the last ones of the supply's ten.
  void digitCells(double x, int first, int last, const char* prefix) {
    for (int n = first; n <= last; ++n) {
      // Counts from first, not from 1, so the VAT's cell 2 stands at 100 and its cell 10 at 148,
      // ending at 154.
      const double cx = x + (n - first) * kCellWidth;
      // n must stay within 1 to 10, the size of kSupplyDigits.
      caption({{cx, kDigitTop, kCellWidth, kAmountValueTop - kDigitTop}, kSupplyDigits[n - 1], nullptr, nullptr, 8, true},
              0);
      data({cx, kAmountValueTop, kCellWidth, kAmountBottom - kAmountValueTop},
           numberedLabel(QString::fromLatin1(prefix), n), 8, kCentre, true, true);
    }
  }

  void itemRows() {
    // Four rows, the number that fits above the totals. officialInvoiceTexts names rows up to
    // InvoicePage::kRows, so the two numbers have to agree.
    for (int row = 1; row <= 4; ++row) {
      // Row 1 starts at 74.3 and row 4 at 98.9.
      const double y = kItemRowsTop + (row - 1) * kItemRowHeight;
      for (const ItemColumn& c : kItemColumns)
        data({c.x, y, c.w, kItemRowHeight}, numberedLabel(QString::fromLatin1(c.prefix), row), 9, c.align, true, false,
             0, c.amount);
    }
  }

  FormSheet& m_sheet;
  double m_top;
  bool m_lower;
  QColor m_colour;
  QString m_prefix;
};

}  // namespace

// Both copies go on one sheet, so a single draw puts the whole page out. Each builder is done
// before the sheet is returned.
FormSheet officialInvoiceForm() {
  FormSheet sheet;
  CopyBuilder(sheet, 0, false).build();
  CopyBuilder(sheet, kOfficialLowerCopyMm, true).build();
  return sheet;
}

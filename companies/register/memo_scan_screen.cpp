/*
 * Runs a memo search from a dialog and lists the hits in a grid. search() cuts the typed text into
 * words and hands them to scanMemos, whose callback before each file moves the progress bar and
 * lets window events in, so that Esc can raise the stop flag in the middle of a scan. showHits
 * then fills the model, and jump() passes the key of the current row to OnJump. The host has to
 * set Ledger before a search and OnJump before a jump; without them both calls return silently.
 */
#include "companies/register/memo_scan_screen.h"

#include "foundation/excel/excel_export.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLMemoScan");
// Holds the coloured HTML beside the cell's plain text; a cell without this role is painted the
// ordinary way.
constexpr int kRichTextRole = Qt::UserRole + 1;
constexpr int kRowHeight = 40;
constexpr int kLineHeight = 18;

// The memo as rich text: its lines, each word's first occurrence in red.
QString memoHtml(const MemoHit& hit, const QStringList& words) {
  const QString text = hit.lines.join(u'\n');
  // The only line here is the error text, so the whole of it is red and no word is looked for.
  if (hit.unreadable) return QStringLiteral("<span style=\"color:red\">%1</span>").arg(text.toHtmlEscaped());
  QList<std::pair<qsizetype, qsizetype>> spans;  // start, length
  for (const QString& word : words) {
    const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    // indexOf reports an empty word at 0, hence the second test.
    if (at >= 0 && !word.isEmpty()) spans.append({at, word.size()});
  }
  // The words come in typing order, but the loop below goes through the text once from left to
  // right and needs rising starts.
  std::sort(spans.begin(), spans.end());
  QString html;
  qsizetype done = 0;
  for (const auto& [at, length] : spans) {
    // For "abcdef" and the words "cde,bcd" the sorted spans are (1,3) and (2,3): "bcd" turns red
    // and done becomes 4, so the span at 2 is dropped and "ef" follows uncoloured.
    if (at < done) continue;  // inside a word already coloured
    // Each piece is escaped after it has been cut out, because the spans count characters of the
    // unescaped text.
    html += text.mid(done, at - done).toHtmlEscaped();
    html += QStringLiteral("<span style=\"color:red\">") + text.mid(at, length).toHtmlEscaped() + QStringLiteral("</span>");
    done = at + length;
  }
  html += text.mid(done).toHtmlEscaped();
  // Done last: escaping leaves line feeds alone, whereas a <br> put in earlier would have been
  // escaped itself.
  return html.replace(u'\n', QStringLiteral("<br>"));
}

// Paints the memo column's rich text.
class RichTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant html = index.data(kRichTextRole);
    if (!html.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // With its text emptied the style draws only the cell's background and selection; the document
    // is then drawn over it.
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter);
    QTextDocument document;
    document.setDefaultFont(option.font);
    document.setDocumentMargin(2);
    document.setHtml(html.toString());
    // The view paints its other cells with the same painter, so the shift and the clip must not
    // outlast this one.
    painter->save();
    painter->translate(option.rect.topLeft());
    // Set after the translation, so the rectangle starts at 0,0. No text width is given to the
    // document, so a long line is not wrapped but cut at the cell's edge.
    painter->setClipRect(QRect(QPoint(), option.rect.size()));
    document.drawContents(painter);
    painter->restore();
  }
};

QPushButton* memoScanScreenBarButton(QWidget* parent, const QString& text, const QString& hint = {}) {
  auto* button = new QPushButton(text, parent);
  // Buttons in a QDialog are auto-default; left so, Enter in the word field would press one of
  // them besides starting the search.
  button->setAutoDefault(false);
  setTabFocusOnly(button);
  button->setToolTip(hint);
  return button;
}

}  // namespace

TFormSLMemoScan::TFormSLMemoScan(QWidget* parent)
    : QDialog(parent),
      m_words(new QLineEdit(this)),
      m_jump(memoScanScreenBarButton(this, QStringLiteral(" 고객정보[F3]"), QStringLiteral("현재위치의 상세고객정보를 보여줍니다"))),
      m_save(memoScanScreenBarButton(this, QStringLiteral(" 엑셀로 저장[F7]"), QStringLiteral("화면의 내용을 외부 엑셀파일로 저장합니다"))),
      m_progress(new QProgressBar(this)),
      m_hits(new QStandardItemModel(0, 7, this)),
      m_grid(new QTableView(this)) {
  setWindowTitle(QStringLiteral(" 메모장 검색"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

  auto* label = new QLabel(QStringLiteral("찾을 단어를 입력하세요(,로 구분) [F10]"), this);
  label->setToolTip(QStringLiteral("찾을 단어를 ,로 구분하여 연속입력하면 ...이면서...인 조건으로 검색합니다. ( 단축키 F10 ]"));
  m_words->setObjectName(QStringLiteral("xEditSeek"));
  m_words->setAttribute(Qt::WA_InputMethodEnabled, true);
  auto* run = memoScanScreenBarButton(this, QStringLiteral(" ▷F5"));
  auto* close = memoScanScreenBarButton(this, QStringLiteral(" 닫기[Esc]  "), QStringLiteral("검색진행중에는 취소로 동작합니다"));
  connect(run, &QPushButton::clicked, this, [this] { search(m_words->text()); });
  connect(m_words, &QLineEdit::returnPressed, this, [this] { search(m_words->text()); });
  connect(m_jump, &QPushButton::clicked, this, &TFormSLMemoScan::jump);
  connect(m_save, &QPushButton::clicked, this, &TFormSLMemoScan::saveSheet);
  connect(close, &QPushButton::clicked, this, &TFormSLMemoScan::stopOrClose);
  auto* bar = new QHBoxLayout;
  bar->addWidget(label);
  bar->addWidget(m_words, 1);
  for (QPushButton* button : {run, m_jump, m_save, close}) bar->addWidget(button);

  m_hits->setHorizontalHeaderLabels({QStringLiteral(" 순번"), QStringLiteral("메모장"), QStringLiteral("고객번호"),
                                     QStringLiteral("고객명\n고객정보"), QStringLiteral("전화번호\n휴대폰"),
                                     QStringLiteral("고객주소"), QStringLiteral("자료위치")});
  m_grid->setModel(m_hits);
  m_grid->setItemDelegateForColumn(1, new RichTextDelegate(m_grid));
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  m_grid->horizontalHeader()->setMinimumHeight(kRowHeight);
  m_grid->setWordWrap(true);
  const int widths[] = {54, 473, 78, 166, 110, 222, 68};
  for (int column = 0; column < 7; ++column) m_grid->setColumnWidth(column, widths[column]);
  connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // Noted before the key is looked at, so that the next search comes back to this row even if
    // nothing was jumped to.
    m_jumpedRow = index.row();
    if (!m_hits->item(index.row(), 2)->text().trimmed().isEmpty()) jump();
  });
  m_progress->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(m_progress);
  layout->addWidget(m_grid);
  resize(1220, 640);
}

void TFormSLMemoScan::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Read at each showing, so a change of the print right takes effect the next time the window
  // opens. The hits of an earlier search stay in the grid.
  m_save->setEnabled(xCanPrint());
  m_searching = false;
  m_stopRequested = false;
  m_words->clear();
  m_words->setFocus();
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, 170, 10);
  });
}

void TFormSLMemoScan::done(int result) {
  // QDialog's accept(), reject() and close button all end in done(), so the place is kept
  // whichever way the window goes; a failure to write it is shown and the window still closes.
  runShowingFailure([this] { xWritePosition(this, kPositionKey); });
  QDialog::done(result);
}

void TFormSLMemoScan::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F10:
      m_words->selectAll();
      m_words->setFocus();
      return;
    case Qt::Key_F5:
      search(m_words->text());
      return;
    case Qt::Key_F3:
      if (m_jump->isEnabled()) jump();
      return;
    case Qt::Key_F7:
      // The shortcut bypasses the button, so it asks for the button's state and with it the print
      // right set in showEvent.
      if (m_save->isEnabled()) saveSheet();
      return;
    // Taken here because QDialog would close on Esc even while a search is running.
    case Qt::Key_Escape:
      stopOrClose();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TFormSLMemoScan::search(const QString& text) {
  if (m_searching || text.trimmed().isEmpty() || !Ledger.open) return;
  const QStringList words = memoSearchWords(text);
  // Has to be set before the scan: events are processed during it, and a second F5 would otherwise
  // start a search inside this one.
  m_searching = true;
  m_stopRequested = false;
  m_grid->hide();
  m_progress->setValue(0);
  m_progress->show();
  runShowingFailure([&] {
    const WaitCursor hourglass;
    const QList<MemoHit> hits = scanMemos(xDataPath(), Ledger, words, [this](int at, int files) {
      m_progress->setMaximum(files);
      m_progress->setValue(at);
      QCoreApplication::processEvents();
      // A stop ends the scan but not the command: the hits found so far are returned and shown.
      return m_stopRequested;
    });
    showHits(hits, words);
  });
  // Reached after a failure too, since runShowingFailure ends it with a message; if m_searching
  // stayed set, no further search could start and Esc would no longer close the window.
  m_grid->show();
  m_progress->hide();
  m_searching = false;
}

void TFormSLMemoScan::showHits(const QList<MemoHit>& hits, const QStringList& words) {
  // Going through zero rows drops the old items together with the row heights set for them; the
  // new rows start at the default height.
  m_hits->setRowCount(0);
  m_hits->setRowCount(int(hits.size()));
  for (int row = 0; row < hits.size(); ++row) {
    const MemoHit& hit = hits[row];
    const auto put = [&](int column, const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
      auto* item = new QStandardItem(text);
      item->setTextAlignment(alignment);
      m_hits->setItem(row, column, item);
      return item;
    };
    put(0, QStringLiteral("%1").arg(row + 1, 6), Qt::AlignRight | Qt::AlignVCenter);
    put(1, hit.lines.join(u'\n'))->setData(memoHtml(hit, words), kRichTextRole);
    put(2, hit.key);
    put(3, hit.name + u'\n' + hit.info);
    put(4, hit.phone + u'\n' + hit.mobile);
    put(5, hit.address1 + u'\n' + hit.address2);
    put(6, QString::number(hit.recNo), Qt::AlignRight | Qt::AlignVCenter);
    // A row needs 18 per line plus 4: two lines fill the default 40, three give 40 + 54 - 36 = 58,
    // five give 94.
    if (hit.lines.size() > 2) m_grid->setRowHeight(row, kRowHeight + kLineHeight * int(hit.lines.size()) - 36);
  }
  if (hits.isEmpty()) return;
  // Returns to the row last jumped from while the list is long enough, else goes to the last hit:
  // with m_jumpedRow 7 and 5 hits, row 4 is chosen.
  const int row = m_jumpedRow >= 0 && m_jumpedRow < hits.size() ? m_jumpedRow : int(hits.size()) - 1;
  m_grid->setCurrentIndex(m_hits->index(row, 1));
  m_grid->setFocus();
}

void TFormSLMemoScan::jump() {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid() || !OnJump) return;
  m_jumpedRow = current.row();
  const QString key = m_hits->item(current.row(), 2)->text().trimmed();
  if (key.isEmpty()) return;
  // The grid shows the key trimmed, so the padding is put back: "12" becomes eight blanks and
  // "12".
  runShowingFailure([&] { OnJump(this, key.rightJustified(10, u' ')); });
}

void TFormSLMemoScan::saveSheet() {
  if (m_searching) return;
  runShowingFailure([this] { TFormDBF2Excel::exportGrid(this, m_hits, QStringLiteral("메모장")); });
}

void TFormSLMemoScan::stopOrClose() {
  // Only raises the flag; the scan sees it at its next file, and it takes a second Esc to close
  // the window.
  if (m_searching)
    m_stopRequested = true;
  else
    reject();
}

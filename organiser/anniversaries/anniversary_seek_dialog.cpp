/*
 * Lets the user search the anniversary table and hands the chosen row back as a record number in
 * ChosenRecNo. The first showing opens the table and the grid model. Search runs seekAnniversary
 * on m_table and copies the resulting order and filter to the model, so cursor and grid show the
 * same rows; a single hit is chosen at once, several are left to the user. Closing stores the
 * settings and closes the table, so the host gets only the number and has to find the row with its
 * own cursor.
 */
#include "organiser/anniversaries/anniversary_seek_dialog.h"

#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kAnniversarySeekDialogFormKey = QStringLiteral("DMSeek2");
const QString kItemKey = QStringLiteral("DMMakeSeek");
constexpr quint32 kAnniversarySeekDialogYellow = 0xFFFF00;
constexpr quint32 kLightBlue = 0xDAEBFA;

QList<dbf::GridColumn> seekColumns() {
  const std::pair<const char*, const char*> fields[] = {
      {"SLMS00", "관리번호"}, {"SLMS06", "고객정보"}, {"SLMS02", "기념일자"}, {"SLMS03", "음"},
      {"SLMS04", "기념내용"}, {"SLMS08", "참고사항"}, {"SLDM05", "양력일자"}, {"SLDM06", "음력일자"},
      {"SLDM12", "고객분류"}, {"SLDM11", "휴대폰"}, {"SLDM08", "전화번호1"}, {"SLDM09", "전화번호2"},
      {"SLDM31", "자택우편"}, {"SLDM32", "자택(행정주소)"}, {"SLDM33", "자택(상세주소)"}, {"SLDM39", "우편"},
      {"SLDM21", "직장우편"}, {"SLDM22", "직장(행정주소)"}, {"SLDM23", "직장(상세주소)"}, {"SLDM24", "직장상호"},
      {"SLDM25", "직장부서"}, {"SLDM26", "직장직책"}};
  QList<dbf::GridColumn> columns;
  for (const auto& [field, title] : fields)
    columns.append({QString::fromLatin1(field), QString::fromUtf8(title)});
  // The colours go by position in the list above: 0 is SLMS00 and 2 is SLMS02. A column inserted
  // before them moves the colours to other fields.
  columns[0].background = kAnniversarySeekDialogYellow;
  columns[2].background = kLightBlue;
  return columns;
}

// The search item Alt+1 to Alt+4 choose; none for any other key.
std::optional<AnniversarySeekItem> itemOfKey(const QKeyEvent& event) {
  const int key = event.key();
  // Alt may come together with other modifiers, since only its own bit is tested.
  if (!(event.modifiers() & Qt::AltModifier) || key < Qt::Key_1 || key > Qt::Key_4) return std::nullopt;
  // Alt+3 gives 3 - 1 = 2, the third item. This holds while the enum values run from 0 in the
  // order of the radio buttons.
  return static_cast<AnniversarySeekItem>(key - Qt::Key_1);
}

}  // namespace

TFormDMSeek::TFormDMSeek(QWidget* parent)
    : QDialog(parent),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_items(new QButtonGroup(this)),
      m_text(new TxEdit),
      m_result(new QLabel),
      m_grid(new QTableView) {
  setWindowTitle(QStringLiteral(" 빠른검색"));
  auto* scope = new QGroupBox(QStringLiteral("검색항목[ALT+?]"));
  scope->setObjectName(QStringLiteral("RadioGroupScope"));
  auto* scopeLayout = new QHBoxLayout(scope);
  const QStringList captions = {QStringLiteral("1.관리번호"), QStringLiteral("2.고객성명"),
                                QStringLiteral("3.참고사항"), QStringLiteral("4.양력일자")};
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i]);
    // The button id is the value of the search item, on which item, setItem and the remembered
    // setting rely.
    m_items->addButton(button, i);
    scopeLayout->addWidget(button);
  }
  // idClicked comes from a user's click and not from setChecked, so setItem has to call
  // resetPrompt itself.
  connect(m_items, &QButtonGroup::idClicked, this, [this] { resetPrompt(); });

  m_text->setObjectName(QStringLiteral("xEditData"));
  m_text->setKeyEnter(false);
  m_text->setKeyArrow(false);
  m_text->setMinimumWidth(240);
  // The filter sees the keys before the edit does and gives Enter, Up and Down their meaning in
  // this dialog.
  m_text->installEventFilter(this);
  QPushButton* go = commandButton(QStringLiteral("SpeedButtonGO"), QStringLiteral("▷"), this);
  connect(go, &QPushButton::clicked, this, &TFormDMSeek::Search);
  m_result->setObjectName(QStringLiteral("LabelRet"));
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(new QLabel(QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다 ")));
  textRow->addWidget(m_text);
  textRow->addWidget(go);
  textRow->addWidget(m_result, 1);

  setUpRowGrid(m_grid, m_adapter);
  m_grid->installEventFilter(this);
  installGridMenu(m_grid, kAnniversarySeekDialogFormKey);
  connect(m_grid, &QTableView::doubleClicked, this, &TFormDMSeek::choose);

  QPushButton* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("자료선택[F12]"), this);
  QPushButton* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("작업취소[Esc]"), this);
  connect(ok, &QPushButton::clicked, this, &TFormDMSeek::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scope);
  layout->addLayout(textRow);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(900, 480);
}

TFormDMSeek::~TFormDMSeek() = default;

AnniversarySeekItem TFormDMSeek::item() const {
  // checkedId is -1 while no button is checked; the first item then counts as chosen.
  return static_cast<AnniversarySeekItem>(std::max(0, m_items->checkedId()));
}

void TFormDMSeek::setItem(AnniversarySeekItem item) {
  m_items->button(static_cast<int>(item))->setChecked(true);
  resetPrompt();
}

void TFormDMSeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get further show events while it is open; the table must not be opened again for
  // them.
  if (m_open) return;
  // The dialog is still being shown at this point, so the reject is queued and runs once control
  // is back in the event loop.
  if (!runShowingFailure([this] { open(); })) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFormDMSeek::open() {
  setFormColor(this, xColor());
  xOpenSLMS(xDataPath(), m_table, false, false);
  m_table.setOrder(m_table.orderOf(u"SLMS00"));
  m_model->setColumns(seekColumns());
  // The model gets the table's name, order and filter rather than m_table itself. Later changes on
  // m_table do not reach the grid until Search passes them on.
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order(), m_table.filter());
  // Set before the settings are read: if one of those steps fails, done still closes the model and
  // the table.
  m_open = true;
  const int remembered = xFoundRead(kItemKey);
  // A remembered value outside 0 to 3 has no button, and the lookup would give a null pointer; the
  // first item is used instead.
  m_items->button(remembered >= 0 && remembered < 4 ? remembered : 0)->setChecked(true);
  // The single space counts as blank in seekAnniversary. resetPrompt selects it, so the first
  // character typed replaces it.
  m_text->setText(QStringLiteral(" "));
  resetPrompt();
  xLoadGridLayout(kAnniversarySeekDialogFormKey, m_grid);
  xReadPosition(this, kAnniversarySeekDialogFormKey, 230, 180);
}

void TFormDMSeek::resetPrompt() {
  m_result->clear();
  m_text->selectAll();
  m_text->setFocus();
}

void TFormDMSeek::Search() {
  if (!m_open) return;
  const WaitCursor wait;
  m_result->clear();
  AnniversarySeekResult result;
  const bool searched = runShowingFailure([&] {
    result = seekAnniversary(m_table, item(), m_text->text());
    // Order and filter go to the model first, because rowOf has to give the row's place among the
    // rows now shown. At the end of the table -1 is passed, as there is no row to select.
    m_model->setOrder(m_table.order());
    m_model->setFilter(m_table.filter());
    selectGridRow(m_grid, m_table.eof() ? -1 : m_model->rowOf(m_table.recNo()));
  });
  // After a failure the result still has its initial value, which would show the message for a
  // blank text.
  if (!searched) return;
  // One hit leaves nothing to pick, so the dialog closes without a further key.
  if (result.outcome == AnniversarySeekResult::Outcome::One) {
    choose();
    return;
  }
  m_result->setText(anniversarySeekMessage(result));
  if (result.outcome == AnniversarySeekResult::Outcome::Many) {
    // With the focus in the grid, the next Enter goes to choose through eventFilter instead of
    // starting the search again.
    m_grid->setFocus();
  } else {
    m_text->selectAll();
    m_text->setFocus();
  }
}

void TFormDMSeek::choose() {
  if (!m_open) return;
  const QModelIndex current = m_grid->currentIndex();
  // 0 stands for no current grid row; the cursor of the last search then decides.
  const qint64 gridRow = current.isValid() ? m_model->recNo(current.row()) : 0;
  // A code search finds its row without the grid; the grid's row otherwise.
  ChosenRecNo = gridRow > 0 ? gridRow : (m_table.eof() ? 0 : m_table.recNo());
  // Without a row the dialog stays open, so an accepted dialog has a ChosenRecNo above 0.
  if (ChosenRecNo <= 0) return;
  accept();
}

bool TFormDMSeek::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the edit and the grid get a meaning here; other events take the normal
  // way.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // The edit would take Alt+1 to Alt+4 as digits: they choose the item.
  if (const std::optional<AnniversarySeekItem> item = itemOfKey(*static_cast<QKeyEvent*>(event))) {
    setItem(*item);
    return true;
  }
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == m_text && enter) {
    Search();
    return true;
  }
  if (watched == m_text && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    // The first arrow key already moves the grid by one row and takes the focus along, so further
    // arrows go to the grid directly.
    stepGridRow(m_grid, key == Qt::Key_Up ? -1 : 1);
    m_grid->setFocus();
    return true;
  }
  if (watched == m_grid && enter) {
    choose();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormDMSeek::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Needed besides eventFilter, which watches only the edit and the grid: with the focus on a
  // button, the key arrives here.
  if (const std::optional<AnniversarySeekItem> item = itemOfKey(*event)) {
    setItem(*item);
    return;
  }
  if (key == Qt::Key_F12) {
    choose();
    return;
  }
  if (key == Qt::Key_F8) {
    resetPrompt();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormDMSeek::done(int result) {
  if (m_open) {
    // Cleared first, so that Search and choose do nothing from here on and a second call of done
    // skips the closing.
    m_open = false;
    runShowingFailure([this] {
      // The item and the grid layout are saved while the model is still open. A failure is shown,
      // and the closing below goes on all the same.
      xFoundWrite(kItemKey, static_cast<int>(item()));
      xSaveGridLayout(kAnniversarySeekDialogFormKey, m_grid);
    });
    m_model->close();
    runShowingFailure([this] { m_table.close(); });
  }
  // Outside the test for m_open, so the position is also saved when the table could not be opened.
  runShowingFailure([this] { xWritePosition(this, kAnniversarySeekDialogFormKey); });
  QDialog::done(result);
}

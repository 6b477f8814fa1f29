// The layout of the job-seeker screen: the command bar, the record's
// fields, the photo and memo beside them and the two grids below.
#include "placement/seekers/seeker_screen.h"

#include "foundation/edit/postcode_mask.h"
#include "platform/dbf/table_model.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/grids/grid_rows.h"
#include "placement/placements/placement_columns.h"
#include "foundation/grids/grid_menu.h"
#include "placement/views/entry_aids.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/memo_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One field of the record: addFields() makes an edit and a caption from each row. Labels are read
// as UTF-8 and a null mask becomes an empty one. The star in a label is mere text; it is a
// non-zero picker that turns the caption into a button, so the two have to be changed together.
struct FieldSpec {
  const char* field;
  const char* label;
  int bytes;
  const char* mask;
  // Negative values also count as pickers, since addFields() only tests for non-zero: the date
  // fields carry -1 and ILM05 carries -2.
  int picker;  // the lookup table picked from by its starred caption, 0 for none
};

// The personal fields, then the job fields, in tab order.
const FieldSpec kPersonal[] = {
    {"ILM02", "*등록일자", 10, "9999.99.99", -1}, {"ILM03", "성명", 10, nullptr, 0},
    {"ILM06", "주민", 14, "######-#######", 0},   {"ILM05", "*성별", 2, nullptr, -2},
    {"ILM26", "평점", 3, "999", 0},               {"ILM04", "*생년월일", 10, "9999.99.99", -1},
    {"ILM08", "양음", 2, nullptr, 0},             {"ILM07", "나이", 2, "99", 0},
    {"ILM45", "*국적", 10, nullptr, 1},           {"ILM46", "출신지역", 10, nullptr, 0},
    {"ILM40", "*최종학력", 10, nullptr, 5},       {"ILM47", "*운전", 10, nullptr, 6},
    {"ILM16", "*종    교", 10, nullptr, 7},       {"ILM23", "*특기", 10, nullptr, 8},
    {"ILM48", "*애완동물", 10, nullptr, 9},       {"ILM49", "*결혼", 10, nullptr, 10},
    {"SLM18", "메일", 40, nullptr, 0},            {"ILM30", "기타1", 40, nullptr, 0},
    {"ILM31", "기타2", 40, nullptr, 0},           {"ILM09", "우편번호", 7, kPostcodeMask, 0},
    {"ILM10", "주    소", 40, nullptr, 0},        {"ILM11", "상세주소", 40, nullptr, 0},
    {"ILM12", "☏", 14, "####-#########", 0},     {"ILM14", "휴대폰", 14, "###-#########", 0},
    {"ILM51", "계좌번호", 34, nullptr, 0},        {"ILM13", "비상전화", 14, "####-#########", 0},
    {"ILM50", "관계", 10, nullptr, 0},
};
const FieldSpec kJob[] = {
    {"ILM43", "*구직분류", 18, nullptr, 2}, {"ILM17", "근무시간", 18, nullptr, 0},
    {"ILM42", "희망급여", 18, nullptr, 0},  {"ILM41", "업무대상", 18, nullptr, 0},
    {"ILM21", "관련경력", 18, nullptr, 0},  {"ILM44", "*알선상태", 18, nullptr, 15},
    {"ILM22", "*예약일자", 10, "9999.99.99", -1}, {"ILM25", "+회비관리", 18, nullptr, 13},
    {"ILM24", "납부현황", 18, nullptr, 0},  {"ILM20", "*구직결과", 18, nullptr, 14},
};

// Ties a command to its button on the bar. A new row also needs a case in runCommand(), and one in
// commandAvailable() if it depends on a service, because the default there is available.
struct CommandSpec {
  SeekerCommand command;
  const char* name;
  const char* caption;
};

const CommandSpec kTopCommands[] = {
    {SeekerCommand::Memo, "SpeedButtonMEM", "메모"},        {SeekerCommand::Picture, "SpeedButtonIMG", "그림참조"},
    {SeekerCommand::Family, "SpeedButtonFAM", "가족사항"},   {SeekerCommand::Documents, "SpeedButtonDOC", "문서파일"},
    {SeekerCommand::Calls, "SpeedButtonTEL", "수신내역"},    {SeekerCommand::History, "SpeedButtonHIS", "상담이력"},
    {SeekerCommand::Settings, "SpeedButtonSET", "환경설정"}, {SeekerCommand::Sms, "SpeedButtonSMS", "개별문자"},
    {SeekerCommand::Days, "SpeedButtonDAY", "기념관리"},     {SeekerCommand::Cms, "SpeedButtonCMS", "자동이체CMS"},
    {SeekerCommand::Mail, "SpeedButtonMAL", "e-메일전송"},   {SeekerCommand::Placements, "SpeedButtonSER", "구직알선"},
};

// The first entry matters beyond its place on screen: buildGrids() makes column 0, here ILH03, the
// order column. ILH01 may stand anywhere, as historyCommand() reads it from the table and not from
// the grid.
QList<dbf::GridColumn> seekerScreenLayoutHistoryColumns() {
  const char* const columns[][2] = {{"ILH03", "상담일자"},  {"ILH04", "시간"},      {"ILH05", "상담자"},
                                    {"ILH06", "상담방법"},  {"ILH07", "상담영역"},  {"ILH21", "상담내용1"},
                                    {"ILH22", "상담내용2"}, {"ILH23", "상담내용3"}, {"ILH01", "상담번호"}};
  QList<dbf::GridColumn> list;
  for (const auto& column : columns) list.append({QString::fromLatin1(column[0]), QString::fromUtf8(column[1])});
  return list;
}

}  // namespace

// Builds the screen around the grid and panel that the frame layout already holds: a top row goes
// in first, then the panel is filled and moved into a row with the photo and memo, and the two
// lower grids follow. On the way it fills m_edits, m_labels, m_pickers and m_commands, so code
// that looks up a field or button there needs this to have run.
void TFormIKSupMain::buildLayout() {
  grid()->hide();  // one record at a time: the navigator moves
  auto* top = new QHBoxLayout;
  top->addWidget(counter());
  addNavigator(top);
  m_orderCaption = new QLabel(QStringLiteral("정렬순서"), this);
  m_orderCaption->setObjectName(QStringLiteral("StaticTextSORT"));
  m_orderLabel = new QLabel(this);
  m_orderLabel->setObjectName(QStringLiteral("StaticTextLAST"));
  m_orderLabel->setMinimumWidth(90);
  top->addWidget(m_orderCaption);
  top->addWidget(m_orderLabel);
  TxEdit* code = newTxEdit(this, 10);
  code->setObjectName(QStringLiteral("xEditILM01"));
  code->setInputMethodHints(Qt::ImhPreferLatin);
  // The code identifies the record and is the key for its files and lists, so it is shown but
  // cannot be typed over.
  code->setReadOnly(true);
  // All ten places stay in sight however wide the record counter grows.
  code->setMinimumWidth(code->fontMetrics().horizontalAdvance(QString(10, u'9')) + code->minimumSizeHint().width());
  code->installEventFilter(this);
  // ILM01 is in neither field table, so it is registered by hand. The commands ask for the
  // seeker's code under this name.
  m_edits.insert(QStringLiteral("ILM01"), code);
  top->addWidget(new QLabel(QStringLiteral("관리번호"), this));
  top->addWidget(code);
  top->addStretch();
  top->addWidget(buildCommandBar());
  frameLayout()->insertLayout(0, top);

  // The record's group box on the left, the photo and the memo beside it
  // (outside it, so they keep their looks while the record is browsed).
  auto* fields = new QHBoxLayout(panel());
  fields->addWidget(buildFields());
  // The index has to be taken before the panel is removed, as indexOf() would give -1 afterwards,
  // and after the top row went in, which shifted everything by one. With the panel at 2, the
  // middle row goes to 2 and the grids to 3. Removing the panel from the layout does not delete
  // the widget.
  const int panelAt = frameLayout()->indexOf(panel());
  frameLayout()->removeWidget(panel());
  auto* middle = new QHBoxLayout;
  middle->addWidget(panel(), 1);
  middle->addWidget(buildSide());
  frameLayout()->insertLayout(panelAt, middle);
  frameLayout()->insertWidget(panelAt + 1, buildGrids(), 1);
  resize(1060, 900);
}

// Makes one button for each row of kTopCommands and files it in m_commands under its command, so
// that a button can be found from the command it runs.
QWidget* TFormIKSupMain::buildCommandBar() {
  auto* bar = new QWidget(this);
  auto* rows = new QGridLayout(bar);
  rows->setContentsMargins(0, 0, 0, 0);
  int index = 0;
  for (const CommandSpec& spec : kTopCommands) {
    auto* button = new QPushButton(QString::fromUtf8(spec.caption), bar);
    button->setObjectName(QString::fromLatin1(spec.name));
    // A click leaves the focus in the edit the user was typing in; Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    if (spec.command == SeekerCommand::Memo) button->setToolTip(QStringLiteral("현재 고객의 메모장을 크게봅니다."));
    connect(button, &QPushButton::clicked, this, [this, command = spec.command] { runCommand(command); });
    m_commands.insert(spec.command, button);
    // Six buttons to a row: index 5 ends the first row, and index 6, Settings, starts the second
    // at column 0. The twelve commands fill two rows exactly.
    rows->addWidget(button, index / 6, index % 6);
    ++index;
  }
  return bar;
}

// Lays out the two field tables in grids of three caption and edit pairs a row, then adds the
// widgets that have no FieldSpec, the combo box and the check boxes, at places worked out from the
// number of fields.
QWidget* TFormIKSupMain::buildFields() {
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);

  // Generic in specs because the two tables are arrays of different lengths. It returns how many
  // fields it placed, which is also the index of the next free pair.
  const auto addFields = [this](QGridLayout* grid, const auto& specs, int pairsPerRow) {
    int index = 0;
    for (const FieldSpec& spec : specs) {
      const QString field = QString::fromLatin1(spec.field);
      const QString caption = QString::fromUtf8(spec.label);
      TxEdit* edit = newTxEdit(this, spec.bytes, spec.mask ? QString::fromLatin1(spec.mask) : QString());
      edit->setObjectName(QStringLiteral("xEdit") + field);
      edit->installEventFilter(this);
      m_edits.insert(field, edit);
      QWidget* label;
      if (spec.picker != 0) {
        QPushButton* button = pickerCaption(this, caption);
        m_pickers.insert(field, spec.picker);
        // The button stays clickable while browsing, so the mode is tested at the click and not
        // when the button is made. The field name is captured by value, as the local one ends with
        // this pass of the loop.
        connect(button, &QPushButton::clicked, this, [this, field] {
          if (mode() != ScreenMode::Browse) openPicker(field);
        });
        label = button;
      } else {
        auto* text = new QLabel(caption, this);
        if (field == u"ILM03" || field == u"ILM12" || field == u"ILM14") text->setStyleSheet(QStringLiteral("color: red"));
        // Only plain captions are kept here, not the picker buttons. The four fields whose labels
        // the settings can change, SLM18, ILM30, ILM31 and ILM51, are found in this map only as
        // long as their picker is 0.
        m_labels.insert(field, text);
        label = text;
      }
      label->setObjectName(QStringLiteral("StaticText") + field);
      // Each pair takes two grid columns: index 4 with three pairs a row gives row 1 and column 2,
      // with the edit in column 3.
      const int row = index / pairsPerRow;
      const int col = (index % pairsPerRow) * 2;
      grid->addWidget(label, row, col);
      grid->addWidget(edit, row, col + 1);
      ++index;
    }
    return index;
  };

  auto* personal = new QGridLayout;
  int count = addFields(personal, kPersonal, 3);
  m_transport = new QComboBox(this);
  m_transport->setObjectName(QStringLiteral("ComboBoxILM15"));
  // The combo box takes the next free pair. With 27 personal fields that is row 9, columns 0 and
  // 1; one more field would push it to columns 2 and 3.
  personal->addWidget(new QLabel(QStringLiteral("교통"), this), count / 3, (count % 3) * 2);
  personal->addWidget(m_transport, count / 3, (count % 3) * 2 + 1);
  column->addLayout(personal);

  m_jobGroup = new QGroupBox(QStringLiteral(" 구직관련 "), this);
  m_jobGroup->setObjectName(QStringLiteral("GroupBoxStat"));
  auto* job = new QGridLayout(m_jobGroup);
  count = addFields(job, kJob, 3);
  m_mailing = new QCheckBox(QStringLiteral("D.M 발송"), this);
  m_mailing->setObjectName(QStringLiteral("CheckBoxDM39"));
  m_sms = new QCheckBox(QStringLiteral("문자발송"), this);
  m_sms->setObjectName(QStringLiteral("CheckBoxSMS49"));
  // The check boxes get a row of their own. The last of the ten job fields has index 9 and sits
  // alone in row 3, and 10 / 3 + 1 gives row 4. Each box spans the two columns of one caption and
  // edit pair.
  job->addWidget(m_mailing, count / 3 + 1, 0, 1, 2);
  job->addWidget(m_sms, count / 3 + 1, 2, 1, 2);
  column->addWidget(m_jobGroup);
  return box;
}

// Stacks the photo pane, its two buttons and the memo, which takes the height that is left. The
// photo buttons are filed in m_commands and run through runCommand() just like those of the
// command bar, so the same check covers them.
QWidget* TFormIKSupMain::buildSide() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  // The pane keeps its place whether or not a photo is shown in it.
  auto* pane = new QFrame(side);
  pane->setObjectName(QStringLiteral("ScrollBoxImage"));
  pane->setFrameShape(QFrame::Box);
  // Two pixels more each way than the photo, which is 200 by 280 and starts at 1,1, so the frame
  // line stays visible all round. The two sizes have to change together.
  pane->setFixedSize(202, 282);
  m_photo = new QLabel(pane);
  m_photo->setObjectName(QStringLiteral("ImagePic"));
  m_photo->setGeometry(1, 1, 200, 280);
  // The picture is stretched to fill the label, whatever its own proportions are.
  m_photo->setScaledContents(true);
  column->addWidget(pane, 0, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  auto* upload = new QPushButton(QStringLiteral("사진올리기 280x200"), side);
  upload->setObjectName(QStringLiteral("SpeedButtonLoadPic"));
  auto* clear = new QPushButton(QStringLiteral("사진지우기"), side);
  clear->setObjectName(QStringLiteral("SpeedButtonClearPic"));
  for (auto* button : {upload, clear}) setTabFocusOnly(button);
  connect(upload, &QPushButton::clicked, this, [this] { runCommand(SeekerCommand::UploadPhoto); });
  connect(clear, &QPushButton::clicked, this, [this] { runCommand(SeekerCommand::ClearPhoto); });
  m_commands.insert(SeekerCommand::UploadPhoto, upload);
  m_commands.insert(SeekerCommand::ClearPhoto, clear);
  buttons->addWidget(upload);
  buttons->addWidget(clear);
  column->addLayout(buttons);
  m_memo = new MemoEdit(side);
  m_memo->setObjectName(QStringLiteral("Memo1"));
  m_memo->setToolTip(QStringLiteral("회원에 대한 참고사항을 입력하세요."));
  m_memo->setMinimumWidth(280);
  column->addWidget(m_memo, 1);
  return side;
}

// Sets up the two grids side by side with equal width. Only columns and order are set here, no
// table. The models are kept in members because the grid commands need them to turn the selected
// row into a record number.
QWidget* TFormIKSupMain::buildGrids() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);

  m_historyModel = new dbf::TableModel(this);
  m_historyModel->setColumns(seekerScreenLayoutHistoryColumns());
  m_historyModel->setOrderColumn(0);
  m_historyGrid = new QTableView(box);
  m_historyGrid->setObjectName(QStringLiteral("DBGridH"));
  setUpRowGrid(m_historyGrid, new GridModelAdapter(m_historyModel, this));
  // The menu only reports a number; its meaning is fixed in historyCommand().
  setUpHistoryGridMenu(m_historyGrid, QStringLiteral("iKSupILHx6"), [this](int command) { historyCommand(command); });

  m_placementModel = new dbf::TableModel(this);
  m_placementModel->setColumns(placementColumns(
      {QStringLiteral("ILS01"), QStringLiteral("ILS51"), QStringLiteral("ILS52"), QStringLiteral("ILS53"),
       QStringLiteral("ILS12"), QStringLiteral("ILS11"), QStringLiteral("ILS31"), QStringLiteral("ILS32"),
       QStringLiteral("ILS33"), QStringLiteral("ILS34"), QStringLiteral("ILS35"), QStringLiteral("ILS43"),
       QStringLiteral("ILS13"), QStringLiteral("ILS04"), QStringLiteral("ILS17"), QStringLiteral("ILS42"),
       QStringLiteral("ILS61"), QStringLiteral("ILS62"), QStringLiteral("ILS54"), QStringLiteral("ILS55"),
       QStringLiteral("ILS56"), QStringLiteral("ILS47"), QStringLiteral("SLM68")}));
  m_placementModel->setOrderColumn(0);
  m_placementGrid = new QTableView(box);
  m_placementGrid->setObjectName(QStringLiteral("DBGridS"));
  setUpRowGrid(m_placementGrid, new GridModelAdapter(m_placementModel, this));
  // Without this policy the grid would not send customContextMenuRequested, and the menu below
  // would never open.
  m_placementGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Does the same as the first menu entry. The clicked index is not passed on; placementCommand()
  // takes the grid's current row.
  connect(m_placementGrid, &QTableView::doubleClicked, this, [this] { placementCommand(1); });
  // The menu is built afresh for each request and lives on the stack, which works because exec()
  // returns only once it is closed.
  connect(m_placementGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("&1. 구직알선 - 자료수정"), this, [this] { placementCommand(1); });
    menu.addAction(QStringLiteral("&2. 구직알선 - 자료삭제"), this, [this] { placementCommand(2); });
    addGridMenuEntries(&menu, m_placementGrid, QStringLiteral("ikSupILSx7"));
    // For a scroll area such as a table view, Qt gives this position relative to the viewport, so
    // it has to be mapped from there; mapping from the grid itself would be off by the height of
    // the header.
    menu.exec(m_placementGrid->viewport()->mapToGlobal(at));
  });

  m_historyGrid->setMinimumHeight(160);
  m_placementGrid->setMinimumHeight(160);
  row->addWidget(m_historyGrid, 1);
  row->addWidget(m_placementGrid, 1);
  return box;
}

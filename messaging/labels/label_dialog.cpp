#include "messaging/labels/label_dialog.h"

#include "messaging/labels/label_row_reader.h"
#include "messaging/labels/label_sample_view.h"
#include "messaging/labels/label_sender_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/number_routines.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/font_dialog.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct EditSpec {
  const char* key;
  const char* name;
  const char* caption;
};

constexpr EditSpec kMargins[] = {
    {"TOPMARGIN", "xEditTopMargin", "상단여백"},
    {"LEFTMARGIN", "xEditLeftMargin", "좌측여백"},
    {"ROWMARGIN", "xEditRowMargin", "라벨간의 상하여백"},
    {"COLMARGIN", "xEditColMargin", "라벨간의 좌우여백"},
    {"CROWMARGIN", "xEditCRowMargin", "글자간의 상하여백"},
    {"PCOLMARGIN", "xEditPColMargin", "용지간의 좌우여백"},
    {"NAMECOLMARGIN", "xEditNameColMargin", "고객성명 좌측여백"},
    {"POSTCOLMARGIN", "xEditPostColMargin", "우편번호 좌측여백"},
};
constexpr EditSpec kAppellations[] = {
    {"TOIS", "xEditToIS", "수 신 자"},
    {"FROMIS", "xEditFromIS", "발 신 자"},
};
constexpr EditSpec kOptions[] = {
    {"SEQOK", "CheckBoxSeqOK", "1.관리번호(고객번호)를 출력합니다"},
    {"SENDOK", "CheckBoxSendOK", "2.보내는곳(발 신 자)을 출력합니다"},
    {"COMPOK", "CheckBoxCompOK", "3.직장상호, 부서명을 출력합니다"},
    {"REVEOK", "CheckBoxReveOK", "4.고객명+직책명+호칭순으로 출력합니다"},
    {"DAMDANGOK", "CheckBoxDamDangOK", "5.대표자명 대신 담당자명을 출력합니다"},
    {"CHANINFOOK", "CheckBoxChanInfoOK", "6.고객성명 대신 고객정보를 출력합니다"},
    {"INFOOK", "CheckBoxInfoOK", "7.고객성명 앞에 고객정보를 출력합니다"},
    {"AIROK", "CheckBoxAirOK", "8.미국식 주소형태로 라벨을 출력합니다."},
};

QString& valueOf(TPaperData& paper, const char* key) {
  for (const PaperKey& k : paperKeys())
    if (qstrcmp(k.key, key) == 0) return k.value(paper);
  Q_UNREACHABLE();
}

bool isMargin(const char* key) { return QByteArrayView(key).endsWith("MARGIN"); }

bool given(const QString& field) { return !field.trimmed().isEmpty(); }

}  // namespace

TFormSLDM::TFormSLDM(const LabelRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint), m_request(request) {
  setObjectName(QStringLiteral("TFormSLDM"));
  setWindowTitle(QStringLiteral(" D.M'출력"));
  buildControls();
}

TFormSLDM::~TFormSLDM() = default;

QString TFormSLDM::noMarkedRowsMessage() {
  return QStringLiteral(
      "인쇄로 선택된 자료가 하나도 없으므로\r라벨을 인쇄할 수 없습니다.\r\r확인후 다시 작업하십시요.!");
}

QString TFormSLDM::noLabelsMessage() {
  return QStringLiteral("라벨을 인쇄할 자료가 없습니다.\r\r라벨출력 구분이 0(출력안함)인 자료는 인쇄하지 않습니다.");
}

void TFormSLDM::buildControls() {
  m_paperList = new QComboBox(this);
  m_paperList->setObjectName(QStringLiteral("ComboBoxSelPaper"));
  for (const TPaperData& paper : builtInPapers()) m_paperList->addItem(paper.Caption);
  m_sample = new LabelSampleView(this);
  auto* hint = new QLabel(QStringLiteral("위의 출력형태에 보이는 주소, 성명, 우편번호등에서 마우스의 오른쪽 \n"
                                         "버튼을 클릭하면 글자체 및 글자크기 등을 변경할 수 있습니다."),
                          this);
  auto* left = new QVBoxLayout;
  left->addWidget(m_paperList);
  left->addWidget(m_sample, 1);
  left->addWidget(hint);

  const auto addEdit = [this](const EditSpec& spec, QWidget* box, QGridLayout* grid, int row) {
    auto* edit = new TxEdit(box);
    edit->setObjectName(QString::fromLatin1(spec.name));
    edit->setMaxLength(isMargin(spec.key) ? 4 : 20);
    edit->setFixedWidth(isMargin(spec.key) ? 50 : 110);
    if (isMargin(spec.key)) {
      edit->setAlignment(Qt::AlignRight);
      // A margin is a whole number of millimetres; anything else reads as 0.
      connect(edit, &QLineEdit::editingFinished, edit, [edit] { edit->setText(QString::number(xToInt(edit->text()))); });
    }
    grid->addWidget(new QLabel(QString::fromUtf8(spec.caption), box), row, 0);
    grid->addWidget(edit, row, 1);
    m_edits.append({spec.key, edit});
  };
  auto* margins = new QGroupBox(QStringLiteral("기본여백 + 추가여백(mm)"), this);
  auto* marginGrid = new QGridLayout(margins);
  int row = 0;
  for (const EditSpec& spec : kMargins) addEdit(spec, margins, marginGrid, row++);
  auto* appellations = new QGroupBox(QStringLiteral("호칭"), this);
  auto* appellationGrid = new QGridLayout(appellations);
  row = 0;
  for (const EditSpec& spec : kAppellations) addEdit(spec, appellations, appellationGrid, row++);
  auto* options = new QGroupBox(QStringLiteral("선택사양"), this);
  auto* optionList = new QVBoxLayout(options);
  for (const EditSpec& spec : kOptions) {
    auto* box = new QCheckBox(QString::fromUtf8(spec.caption), options);
    box->setObjectName(QString::fromLatin1(spec.name));
    optionList->addWidget(box);
    m_options.append({spec.key, box});
  }
  auto* settings = new QGridLayout;
  settings->addWidget(margins, 0, 0, 2, 1);
  settings->addWidget(appellations, 0, 1);
  settings->addWidget(options, 1, 1);

  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(settings);

  auto* printCurrent = commandButton(QStringLiteral("BitBtnPrt1"), QStringLiteral("현재위치 하나만 인쇄[F7]"), this);
  auto* printBelow = commandButton(QStringLiteral("BitBtnPrt2"), QStringLiteral("현재위치 밑으로 인쇄[F8]"), this);
  auto* printMarked = commandButton(QStringLiteral("BitBtnPrt3"), QStringLiteral("선택된 자료만 인쇄[F9]"), this);
  auto* sender = commandButton(QStringLiteral("BitBtnSet"), QStringLiteral("환경설정[F10]"), this);
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("완료[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {printCurrent, printBelow, printMarked}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(sender);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(printCurrent, &QPushButton::clicked, this, &TFormSLDM::PrintCurrent);
  connect(printBelow, &QPushButton::clicked, this, &TFormSLDM::PrintBelow);
  connect(printMarked, &QPushButton::clicked, this, &TFormSLDM::PrintMarked);
  connect(sender, &QPushButton::clicked, this, &TFormSLDM::EditSender);
  connect(close, &QPushButton::clicked, this, &TFormSLDM::reject);
  connect(m_paperList, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) selectPaper(index + 1);
  });
  connect(m_sample, &LabelSampleView::fontRequested, this, &TFormSLDM::ChangeFont);
}

TxEdit* TFormSLDM::edit(const char* key) const {
  for (const auto& [k, e] : m_edits)
    if (qstrcmp(k, key) == 0) return e;
  return nullptr;
}

QCheckBox* TFormSLDM::option(const char* key) const {
  for (const auto& [k, b] : m_options)
    if (qstrcmp(k, key) == 0) return b;
  return nullptr;
}

void TFormSLDM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_opened) return;
  m_opened = true;
  openOnShow(this, [this] { open(); });
}

void TFormSLDM::open() {
  setFormColor(this, xColor());
  m_reader = std::make_unique<LabelRowReader>(m_request);
  m_papers = readPapers();
  m_paperNo = readPaperNo();
  m_sender = readLabelSender();
  showPaper();
}

void TFormSLDM::showPaper() {
  TPaperData& paper = m_papers[m_paperNo - 1];
  for (const auto& [key, edit] : m_edits) edit->setText(valueOf(paper, key));
  for (const auto& [key, box] : m_options) box->setChecked(isOn(valueOf(paper, key)));
  edit("FROMIS")->setEnabled(paper.SenderOK);
  edit("PCOLMARGIN")->setEnabled(paper.SenderOK && paper.StripOK);
  option("SENDOK")->setEnabled(paper.SenderOK);
  option("COMPOK")->setEnabled(false);
  option("SEQOK")->setEnabled(given(m_request.KeyField));
  option("DAMDANGOK")->setEnabled(given(m_request.ContactField));
  option("INFOOK")->setEnabled(given(m_request.InfoField));
  option("CHANINFOOK")->setEnabled(given(m_request.InfoField));
  option("REVEOK")->setEnabled(given(m_request.WorkTitle));
  m_sample->showPaper(paper);
  const QSignalBlocker quiet(m_paperList);
  m_paperList->setCurrentIndex(m_paperNo - 1);
}

void TFormSLDM::storePaper() {
  if (m_papers.isEmpty()) return;  // never opened
  TPaperData& paper = m_papers[m_paperNo - 1];
  for (const auto& [key, edit] : m_edits)
    valueOf(paper, key) = isMargin(key) ? QString::number(xToInt(edit->text())) : edit->text();
  for (const auto& [key, box] : m_options) valueOf(paper, key) = box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void TFormSLDM::selectPaper(int paperNo) {
  if (m_papers.isEmpty() || paperNo < 1 || paperNo > kPaperCount) return;
  storePaper();
  m_paperNo = paperNo;
  showPaper();
}

TPaperData TFormSLDM::currentPaper() {
  storePaper();
  return m_papers.value(m_paperNo - 1, builtInPapers()[m_paperNo - 1]);
}

void TFormSLDM::ChangeFont(int line) {
  if (m_papers.isEmpty()) return;
  storePaper();
  TPaperData& paper = m_papers[m_paperNo - 1];
  LabelFont& font = line < 4 ? paper.T[line] : paper.F[line - 4];
  TFormFontChange dialog(this, LabelSampleView::sampleText(line), font.name, font.size);
  if (dialog.exec() != QDialog::Accepted) return;
  font.name = dialog.chosenFontName();
  font.size = QString::number(dialog.chosenFontSize());
  m_sample->showPaper(paper);
}

void TFormSLDM::EditSender() {
  TFormSLDMSet dialog(this);
  if (dialog.exec() == Accepted) runShowingFailure([this] { m_sender = readLabelSender(); });
}

void TFormSLDM::keyPressEvent(QKeyEvent* event) {
  static const std::pair<int, const char*> kKeys[] = {
      {Qt::Key_F7, "BitBtnPrt1"}, {Qt::Key_F8, "BitBtnPrt2"}, {Qt::Key_F9, "BitBtnPrt3"}, {Qt::Key_F10, "BitBtnSet"}};
  for (const auto& [key, name] : kKeys)
    if (event->key() == key) {
      auto* button = findChild<QPushButton*>(QString::fromLatin1(name));
      if (button->isEnabled()) button->click();
      return;
    }
  QDialog::keyPressEvent(event);
}

void TFormSLDM::done(int result) {
  if (!m_papers.isEmpty())
    runShowingFailure([this] {
      const WaitCursor wait;
      storePaper();
      writePapers(m_papers);
      writePaperNo(m_paperNo);
    });
  QDialog::done(result);
}

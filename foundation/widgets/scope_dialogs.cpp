#include "widgets/scope_dialogs.h"

#include "edit/masked_edit.h"
#include "forms/form_memory.h"
#include "lookup_lists/lookup_list_dialogs.h"
#include "widgets/message_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kScope92Key = QStringLiteral("SLScope92");
const QString kScope94Key = QStringLiteral("SLScope94");
const QString kDayMask = QStringLiteral("9999.99.99");
const QString kMonthMask = QStringLiteral("9999.99");
constexpr int kDefaultTop = 200;
constexpr int kDefaultLeft = 200;
constexpr int kCategoryWidth = 10;
constexpr int kDescriptionWidth = 20;

TxEdit* dateEdit(const QString& name, const QString& mask) {
  auto* edit = new TxEdit;
  edit->setObjectName(name);
  edit->setTextFormat(mask);
  return edit;
}

TxEdit* textEdit(const QString& name, int width) {
  auto* edit = new TxEdit;
  edit->setObjectName(name);
  edit->setMaxLength(width);
  edit->setMinimumWidth(width * 9);
  return edit;
}

QPushButton* button(const QString& name, const QString& text) {
  auto* result = new QPushButton(text);
  result->setObjectName(name);
  result->setAutoDefault(false);
  return result;
}

bool isEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// F12 confirms the dialog; the rest goes to QDialog (Escape rejects).
bool isF12(const QKeyEvent* event) { return event->key() == Qt::Key_F12; }

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

// --- TFormSLScope92 ----------------------------------------------------------------

TFormSLScope92::TFormSLScope92(QWidget* parent, QDate today)
    : QDialog(parent),
      m_today(today),
      m_byDay(new QRadioButton(QStringLiteral("일  별"))),
      m_byMonth(new QRadioButton(QStringLiteral("월  별"))),
      m_byPeriod(new QRadioButton(QStringLiteral("기간별"))),
      m_day(dateEdit(QStringLiteral("xEdit1_FDate"), kDayMask)),
      m_month(dateEdit(QStringLiteral("xEdit2_FDate"), kMonthMask)),
      m_from(dateEdit(QStringLiteral("xEdit3_FDate"), kDayMask)),
      m_to(dateEdit(QStringLiteral("xEdit3_TDate"), kDayMask)),
      m_ok(button(QStringLiteral("BitBtnOK"), QStringLiteral("설정[F12]"))) {
  setWindowTitle(QStringLiteral(" 범위설정"));
  m_byDay->setChecked(true);
  m_day->setKeyEnter(false);
  m_month->setKeyEnter(false);
  m_day->installEventFilter(this);
  m_month->installEventFilter(this);

  auto* group = new QGroupBox(QStringLiteral("해당일자 범위지정"));
  auto* grid = new QGridLayout(group);
  grid->addWidget(m_byDay, 0, 0);
  grid->addWidget(m_day, 0, 1);
  grid->addWidget(m_byMonth, 1, 0);
  grid->addWidget(m_month, 1, 1);
  grid->addWidget(m_byPeriod, 2, 0);
  grid->addWidget(m_from, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("~")), 2, 2);
  grid->addWidget(m_to, 2, 3);
  for (QRadioButton* option : {m_byDay, m_byMonth, m_byPeriod})
    connect(option, &QRadioButton::clicked, this, &TFormSLScope92::showOption);

  auto* cancel = button(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"));
  connect(m_ok, &QPushButton::clicked, this, &TFormSLScope92::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttonRow(m_ok, cancel));
}

void TFormSLScope92::showEvent(QShowEvent* event) {
  ScopeMode = 0;
  m_day->setText(m_today.toString(QStringLiteral("yyyy.MM.dd")));
  m_month->setText(m_today.toString(QStringLiteral("yyyy.MM")));
  m_from->setText(m_today.toString(QStringLiteral("yyyy.MM.01")));
  m_to->setText(m_today.toString(QStringLiteral("yyyy.MM.dd")));
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kScope92Key, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
  showOption();
}

void TFormSLScope92::showOption() {
  m_day->setVisible(m_byDay->isChecked());
  m_month->setVisible(m_byMonth->isChecked());
  m_from->setVisible(m_byPeriod->isChecked());
  m_to->setVisible(m_byPeriod->isChecked());
  if (m_byDay->isChecked())
    m_day->setFocus();
  else if (m_byMonth->isChecked())
    m_month->setFocus();
  else
    m_from->setFocus();
}

bool TFormSLScope92::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_day || watched == m_month) && isEnter(event)) {
    m_ok->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLScope92::keyPressEvent(QKeyEvent* event) {
  if (isF12(event)) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLScope92::confirm() {
  if (m_byDay->isChecked()) {
    ScopeMode = 1;
    FromDate = m_day->text();
  } else if (m_byMonth->isChecked()) {
    ScopeMode = 2;
    FromDate = m_month->text();
  } else {
    ScopeMode = 3;
    FromDate = m_from->text();
    ToDate = m_to->text();
  }
  accept();
}

void TFormSLScope92::done(int result) {
  if (result != Accepted) ScopeMode = 0;
  runShowingFailure([this] { xWritePosition(this, kScope92Key, y(), x()); });
  QDialog::done(result);
}

// --- TFormSLScope94 ----------------------------------------------------------------

TFormSLScope94::TFormSLScope94(QWidget* parent)
    : QDialog(parent),
      m_picker([](const QString& code, QString& value) {
        TxTable table;
        if (!table.Select(code)) return false;
        value = table.Value;
        return true;
      }),
      m_from(dateEdit(QStringLiteral("xEdit_FDate"), kDayMask)),
      m_to(dateEdit(QStringLiteral("xEdit_TDate"), kDayMask)),
      m_description(textEdit(QStringLiteral("xEdit_Desc"), kDescriptionWidth)),
      m_category(textEdit(QStringLiteral("xEdit_Bunru"), kCategoryWidth)) {
  setWindowTitle(QStringLiteral(" 기념일현황 범위설정"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  m_description->installEventFilter(this);
  m_category->installEventFilter(this);

  auto* descriptionLabel = button(QStringLiteral("LabelDesc"), QStringLiteral("*기념내용"));
  auto* categoryLabel = button(QStringLiteral("LabelBunru"), QStringLiteral("*고객분류"));
  for (QPushButton* label : {descriptionLabel, categoryLabel}) label->setFlat(true);
  connect(descriptionLabel, &QPushButton::clicked, this, [this] { pick(QStringLiteral("SLMS04"), m_description); });
  connect(categoryLabel, &QPushButton::clicked, this, [this] { pick(QStringLiteral("SLM04"), m_category); });

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("해당년월일")), 0, 0);
  grid->addWidget(m_from, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("~")), 0, 2);
  grid->addWidget(m_to, 0, 3);
  grid->addWidget(descriptionLabel, 1, 0);
  grid->addWidget(m_description, 1, 1, 1, 3);
  grid->addWidget(categoryLabel, 2, 0);
  grid->addWidget(m_category, 2, 1, 1, 3);

  auto* ok = button(QStringLiteral("BitBtnOK"), QStringLiteral("설정[F12]"));
  auto* cancel = button(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"));
  connect(ok, &QPushButton::clicked, this, &TFormSLScope94::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  for (const char* note :
       {"나이계산과 음력환산으로 인하여\n동일한 년도만 처리가 가능합니다.",
        "기념내역을 공백으로 하면\n전체기념을 대상으로 합니다.", "고객분류를 지정하면 해당\n자료만으로 한정합니다."})
    layout->addWidget(new QLabel(QString::fromUtf8(note)));
  layout->addLayout(buttonRow(ok, cancel));
}

void TFormSLScope94::showEvent(QShowEvent* event) {
  Confirmed = false;
  m_from->setText(FromDate);
  m_to->setText(ToDate);
  m_description->setText(Description);
  m_category->setText(Category);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kScope94Key, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
  m_from->setFocus();
}

bool TFormSLScope94::eventFilter(QObject* watched, QEvent* event) {
  auto* box = watched == m_description ? m_description : watched == m_category ? m_category : nullptr;
  if (box && isEnter(event) && box->text().trimmed().isEmpty()) {
    pick(box == m_description ? QStringLiteral("SLMS04") : QStringLiteral("SLM04"), box);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLScope94::pick(const QString& code, TxEdit* box) {
  runShowingFailure([&] {
    QString value;
    if (m_picker(code, value)) box->setText(value);
  });
  box->setFocus();
}

void TFormSLScope94::keyPressEvent(QKeyEvent* event) {
  if (isF12(event)) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLScope94::confirm() {
  FromDate = m_from->text();
  ToDate = m_to->text();
  Description = m_description->text().trimmed();
  Category = m_category->text().trimmed();
  Confirmed = true;
  accept();
}

void TFormSLScope94::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kScope94Key, y(), x()); });
  QDialog::done(result);
}

#include "foundation/widgets/scope_dialogs.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/date_scope_box.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kScope92Key = QStringLiteral("SLScope92");
const QString kScope94Key = QStringLiteral("SLScope94");
const QString kDayMask = QStringLiteral("9999.99.99");
constexpr int kScopeDialogsDefaultTop = 200;
constexpr int kScopeDialogsDefaultLeft = 200;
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

// F12 confirms the dialog; the rest goes to QDialog (Escape rejects).
bool isF12(const QKeyEvent* event) { return event->key() == Qt::Key_F12; }

QHBoxLayout* scopeDialogsButtonRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

// --- TFormSLScope92 ----------------------------------------------------------------

TFormSLScope92::TFormSLScope92(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, QStringLiteral("해당일자 범위지정"), false, kScope92Key, kScopeDialogsDefaultTop, kScopeDialogsDefaultLeft) {
  layOut();
}

void TFormSLScope92::takeChoice() {
  FromDate = dates()->from();
  ToDate = dates()->to();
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

  auto* descriptionLabel = commandButton(QStringLiteral("LabelDesc"), QStringLiteral("*기념내용"), nullptr);
  auto* categoryLabel = commandButton(QStringLiteral("LabelBunru"), QStringLiteral("*고객분류"), nullptr);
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

  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("설정[F12]"), nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("취소[Esc]"), nullptr);
  connect(ok, &QPushButton::clicked, this, &TFormSLScope94::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  // A few boxes: the dialog takes the size they need, not a screen's size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(grid);
  for (const char* note :
       {"나이계산과 음력환산으로 인하여\n동일한 년도만 처리가 가능합니다.",
        "기념내역을 공백으로 하면\n전체기념을 대상으로 합니다.", "고객분류를 지정하면 해당\n자료만으로 한정합니다."})
    layout->addWidget(new QLabel(QString::fromUtf8(note)));
  layout->addLayout(scopeDialogsButtonRow(ok, cancel));
}

void TFormSLScope94::showEvent(QShowEvent* event) {
  Confirmed = false;
  m_from->setText(FromDate);
  m_to->setText(ToDate);
  m_description->setText(Description);
  m_category->setText(Category);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kScope94Key, kScopeDialogsDefaultTop, kScopeDialogsDefaultLeft);
  });
  QDialog::showEvent(event);
  m_from->setFocus();
}

bool TFormSLScope94::eventFilter(QObject* watched, QEvent* event) {
  auto* box = watched == m_description ? m_description : watched == m_category ? m_category : nullptr;
  if (box && isEnterPress(event) && box->text().trimmed().isEmpty()) {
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
  runShowingFailure([this] { xWritePosition(this, kScope94Key); });
  QDialog::done(result);
}

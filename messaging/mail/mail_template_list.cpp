#include "mail/mail_template_list.h"

#include "mail/mail_template_editor.h"
#include "mail/mail_templates.h"
#include "message_book.h"

#include "forms/form_memory.h"
#include "grids/grid_menu.h"
#include "grids/grid_model_adapter.h"
#include "grids/grid_rows.h"
#include "routines/text_routines.h"
#include "settings/session_rights.h"
#include "tables/catalogue_open.h"
#include "tables/table_openers.h"
#include "widgets/command_button.h"
#include "widgets/dialog_open.h"
#include "widgets/message_boxes.h"

#include "dbf/table_model.h"
#include "failure.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kLayoutKey = QStringLiteral("SLMailMessage");
constexpr quint32 kYellow = 0xFFFF00;

QList<dbf::GridColumn> templateColumns() {
  return {{QStringLiteral("MAILGRP"), QStringLiteral("메시지 그룹"), Qt::AlignLeft | Qt::AlignVCenter, {}, kYellow},
          {QStringLiteral("MAILMSG"), QStringLiteral("메시지 제목")}};
}

}  // namespace

TFormSLMailMessage::TFormSLMailMessage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      DBGrid1(new QTableView(this)),
      StaticTextRec(new QLabel(this)),
      MemoMem(new QPlainTextEdit(this)),
      SpeedButtonAdd(commandButton(QStringLiteral("SpeedButtonAdd"), QStringLiteral("신규[F2]"), this)),
      SpeedButtonRep(commandButton(QStringLiteral("SpeedButtonRep"), QStringLiteral("수정[F3]"), this)),
      SpeedButtonDel(commandButton(QStringLiteral("SpeedButtonDel"), QStringLiteral("삭제[F4]"), this)) {
  setObjectName(QStringLiteral("TFormSLMailMessage"));
  setWindowTitle(QStringLiteral(" 메일보내기-양식"));

  m_model->setColumns(templateColumns());
  setUpRowGrid(DBGrid1, m_adapter);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setColumnWidth(0, 140);
  installGridMenu(DBGrid1, kLayoutKey);
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFormSLMailMessage::accept);
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshStatus(); });
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  MemoMem->setObjectName(QStringLiteral("MemoMem"));
  MemoMem->setReadOnly(true);
  MemoMem->setFocusPolicy(Qt::NoFocus);

  auto* navigator = new QHBoxLayout;
  const QList<std::pair<QString, std::function<void()>>> moves = {
      {QStringLiteral("|◀"), [this] { moveTo(0); }},
      {QStringLiteral("◀"), [this] { moveTo(DBGrid1->currentIndex().row() - 1); }},
      {QStringLiteral("▶"), [this] { moveTo(DBGrid1->currentIndex().row() + 1); }},
      {QStringLiteral("▶|"), [this] { moveTo(m_model->rowCount() - 1); }},
      {QStringLiteral("↻"), [this] { reloadAt(currentRecord(), DBGrid1->currentIndex().row()); }}};
  for (const auto& [caption, move] : moves) {
    auto* key = commandButton(QString(), caption, this);
    key->setFixedWidth(34);
    connect(key, &QPushButton::clicked, this, move);
    navigator->addWidget(key);
  }
  navigator->addStretch(1);
  navigator->addWidget(StaticTextRec);

  connect(SpeedButtonAdd, &QPushButton::clicked, this, &TFormSLMailMessage::AddTemplate);
  connect(SpeedButtonRep, &QPushButton::clicked, this, &TFormSLMailMessage::ChangeTemplate);
  connect(SpeedButtonDel, &QPushButton::clicked, this, &TFormSLMailMessage::DeleteTemplate);
  for (const auto& [key, target] :
       {std::pair{Qt::Key_F2, SpeedButtonAdd}, {Qt::Key_F3, SpeedButtonRep}, {Qt::Key_F4, SpeedButtonDel}})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, target, [target] {
      if (target->isEnabled()) target->click();
    });
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), QStringLiteral("선택[F12]"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TFormSLMailMessage::accept);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &TFormSLMailMessage::accept);
  auto* exit = commandButton(QStringLiteral("BitBtnExit"), QStringLiteral("닫기[Esc]"), this);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {SpeedButtonAdd, SpeedButtonRep, SpeedButtonDel}) commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(ok);
  commands->addWidget(exit);

  auto* list = new QVBoxLayout;
  list->addWidget(DBGrid1, 1);
  list->addLayout(navigator);
  auto* body = new QHBoxLayout;
  body->addLayout(list, 2);
  body->addWidget(MemoMem, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(commands);
  resize(900, 420);
}

TFormSLMailMessage::~TFormSLMailMessage() = default;

void TFormSLMailMessage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_open) return;
  openOnShow(this, [this] {
    const QColor colour = xColor();
    setFormColor(this, colour);
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; }").arg(colour.name()));
    openTemplates();
    SpeedButtonAdd->setEnabled(xCanAdd());
    SpeedButtonRep->setEnabled(xCanChange());
    SpeedButtonDel->setEnabled(xCanDelete());
    xLoadGridLayout(kLayoutKey, DBGrid1);
    xReadPosition(this, kLayoutKey, 120, 12);
  });
  DBGrid1->setFocus();
}

void TFormSLMailMessage::openTemplates() {
  xOpenSLMAIL(openerDataFolder(), m_table, true, false);
  m_open = true;
  m_table.goTop();
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order());
  moveTo(0);
  refreshStatus();
}

void TFormSLMailMessage::closeTemplates() {
  if (!m_open) return;
  m_open = false;
  // The table closes whether or not the layout could be kept.
  QString failure;
  try {
    xSaveGridLayout(kLayoutKey, DBGrid1);
  } catch (const Failure& saving) {
    failure = saving.text();
  }
  m_model->close();
  m_table.close();
  if (!failure.isEmpty()) xShowMsg(failure);
}

qint64 TFormSLMailMessage::currentRecord() {
  const QModelIndex current = DBGrid1->currentIndex();
  const qint64 recNo = m_open && current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo > 0) m_table.go(recNo);
  return recNo;
}

void TFormSLMailMessage::moveTo(int row) {
  const int rows = m_model->rowCount();
  if (rows > 0) selectGridRow(DBGrid1, std::clamp(row, 0, rows - 1));
}

void TFormSLMailMessage::refreshStatus() {
  runShowingFailure([this] {
    const int row = DBGrid1->currentIndex().row();
    StaticTextRec->setText(QStringLiteral("%1 / %2").arg(row + 1).arg(m_model->rowCount()));
    MemoMem->setPlainText(currentRecord() > 0 ? m_table.text(u"MAILMEM") : QString());
  });
}

void TFormSLMailMessage::reloadAt(qint64 recNo, int fallbackRow) {
  runShowingFailure([&] {
    m_model->refresh();
    const int row = recNo > 0 ? m_model->rowOf(recNo) : -1;
    moveTo(row >= 0 ? row : fallbackRow);
  });
  refreshStatus();
}

void TFormSLMailMessage::editTemplate(bool add) {
  if (!m_open) return;
  const int row = DBGrid1->currentIndex().row();
  qint64 recNo = 0;
  if (!runShowingFailure([&] { recNo = currentRecord(); }) || (!add && recNo == 0)) return;
  TFormSLMailMsgGet editor(this);
  editor.Table = &m_table;
  editor.Mode = add ? QStringLiteral("ADD") : QStringLiteral("REP");
  const bool saved = editor.exec() == QDialog::Accepted;
  reloadAt(saved ? m_table.recNo() : recNo, row);
}

void TFormSLMailMessage::AddTemplate() { editTemplate(true); }

void TFormSLMailMessage::ChangeTemplate() { editTemplate(false); }

void TFormSLMailMessage::DeleteTemplate() {
  if (!m_open) return;
  const int row = DBGrid1->currentIndex().row();
  runShowingFailure([&] {
    if (currentRecord() == 0) {
      xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
      return;
    }
    if (xAsk(mailTemplateDeleteQuestion(m_table))) deleteBookMessage(m_table);
  });
  reloadAt(0, row);
}

void TFormSLMailMessage::accept() {
  // Choosing from an empty list hands nothing over.
  bool chosen = false;
  runShowingFailure([&] {
    if (!m_open || currentRecord() == 0) return;
    SelectedBody = m_table.text(u"MAILMEM");
    SelectedTitle = trimSpaceAndControls(m_table.text(u"MAILMSG"));
    chosen = true;
  });
  if (chosen) QDialog::accept();
}

void TFormSLMailMessage::done(int result) {
  closeTemplates();
  runShowingFailure([this] { xWritePosition(this, kLayoutKey, y(), x()); });
  QDialog::done(result);
}

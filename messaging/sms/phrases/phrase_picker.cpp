#include "sms/phrases/phrase_picker.h"

#include "message_book.h"
#include "sms/phrases/phrase_book.h"
#include "sms/phrases/phrase_editor.h"

#include "forms/form_memory.h"
#include "grids/grid_menu.h"
#include "grids/grid_model_adapter.h"
#include "grids/grid_rows.h"
#include "settings/session_rights.h"
#include "tables/catalogue_open.h"
#include "tables/table_openers.h"
#include "widgets/dialog_open.h"
#include "widgets/message_boxes.h"

#include "dbf/table_model.h"
#include "failure.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kLayoutKey = QStringLiteral("xSMSMessage");
constexpr int kPreviews = 6;
constexpr quint32 kYellow = 0xFFFF00;

QList<dbf::GridColumn> phraseColumns() {
  return {{QStringLiteral("SMSGRP"), QStringLiteral("메시지 그룹"), Qt::AlignLeft | Qt::AlignVCenter, {}, kYellow},
          {QStringLiteral("SMSMSG"), QStringLiteral("메시지 내용")}};
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFormSLSMSMessage::TFormSLSMSMessage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView(this)),
      m_position(new QLabel(this)),
      m_add(button(QStringLiteral("SpeedButtonAdd"), QStringLiteral("신규입력[F2]"), this)),
      m_change(button(QStringLiteral("SpeedButtonRep"), QStringLiteral("자료수정[F3]"), this)),
      m_delete(button(QStringLiteral("SpeedButtonDel"), QStringLiteral("자료삭제[F4]"), this)) {
  setObjectName(QStringLiteral("TFormSLSMSMessage"));
  setWindowTitle(QStringLiteral(" 문자메시지 - 이모티콘"));

  m_model->setColumns(phraseColumns());
  setUpRowGrid(m_grid, m_adapter);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setColumnWidth(0, 120);
  installGridMenu(m_grid, kLayoutKey);
  connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshPreview(); });
  m_position->setObjectName(QStringLiteral("StaticTextRec"));

  auto* navigator = new QHBoxLayout;
  const QList<std::pair<QString, std::function<void()>>> moves = {
      {QStringLiteral("|◀"), [this] { moveTo(0); }},
      {QStringLiteral("◀"), [this] { stepGridRow(m_grid, -1); }},
      {QStringLiteral("▶"), [this] { stepGridRow(m_grid, 1); }},
      {QStringLiteral("▶|"), [this] { moveTo(m_model->rowCount() - 1); }},
      {QStringLiteral("↻"), [this] { reloadAt(currentRecord(), m_grid->currentIndex().row()); }}};
  for (const auto& [caption, move] : moves) {
    auto* key = button(QString(), caption, this);
    key->setFixedWidth(34);
    connect(key, &QPushButton::clicked, this, move);
    navigator->addWidget(key);
  }
  navigator->addStretch(1);
  navigator->addWidget(m_position);

  auto* previews = new QGridLayout;
  for (int i = 0; i < kPreviews; ++i) {
    auto* preview = new QPlainTextEdit(this);
    preview->setObjectName(QStringLiteral("MemoMessageF%1").arg(i + 1));
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setFixedSize(150, 120);
    preview->setFocusPolicy(Qt::NoFocus);
    previews->addWidget(preview, i / 3, i % 3);
    m_previews.append(preview);
  }

  connect(m_add, &QPushButton::clicked, this, &TFormSLSMSMessage::AddPhrase);
  connect(m_change, &QPushButton::clicked, this, &TFormSLSMSMessage::ChangePhrase);
  connect(m_delete, &QPushButton::clicked, this, &TFormSLSMSMessage::DeletePhrase);
  for (const auto& [key, target] : {std::pair{Qt::Key_F2, m_add}, {Qt::Key_F3, m_change}, {Qt::Key_F4, m_delete}})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, target, [target] {
      if (target->isEnabled()) target->click();
    });
  auto* ok = button(QStringLiteral("BitBtnOK"), QStringLiteral("자료선택[F12]"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &QDialog::accept);
  auto* exit = button(QStringLiteral("BitBtnExit"), QStringLiteral("작업완료[Esc]"), this);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {m_add, m_change, m_delete}) commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(ok);
  commands->addWidget(exit);

  auto* body = new QHBoxLayout;
  auto* list = new QVBoxLayout;
  list->addWidget(m_grid, 1);
  list->addLayout(navigator);
  body->addLayout(list, 1);
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addLayout(previews);
  previewColumn->addStretch(1);
  body->addLayout(previewColumn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(commands);
  resize(1000, 400);
}

TFormSLSMSMessage::~TFormSLSMSMessage() = default;

void TFormSLSMSMessage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_open) return;
  openOnShow(this, [this] {
    const QColor colour = xColor();
    setFormColor(this, colour);
    m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; }").arg(colour.name()));
    openPhrases();
    m_add->setEnabled(xCanAdd());
    m_change->setEnabled(xCanChange());
    m_delete->setEnabled(xCanDelete());
    xLoadGridLayout(kLayoutKey, m_grid);
    xReadPosition(this, kLayoutKey, 120, 12);
  });
  m_grid->setFocus();
}

void TFormSLSMSMessage::openPhrases() {
  xOpenSLSMS(openerDataFolder(), m_table, true, false);
  m_open = true;
  m_table.goTop();
  m_model->open(m_table.folder(), m_table.tableName(), m_table.order());
  moveTo(0);
  refreshPreview();
}

void TFormSLSMSMessage::closePhrases() {
  if (!m_open) return;
  m_open = false;
  // The table closes whether or not the layout could be kept.
  QString failure;
  try {
    xSaveGridLayout(kLayoutKey, m_grid);
  } catch (const Failure& saving) {
    failure = saving.text();
  }
  m_model->close();
  m_table.close();
  if (!failure.isEmpty()) xShowMsg(failure);
}

qint64 TFormSLSMSMessage::currentRecord() {
  const QModelIndex current = m_grid->currentIndex();
  const qint64 recNo = m_open && current.isValid() ? m_model->recNo(current.row()) : 0;
  if (recNo > 0) m_table.go(recNo);
  return recNo;
}

void TFormSLSMSMessage::moveTo(int row) {
  const int rows = m_model->rowCount();
  if (rows > 0) selectGridRow(m_grid, std::clamp(row, 0, rows - 1));
}

void TFormSLSMSMessage::refreshPreview() {
  runShowingFailure([this] {
    const int row = m_grid->currentIndex().row();
    m_position->setText(QStringLiteral("%1 / %2").arg(row + 1).arg(m_model->rowCount()));
    for (QPlainTextEdit* preview : m_previews) preview->clear();
    if (currentRecord() == 0) return;
    for (QPlainTextEdit* preview : m_previews) {
      if (m_table.eof()) break;
      QString phrase = m_table.text(u"SMSMEM");
      preview->setPlainText(phrase.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      m_table.skip();
    }
  });
}

void TFormSLSMSMessage::reloadAt(qint64 recNo, int fallbackRow) {
  runShowingFailure([&] {
    m_model->refresh();
    const int row = recNo > 0 ? m_model->rowOf(recNo) : -1;
    moveTo(row >= 0 ? row : fallbackRow);
  });
  refreshPreview();
}

void TFormSLSMSMessage::editPhrase(bool add) {
  if (!m_open) return;
  const int row = m_grid->currentIndex().row();
  qint64 recNo = 0;
  if (!runShowingFailure([&] { recNo = currentRecord(); }) || (!add && recNo == 0)) return;
  TFormSLSMSMsgGet editor(this);
  editor.Table = &m_table;
  editor.Mode = add ? QStringLiteral("ADD") : QStringLiteral("REP");
  const bool saved = editor.exec() == QDialog::Accepted;
  reloadAt(saved ? m_table.recNo() : recNo, row);
}

void TFormSLSMSMessage::AddPhrase() { editPhrase(true); }

void TFormSLSMSMessage::ChangePhrase() { editPhrase(false); }

void TFormSLSMSMessage::DeletePhrase() {
  if (!m_open) return;
  const int row = m_grid->currentIndex().row();
  runShowingFailure([&] {
    if (currentRecord() == 0) {
      xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
      return;
    }
    if (xAsk(phraseDeleteQuestion(m_table))) deleteBookMessage(m_table);
  });
  reloadAt(0, row);
}

void TFormSLSMSMessage::done(int result) {
  runShowingFailure([this] {
    if (m_open) SelectedText = currentRecord() > 0 ? m_table.text(u"SMSMEM") : QString();
  });
  closePhrases();
  runShowingFailure([this] { xWritePosition(this, kLayoutKey, y(), x()); });
  QDialog::done(result);
}

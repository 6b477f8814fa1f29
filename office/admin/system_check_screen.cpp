/*
 * Runs the maintenance commands from a dialog with three tabs and reports their outcome. Both
 * commands work on the user-interface thread: SystemCheck calls back at each step, and the
 * callback advances the bar and processes pending events, which is the moment the clock,
 * repainting and Esc get their turn. setBusy brackets each run, and reject turns Esc into a stop
 * request while it lasts. The data folder, the registry and the history viewer have to be set by
 * the host before the user starts a command.
 */
#include "office/admin/system_check_screen.h"

#include "office/admin/server_settings.h"
#include "office/admin/system_check_messages.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// The data folder as the table commands take it: without a trailing separator.
QString withoutTrailingSeparator(QString folder) {
  while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
  // A lone separator stays: "/" comes back unchanged, while "D:/data//" becomes "D:/data".
  return folder;
}

}  // namespace

TFormSLSystem::TFormSLSystem(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral(" 시스템점검"));
  m_tabs = new QTabWidget(this);
  m_tabs->addTab(makeCheckPage(), QStringLiteral(" 일반검사     "));
  m_tabs->addTab(makeHistoryPage(), QStringLiteral(" 작업이력+삭제자료복구    "));
  m_tabs->addTab(makeClearPage(), QStringLiteral(" 모든자료삭제  "));
  // Every caption whole: the window is at least as wide as its tabs.
  m_tabs->setUsesScrollButtons(false);
  m_tabs->setElideMode(Qt::ElideNone);
  BitBtnCancel = new QPushButton(QStringLiteral("닫기[Esc]"), this);
  // Calls done directly, so this button does not pass through reject; setBusy disables it during a
  // run instead.
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addWidget(BitBtnCancel, 0, Qt::AlignRight);
  // The page builders create these widgets, so the names can be set only after all three pages
  // exist.
  LabelTable->setObjectName(QStringLiteral("LabelTable"));
  BitBtnNormal->setObjectName(QStringLiteral("BitBtnNormal"));
  BitBtnEvents->setObjectName(QStringLiteral("BitBtnEvents"));
  EditPassWord->setObjectName(QStringLiteral("EditPassWord"));
  BitBtnClearOk->setObjectName(QStringLiteral("BitBtnClearOk"));
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // Only the interval is set here; RunCheck starts and stops the timer around its run.
  m_elapsedTimer.setInterval(1000);
  connect(&m_elapsedTimer, &QTimer::timeout, this, &TFormSLSystem::showElapsed);
}

QWidget* TFormSLSystem::makeCheckPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  for (const QString& line : {QStringLiteral("작업 전에 다음사항을 확인하십시오."),
                              QStringLiteral("1. 클라이언트에서 프로그램을 종료하십시오."),
                              QStringLiteral("2. 시스템점검 창 이외에 모두 닫혀있어야 합니다.")})
    layout->addWidget(textLabel(line, page));
  layout->addWidget(textLabel(QStringLiteral("정전이나 비정상 종료 후에 모든 자료의 인덱스를 다시 만들고 "
                                             "삭제표시된 자료를 정리합니다."),
                              page));
  LabelTable = new QLabel(page);
  LabelShow = new QLabel(page);
  AdvSmoothProgressBarCheck = new QProgressBar(page);
  BitBtnNormal = new QPushButton(QStringLiteral("일반검사진행"), page);
  connect(BitBtnNormal, &QPushButton::clicked, this, &TFormSLSystem::RunCheck);
  layout->addWidget(LabelTable);
  layout->addWidget(LabelShow);
  layout->addWidget(AdvSmoothProgressBarCheck);
  layout->addWidget(BitBtnNormal);
  layout->addStretch();
  return page;
}

QWidget* TFormSLSystem::makeHistoryPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(textLabel(QStringLiteral("자료의 입력, 수정, 삭제 이력을 보고 삭제된 자료를 복구합니다."), page));
  BitBtnEvents = new QPushButton(QStringLiteral("작업이력 / 삭제자료복구"), page);
  // setOperationHistory enables the button once there is a viewer to open.
  BitBtnEvents->setEnabled(false);
  connect(BitBtnEvents, &QPushButton::clicked, this, [this] {
    if (m_showOperationHistory) m_showOperationHistory();
  });
  layout->addWidget(BitBtnEvents);
  layout->addStretch();
  return page;
}

QWidget* TFormSLSystem::makeClearPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(textLabel(QStringLiteral("데이터 폴더의 모든 자료를 삭제합니다. 삭제한 자료는 되살릴 수 없으니 "
                                             "먼저 백업하십시오. 승인번호를 입력하면 실행할 수 있습니다."),
                              page));
  EditPassWord = new QLineEdit(page);
  EditPassWord->setEchoMode(QLineEdit::Password);
  connect(EditPassWord, &QLineEdit::textChanged, this, &TFormSLSystem::approvalTyped);
  BitBtnClearOk = new QPushButton(QStringLiteral("모든자료삭제"), page);
  BitBtnClearOk->setEnabled(false);
  connect(BitBtnClearOk, &QPushButton::clicked, this, &TFormSLSystem::ClearAll);
  AdvSmoothProgressBarCls = new QProgressBar(page);
  AdvSmoothProgressBarCls->hide();
  layout->addWidget(EditPassWord);
  layout->addWidget(BitBtnClearOk);
  layout->addWidget(AdvSmoothProgressBarCls);
  layout->addStretch();
  return page;
}

// An empty function disables the button again.
void TFormSLSystem::setOperationHistory(std::function<void()> show) {
  m_showOperationHistory = std::move(show);
  BitBtnEvents->setEnabled(bool(m_showOperationHistory));
}

// Reads the approval code anew at each showing and hides what an earlier check left on the first
// page. A Failure is shown here because an exception must not pass through Qt's event handling.
void TFormSLSystem::showEvent(QShowEvent* event) {
  try {
    setFormColor(this, xColor());
    m_approvalCode = deleteAllApprovalCode();
  } catch (const Failure& failure) {
    m_approvalCode.clear();  // without the code the delete-all stays disabled
    xShowMsg(failure.text());
  }
  LabelTable->hide();
  LabelShow->hide();
  AdvSmoothProgressBarCheck->hide();
  m_tabs->setCurrentIndex(0);
  QDialog::showEvent(event);
}

// The test for an empty code matters: without it, typing a character and erasing it would match a
// code that could not be read.
void TFormSLSystem::approvalTyped(const QString& text) {
  // Enabled once the whole code is typed; nothing disables it again.
  if (!m_approvalCode.isEmpty() && text == m_approvalCode) BitBtnClearOk->setEnabled(true);
}

// Minutes are not folded into hours: 125 seconds show as "02:05" and 3725 as "62:05".
void TFormSLSystem::showElapsed() {
  const qint64 seconds = m_started.elapsed() / 1000;
  LabelShow->setText(QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

// Qt calls this for Esc and for the close box. During a run it only sets the flag; the general
// check asks for it before its next table, whereas the delete-all is given no such question and
// runs on.
void TFormSLSystem::reject() {
  if (m_busy)
    m_stopAsked = true;
  else
    QDialog::reject();
}

// Clears the stop request at both ends of a run, so that an Esc pressed during one command cannot
// stop the next.
void TFormSLSystem::setBusy(bool busy) {
  m_busy = busy;
  m_stopAsked = false;
  BitBtnNormal->setEnabled(!busy);
  BitBtnEvents->setEnabled(!busy && m_showOperationHistory);
  BitBtnCancel->setEnabled(!busy);
}

void TFormSLSystem::RunCheck() {
  if (isNetworkDataFolder(m_dataFolder)) {
    xShowMsg(systemCheckServerOnlyMessage(m_dataFolder));
    done(1);
    return;
  }
  // Declared outside the block so that the wait cursor is gone before the message box opens, while
  // the report is still at hand.
  SystemCheckReport report;
  {
    WaitCursor wait;
    // The clock must run before showElapsed reads it, which gives "00:00" at once instead of after
    // the first second.
    m_started.start();
    setBusy(true);
    showElapsed();
    m_elapsedTimer.start();
    LabelTable->show();
    LabelShow->show();
    SystemCheck check(withoutTrailingSeparator(m_dataFolder), registeredTablesOf(m_registry));
    check.setSkipDatedFolders(m_skipDatedFolders);
    check.setStopAsked([this] { return m_stopAsked; });
    // The range comes from the same SystemCheck object, after the period folders were switched on
    // or off, so that it matches the steps to come.
    AdvSmoothProgressBarCheck->setRange(0, check.checkStepCount());
    AdvSmoothProgressBarCheck->setValue(0);
    AdvSmoothProgressBarCheck->show();
    report = check.checkTables([this](const QString& line) {
      AdvSmoothProgressBarCheck->setValue(AdvSmoothProgressBarCheck->value() + 1);
      LabelTable->setText(line);
      // Without this the window would freeze, and m_stopAsked could not change before the check
      // ends.
      QCoreApplication::processEvents();
    });
    m_elapsedTimer.stop();
    setBusy(false);
  }
  // Tested first, since a stopped check left tables unvisited and may still have no problems,
  // which would otherwise read as completed.
  if (report.stopped)
    xShowMsg(QStringLiteral("작업을 중단하였습니다"));
  else
    xShowMsg(report.ok() ? systemCheckDoneMessage(m_dataFolder)
                         : systemCheckStoppedMessage(m_dataFolder, report.problems));
  done(1);
}

// Checks the user's right first, then that this PC holds the data, and only then deletes. Refusal,
// success and Failure all close the dialog with result 1.
void TFormSLSystem::ClearAll() {
  const QString folder = withoutTrailingSeparator(m_dataFolder);
  try {
    if (!xCanSUP()) {
      xShowMsg(deleteAllNoRightMessage());
    } else if (isNetworkDataFolder(m_dataFolder) || !xServerInformation().HoldsData) {
      xShowMsg(deleteAllServerOnlyMessage(m_dataFolder));
    } else {
      QStringList problems;
      {
        WaitCursor wait;
        setBusy(true);
        // Takes the whole registry, unlike the general check, which visits only the tables with
        // registered layouts.
        SystemCheck check(folder, m_registry);
        AdvSmoothProgressBarCls->setRange(0, check.deleteStepCount());
        AdvSmoothProgressBarCls->setValue(0);
        AdvSmoothProgressBarCls->show();
        // The audit row is written before anything is deleted; if that fails, the Failure skips
        // the rest of this block and reaches the handler below.
        problems = check.clearAllData([this](const QString& fileName) {
          AdvSmoothProgressBarCls->setValue(AdvSmoothProgressBarCls->value() + 1);
          // The bar replaces %p by the percentage: step 5 of 20 at SLC.DBF reads "25%  SLC.DBF".
          AdvSmoothProgressBarCls->setFormat(QStringLiteral("%p%  ") + fileName);
          QCoreApplication::processEvents();
        });
        AdvSmoothProgressBarCls->hide();
        setBusy(false);
      }
      raise();
      xShowMsg(problems.isEmpty() ? deleteAllDoneMessage() : deleteAllStoppedMessage(problems));
    }
  } catch (const Failure& failure) {
    // The Failure skipped the normal end of the run, so the buttons and the bar are restored here
    // before the message.
    setBusy(false);
    AdvSmoothProgressBarCls->hide();
    xShowMsg(failure.text());
  }
  done(1);
}

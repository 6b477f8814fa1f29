/*
 * Shows the registry's slots as a grid of edits and word buttons and turns the grid back into
 * records on saving. The constructor builds the widgets, opens the registry, reads the switches,
 * loads m_users and fills the grid; OK is enabled only at the end of that chain. Saving runs
 * collectUsers, then refusal, then the two writes. Between loading and saving, the rights and the
 * active flag live only in the button captions. m_rows and m_users share one index: grid row n is
 * slot n - 1.
 */
#include "office/users/user_registry_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "platform/text/cp949.h"
#include "office/users/password_hash.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Measured in CP949, where a Hangul syllable takes two bytes: five syllables or ten Latin letters
// fill it.
constexpr int kNameWidth = 10;  // bytes
// Limits both the ID and the password edit. It counts characters, which equal bytes here because
// the validator admits ASCII only.
constexpr int kIdWidth = 14;
// The position matters: word w sits in grid column 3 + w, the first seven match tUserRec::rights
// by index, and the eighth is the active flag.
const char* const kWordNames[] = {"Add", "Rep", "Del", "Prt", "Cos", "CMS", "Sup", "Ena"};

// The row number is padded to two digits in the object name: "xEditUserID" in row 3 becomes
// "xEditUserID03".
QLineEdit* edit(const QString& name, int row, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')));
  return e;
}

// The pattern also matches an empty text, so a slot can be cleared. The validator is a child of
// the edit and is deleted with it.
QLineEdit* alphanumericEdit(const QString& name, int row, QWidget* parent) {
  QLineEdit* e = edit(name, row, parent);
  e->setMaxLength(kIdWidth);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), e));
  return e;
}

}  // namespace

TFormSLPass21::TFormSLPass21(QWidget* parent) : QDialog(parent, Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral(" 로그인 - 사용자 등록(ID/Password)"));
  auto* scroll = new QScrollArea(this);
  // The grid follows the scroll area and never gets narrower than its
  // columns need once the rights are filled in.
  scroll->setWidgetResizable(true);
  // slotGrid also fills m_rows, so it has to run before showUsers or anything else that indexes
  // the rows.
  scroll->setWidget(slotGrid());
  scroll->setMinimumSize(900, 420);
  // Tab goes from box to box, never to the frame around them.
  scroll->setFocusPolicy(Qt::NoFocus);

  m_noUse = new QCheckBox(
      QStringLiteral("1. 로그인 기능을 사용하지 않습니다 ( 위에서 설정한 권한기능이 무시됩니다 )"), this);
  m_noUse->setObjectName(QStringLiteral("CheckBoxNoUse"));
  m_seekLog = new QCheckBox(
      QStringLiteral("2. 고객검색을 하면 로그파일을 기록합니다  ( 시스템점검의 작업이력에서 조회 )"), this);
  m_seekLog->setObjectName(QStringLiteral("CheckBoxSeekLogOk"));
  m_ok = new QPushButton(QStringLiteral("확인[F12]"), this);
  m_ok->setObjectName(QStringLiteral("BitBtnOK"));
  auto* close = new QPushButton(QStringLiteral("취소[Esc]"), this);
  close->setObjectName(QStringLiteral("BitBtnClose"));
  connect(m_ok, &QPushButton::clicked, this, &TFormSLPass21::saveUsers);
  // The shortcut does not pass through the button, so it has to check the enabled state itself;
  // otherwise F12 would save without the right or without a loaded registry.
  connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, [this] {
    if (m_ok->isEnabled()) saveUsers();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll);
  layout->addWidget(m_noUse);
  layout->addWidget(m_seekLog);
  layout->addWidget(new QLabel(QStringLiteral("아이디와 패스워드는 알파벳과 숫자만 가능하며 한글은 지원되지않으며 "
                                              "대소문자를 구분하지 않습니다."),
                               this));
  layout->addWidget(new QLabel(
      QStringLiteral("전산관리자 아이디와 패스워드를 생략하면 로그인기능이 정상적으로 동작하지 않습니다."), this));
  layout->addLayout(buttons);

  // Stays disabled when a step below throws, because the line that enables it is the last one. A
  // save therefore never starts from a half-loaded m_users.
  m_ok->setEnabled(false);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    const QString dataFolder = openerDataFolder();
    openUserRegistry(dataFolder, m_registry);
    const RegistrySwitches switches = readRegistrySwitches(dataFolder);
    m_noUse->setChecked(switches.passNoUse);
    m_seekLog->setChecked(switches.seekLogOk);
    // Kept after the grid is filled: collectUsers takes the stored password from here for each
    // slot whose password edit is empty.
    m_users = LoadUsers(m_registry);
    showUsers();
    m_ok->setEnabled(xCanSUP());
  });
  // The administrator's name is fixed: the first box typed in is its ID.
  m_rows[0].id->setFocus();
  // 900 pixels at the least, and as wide as every column of the grid, its
  // rights filled in, needs.
  const int gridWidth = scroll->widget()->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                        2 * scroll->frameWidth();
  // Has to come after showUsers, since the captions set there widen the columns. A grid of 1000
  // with a scroll bar of 16 and a frame of 1 gives 1018; a grid of 700 gives 718 and so stays at
  // 900.
  scroll->setMinimumWidth(std::max(900, gridWidth));
}

// Grid row 0 holds the captions, so slot numbers 1 to kUserSlots serve directly as grid rows and
// as object name suffixes.
QWidget* TFormSLPass21::slotGrid() {
  auto* grid = new QWidget(this);
  auto* layout = new QGridLayout(grid);
  const char16_t* titles[] = {u"사 용 자 명", u"아 이 디",    u"패 스 워 드", u"입력 권한",   u"수정 권한", u"삭제 권한",
                              u"보고서 출력", u"금 전 관 리", u"자 동 이 체", u"관리자 기 능", u"사용 중지"};
  for (int c = 0; c < 11; ++c) layout->addWidget(new QLabel(QString::fromUtf16(titles[c]), grid), 0, c, Qt::AlignCenter);
  for (int n = 1; n <= kUserSlots; ++n) {
    Row row{edit(QStringLiteral("xEditUserName"), n, grid), alphanumericEdit(QStringLiteral("xEditUserID"), n, grid),
            alphanumericEdit(QStringLiteral("xEditUserPass"), n, grid), {}};
    row.password->setEchoMode(QLineEdit::Password);
    row.name->setMinimumWidth(100);
    row.id->setMinimumWidth(120);
    row.password->setMinimumWidth(120);
    layout->addWidget(row.name, n, 0);
    layout->addWidget(row.id, n, 1);
    layout->addWidget(row.password, n, 2);
    for (int w = 0; w < 8; ++w) {
      auto* label = new QPushButton(grid);
      label->setObjectName(QStringLiteral("StaticText%1%2").arg(QLatin1String(kWordNames[w])).arg(n, 2, 10, QLatin1Char('0')));
      label->setFlat(true);
      // The administrator's words cannot be clicked, so row 1 is saved with the rights and the
      // active flag it was loaded with.
      label->setEnabled(n > 1);
      // A click changes only the caption and its colour; the registry sees it when collectUsers
      // reads the text. The active flag has its own pair of words, hence the separate toggle for w
      // == 7.
      connect(label, &QPushButton::clicked, this, [label, active = w == 7] {
        label->setText(active ? toggledActive(label->text()) : toggledRight(label->text()));
        colorWord(label);
      });
      layout->addWidget(label, n, 3 + w);
      row.words.append(label);
    }
    m_rows.append(row);
  }
  for (const Row& row : m_rows)
    for (QLineEdit* e : {row.name, row.id, row.password}) e->installEventFilter(this);
  // The administrator's name is fixed.
  m_rows[0].name->setReadOnly(true);
  m_rows[0].name->setFocusPolicy(Qt::NoFocus);
  m_rows[0].name->setStyleSheet(QStringLiteral("background: #c0c0c0"));
  return grid;
}

// Returning true for Enter keeps the key from the dialog, which would otherwise click its default
// button in the middle of typing.
bool TFormSLPass21::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    focusNextChild();
    return true;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  for (int n = 0; n < kUserSlots; ++n) {
    const QList<QLineEdit*> edits = {m_rows[n].name, m_rows[n].id, m_rows[n].password};
    const qsizetype column = edits.indexOf(watched);
    if (column < 0) continue;
    // The column is kept: Down in the ID of row 3 (n = 2) goes to m_rows[3].id. In the first and
    // last rows the arrow is swallowed and the focus stays.
    const int target = key == Qt::Key_Up ? n - 1 : n + 1;
    if (target >= 0 && target < kUserSlots) {
      const Row& row = m_rows[target];
      (column == 0 ? row.name : column == 1 ? row.id : row.password)->setFocus();
    }
    return true;
  }
  return false;
}

// Needs m_users to hold kUserSlots records, as each row reads its own index.
void TFormSLPass21::showUsers() {
  for (int n = 0; n < kUserSlots; ++n) {
    const tUserRec& user = m_users[n];
    const Row& row = m_rows[n];
    row.name->setText(user.name);
    row.id->setText(user.id);
    row.password->clear();
    row.password->setPlaceholderText(user.password.isEmpty() ? QString() : QStringLiteral("(설정됨)"));
    for (int w = 0; w < kUserRights; ++w) row.words[w]->setText(user.rights[w]);
    row.words[7]->setText(user.active);
    // Row 1 is left uncoloured, in keeping with its disabled words.
    if (n > 0)
      for (QPushButton* label : row.words) colorWord(label);
  }
}

// Decides by the caption alone: the allowed and the active word turn blue, any other text, a blank
// one included, turns red.
void TFormSLPass21::colorWord(QPushButton* label) {
  const bool on = label->text() == kRightAllowed || label->text() == kSlotActive;
  label->setStyleSheet(on ? QStringLiteral("color: #0000ff") : QStringLiteral("color: #ff0000"));
}

// Builds every slot anew from the widgets, empty ones included, so positions in the result match
// the registry's slots. The name is taken as typed, the ID trimmed.
QList<tUserRec> TFormSLPass21::collectUsers() const {
  QList<tUserRec> users;
  for (int n = 0; n < kUserSlots; ++n) {
    const Row& row = m_rows[n];
    tUserRec user;
    user.name = row.name->text();
    user.id = row.id->text().trimmed();
    const QString typed = row.password->text();
    // Only a typed password is hashed. The stored one is passed on as it is, since hashing it a
    // second time would change it.
    user.password = typed.isEmpty() ? m_users[n].password : hashPassword(typed);
    for (int w = 0; w < kUserRights; ++w) user.rights[w] = row.words[w]->text();
    user.active = row.words[7]->text();
    users.append(user);
  }
  return users;
}

// Returns the first reason found, or an empty string when the records may be saved. It expects
// collectUsers' result, in which a kept password is already filled in; an empty edit in row 1 is
// thus no reason to refuse.
QString TFormSLPass21::refusal(const QList<tUserRec>& users) const {
  // A negative firstUnencodable means that every character exists in CP949. Five Hangul syllables
  // are 10 bytes and pass; six are 12 and are refused.
  for (const tUserRec& user : users)
    if (cp949::firstUnencodable(user.name) >= 0 || cp949::byteWidth(user.name) > kNameWidth)
      return QStringLiteral("사용자명은 한글 5자(영문 10자)까지 입력할 수 있습니다\r( %1 )").arg(user.name);
  if (!m_noUse->isChecked() && (users[0].id.isEmpty() || users[0].password.isEmpty()))
    return QStringLiteral("전산관리자의 아이디와 패스워드를 먼저 등록하십시오\r등록하지 않고 로그인 기능을 "
                          "사용하면 아무도 프로그램을 시작할 수 없습니다");
  return {};
}

bool TFormSLPass21::saveUsers() {
  // Set only after both writes, so a refusal, which returns early without throwing, and a failure
  // both leave it false and the dialog open.
  bool saved = false;
  runShowingFailure([this, &saved] {
    const QList<tUserRec> users = collectUsers();
    if (const QString why = refusal(users); !why.isEmpty()) {
      xShowMsg(why);
      return;
    }
    // The slots go first: when writing them throws, the switches keep their old values.
    SaveUsers(m_registry, users);
    writeRegistrySwitches(openerDataFolder(), {m_noUse->isChecked(), m_seekLog->isChecked()});
    saved = true;
  });
  if (!saved) return false;
  accept();
  return true;
}

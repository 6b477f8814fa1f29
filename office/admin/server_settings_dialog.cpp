/*
 * Shows a ServerSettings in tabbed controls and turns the controls back into one when saving. The
 * constructor builds the tabs, then showSettings() fills them from LoadSettings(); settings() is
 * the reverse, and saveSettings() passes its result to SaveSettings(). The widgets hold the edited
 * state, except for two members: m_colorUser, which the colour label only displays, and
 * m_shownServerName, the path as loaded, which decides whether the folder has to be checked.
 * Picking a folder or a colour changes the dialog alone.
 */
#include "office/admin/server_settings_dialog.h"

#include "office/admin/color_table.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/data_folder_name.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

void paint(QWidget* widget, quint32 bgr) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, fromWindowsColor(bgr));
  widget->setPalette(palette);
}

}  // namespace

TFormSLServer::TFormSLServer(const QString& currentTitle, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_tabs(new QTabWidget(this)) {
  setWindowTitle(QStringLiteral(" 서버지정"));
  // Tab order matters: the server path must stay at index 1, which the constructor and
  // saveSettings() both select by number.
  m_tabs->addTab(basicTab(), QStringLiteral(" 1.기본설정   "));
  m_tabs->addTab(serverTab(), QStringLiteral(" 2.서버경로지정   "));
  m_tabs->addTab(colorTab(), QStringLiteral(" 3.화면색상지정   "));
  m_tabs->addTab(backupTab(), QStringLiteral(" 4.웹서버백업 "));

  auto* help = button("SpeedButtonHelp", QStringLiteral("도움말[F1]"), this);
  auto* ok = button("BitBtnOK", QStringLiteral("저장[F12]"), this);
  auto* close = button("BitBtnClose", QStringLiteral("저장취소[Esc]"), this);
  const auto openHelp = [] { xOpenHelpPage(QStringLiteral("u_cow132"), QStringLiteral("u")); };
  connect(help, &QPushButton::clicked, this, openHelp);
  connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, openHelp);
  connect(ok, &QPushButton::clicked, this, &TFormSLServer::saveSettings);
  connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, &TFormSLServer::saveSettings);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addLayout(buttons);

  // Runs after the tabs are built because showSettings() writes to their controls. If the settings
  // cannot be read, the controls keep their initial state and m_shownServerName stays empty, so
  // any non-blank path saved later is checked as a changed one.
  runShowingFailure([&] {
    setFormColor(this, xColor());
    showSettings(LoadSettings(currentTitle));
  });
  m_tabs->setCurrentIndex(1);
}

QWidget* TFormSLServer::basicTab() {
  auto* tab = new QWidget(this);
  m_homePage = checkBox("CheckBoxHomePage",
                        QStringLiteral("1. 사용자 홈페이지의 고객정보와 연동합니다. ( 일반사용자는 지원되지 않는 내용입니다 )"), tab);
  // Disabled for the user but still filled and read: isChecked() works on a disabled box, so a
  // save keeps the flag as it was loaded.
  m_homePage->setEnabled(false);
  m_autoSave = checkBox("CheckBoxAutoSave",
                        QStringLiteral("2. 실시간 자동저장 기능을 사용합니다. 처리속도가 떨어지는 반면 정전시에도 자료손실이 없습니다 "), tab);
  m_dispFull = checkBox("CheckBoxDispFull",
                        QStringLiteral("3. 전체화면(Full Screen)으로 시작합니다. 비선택시 화면상단에 메뉴바(MenuBar)만 보입니다."), tab);
  m_appMode = checkBox("CheckBoxAppMode", QStringLiteral("4. 프로그램의 제목을 다음과 같이 변경합니다."), tab);
  m_appName = new QLineEdit(tab);
  m_appName->setObjectName(QStringLiteral("xEditAppName"));
  m_dateShow = checkBox("CheckBoxDateShow", QStringLiteral("5. 프로그램의 제목표시줄에 금일날짜를 표시합니다"), tab);
  auto* layout = new QVBoxLayout(tab);
  for (QWidget* w : {static_cast<QWidget*>(m_homePage), static_cast<QWidget*>(m_autoSave),
                     static_cast<QWidget*>(m_dispFull), static_cast<QWidget*>(m_appMode),
                     static_cast<QWidget*>(m_appName), static_cast<QWidget*>(m_dateShow)})
    layout->addWidget(w);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLServer::serverTab() {
  auto* tab = new QWidget(this);
  m_serverName = new QLineEdit(tab);
  m_serverName->setObjectName(QStringLiteral("xEditServerName"));
  auto* current = button("BitBtnAuto", QStringLiteral("현재위치로 지정"), tab);
  auto* scan = button("BitBtnScan", QStringLiteral("네트워크 검색"), tab);
  connect(current, &QPushButton::clicked, this, [this] { m_serverName->setText(programFolder()); });
  connect(scan, &QPushButton::clicked, this, &TFormSLServer::browseForServer);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("경로명"), tab));
  row->addWidget(m_serverName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(current);
  buttons->addWidget(scan);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(row);
  layout->addLayout(buttons);
  layout->addWidget(new QLabel(QStringLiteral("자료가 있는 폴더(서버경로)를 지정합니다. 이 PC의 폴더이면 "
                                              "[현재위치로 지정]을 누릅니다."),
                               tab));
  layout->addWidget(new QLabel(QStringLiteral("경로명을 //컴퓨터이름/공유폴더명 또는 //192.168.10.7/공유폴더명 "
                                              "형식으로 지정합니다."),
                               tab));
  layout->addStretch();
  return tab;
}

QWidget* TFormSLServer::colorTab() {
  auto* tab = new QWidget(this);
  const QString modes[3] = {
      QStringLiteral("1. 색상기능을 사용하지 않습니다. (  회색바탕에 검정글씨로 나타납니다  )"),
      QStringLiteral("2. 화면의 색상을 자동으로 변경해주는 기능을 사용합니다."),
      QStringLiteral("3. 오른쪽에 보이는 것과 같은 색상을 사용합니다.")};
  auto* layout = new QVBoxLayout(tab);
  for (int i = 0; i < 3; ++i) {
    // The three share one parent, which makes them exclusive without a button group. Index i
    // stands for colour mode i + 1, so RadioButtonC1 is mode 1.
    m_colorModes[i] = new QRadioButton(modes[i], tab);
    m_colorModes[i]->setObjectName(QStringLiteral("RadioButtonC%1").arg(i + 1));
    layout->addWidget(m_colorModes[i]);
  }
  m_colorBox = new QLabel(tab);
  m_colorBox->setObjectName(QStringLiteral("EditColor"));
  m_colorBox->setMinimumSize(120, 24);
  m_colorBox->setFrameShape(QFrame::Box);
  auto* row = new QHBoxLayout;
  row->addWidget(m_colorBox);
  // Values are 0x00BBGGRR: 0xF5BE9E is blue F5, green BE, red 9E, a light blue and not the orange
  // it would be as RGB.
  const std::pair<const char*, quint32> swatches[] = {
      {"StaticTextC01", 0xFFEFE3}, {"StaticTextC02", 0xFFEEEE}, {"StaticTextC03", 0xF5BE9E}};
  for (const auto& [name, bgr] : swatches) {
    auto* swatch = button(name, QString(), tab);
    swatch->setFlat(true);
    swatch->setFixedSize(32, 24);
    paint(swatch, bgr);
    // The init capture copies bgr, since a structured binding could not be captured by name before
    // C++20 and the click comes after the loop has ended.
    connect(swatch, &QPushButton::clicked, this, [this, bgr = bgr] { setUserColor(bgr); });
    row->addWidget(swatch);
  }
  row->addStretch();
  layout->addLayout(row);
  auto* change = button("SpeedButtonColor", QStringLiteral("색상변경"), tab);
  auto* show = button("SpeedButtonShowColor", QStringLiteral("사용중인 색상들 보기"), tab);
  connect(change, &QPushButton::clicked, this, &TFormSLServer::chooseColor);
  connect(show, &QPushButton::clicked, this, [this] { TFormColorTable(this).exec(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(change);
  buttons->addWidget(show);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch();
  return tab;
}

QWidget* TFormSLServer::backupTab() {
  auto* tab = new QWidget(this);
  m_autoBack = checkBox("CheckBoxAutoBack", QStringLiteral("1. 웹서버에 자료보관 기능을 사용합니다."), tab);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(m_autoBack);
  for (const QString& line : {QStringLiteral("프로그램을 마칠 때 자료를 압축하여 웹서버에 보관합니다."),
                              QStringLiteral("PC의 고장이나 분실에 대비하여 자료를 안전하게 지킬 수 있습니다."),
                              QStringLiteral("보관된 자료는 백업/복구 화면에서 내려받아 복구할 수 있습니다."),
                              QStringLiteral("인터넷에 연결되어 있지 않으면 보관하지 않습니다.")})
    layout->addWidget(new QLabel(line, tab));
  m_siteCode = new QLineEdit(tab);
  m_siteCode->setObjectName(QStringLiteral("xEditSiteCode"));
  auto* site = new QHBoxLayout;
  site->addWidget(new QLabel(QStringLiteral("2. 사이트코드 (웹백업 서버에 등록된 우리 사무실의 코드)"), tab));
  site->addWidget(m_siteCode);
  layout->addLayout(site);
  layout->addStretch();
  return tab;
}

void TFormSLServer::showSettings(const ServerSettings& s) {
  // Kept so that saveSettings() can tell an edited path from the loaded one; an untouched path is
  // not checked again, so other settings can be saved while the data folder is out of reach.
  m_shownServerName = s.serverName;
  m_serverName->setText(s.serverName);
  m_appName->setText(s.appName);
  m_appMode->setChecked(s.appMode);
  m_homePage->setChecked(s.homePageMode);
  m_autoSave->setChecked(s.autoSaveMode);
  m_dispFull->setChecked(s.dispFullMode);
  m_dateShow->setChecked(s.dateShowMode);
  m_autoBack->setChecked(s.autoBackMode);
  m_siteCode->setText(s.siteCode);
  // Clamped before indexing the three buttons: 2 gives index 1, while a value such as 0 or 7 gives
  // index 0 or 2 instead of running off the array.
  m_colorModes[qBound(1, s.colorMode, 3) - 1]->setChecked(true);
  setUserColor(s.colorUser);
}

ServerSettings TFormSLServer::settings() const {
  ServerSettings s;
  s.serverName = m_serverName->text();
  s.appName = m_appName->text();
  s.appMode = m_appMode->isChecked();
  s.homePageMode = m_homePage->isChecked();
  s.autoSaveMode = m_autoSave->isChecked();
  s.dispFullMode = m_dispFull->isChecked();
  s.dateShowMode = m_dateShow->isChecked();
  s.autoBackMode = m_autoBack->isChecked();
  s.siteCode = m_siteCode->text().trimmed();
  // The buttons exclude each other, so two tests suffice; 3 is also the answer when none is
  // checked, as after a failed load.
  s.colorMode = m_colorModes[0]->isChecked() ? 1 : m_colorModes[1]->isChecked() ? 2 : 3;
  s.colorUser = m_colorUser;
  return s;
}

bool TFormSLServer::saveSettings() {
  // One snapshot serves the check and the write, so what was accepted is what gets saved. Blanks
  // around the path do not count as a change.
  const ServerSettings chosen = settings();
  if (chosen.serverName.trimmed() != m_shownServerName.trimmed() && !acceptServerName(chosen.serverName)) {
    m_tabs->setCurrentIndex(1);
    m_serverName->setFocus();
    return false;
  }
  // accept() is reached only after a complete write; on a failure the dialog keeps the user's
  // input, though keys written before it stay written.
  if (!runShowingFailure([&chosen] { SaveSettings(chosen); })) return false;
  accept();
  return true;
}

bool TFormSLServer::acceptServerName(const QString& serverName) {
  // A folder that is not there, or holds none of the system's tables, would
  // fail every screen that opens one: it is taken only with its tables.
  bool accepted = false;
  // accepted changes only when acceptDataFolder() returns, so a Failure thrown on the way counts
  // as a refusal.
  runShowingFailure([&] {
    // Trailing slashes are cut before the check, but a lone "/" is kept: "/data//" becomes
    // "/data".
    QString folder = dataFolderOf(serverName);
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    accepted = acceptDataFolder(folder, xAsk);
  });
  return accepted;
}

// The one place that assigns m_colorUser, so label and value stay in step. The radio buttons are
// left alone, because showSettings() also sets a colour under modes 1 and 2.
void TFormSLServer::setUserColor(quint32 bgr) {
  m_colorUser = bgr;
  paint(m_colorBox, bgr);
}

void TFormSLServer::browseForServer() {
  // A file is picked to name its folder. The start path joins the two texts directly, so
  // "//pc/share/" gives "//pc/share/SERVER.INI"; the final slash has to be in the field.
  const QString picked = QFileDialog::getOpenFileName(
      this, QStringLiteral("네트워크 검색"), m_serverName->text() + QStringLiteral("SERVER.INI"),
      QStringLiteral("서버설정파일 (*.ini);;데이타베이스화일(*.dbf) (*.dbf);;모든화일(*.*) (*)"));
  // absolutePath() drops the file name and the slash before it, so the slash is put back:
  // "/data/office/SERVER.INI" gives "/data/office/". Cancelling returns an empty name and leaves
  // the field alone.
  if (!picked.isEmpty()) m_serverName->setText(QFileInfo(picked).absolutePath() + u'/');
}

void TFormSLServer::chooseColor() {
  const QColor color = QColorDialog::getColor(fromWindowsColor(m_colorUser), this);
  // Cancelling returns an invalid colour, and both the old colour and the chosen mode stay.
  if (!color.isValid()) return;
  setUserColor(toWindowsColor(color));
  // Index 2 is mode 3, the one that uses the colour just picked.
  m_colorModes[2]->setChecked(true);
}

/*
 * Shows one company at a time in a panel of edits keyed by field name, and drives browsing, entry,
 * saving and the windows that hang off a company. loadRecord fills the panel from the cursor's
 * row; saveRecord gathers the panel into a CompanyEntry and passes it to saveCompany. While a
 * record is edited, eventFilter supplies the lookups, the duplicate check and the phone
 * formatting. GoToCompany lets a host window jump here for a telephone call and leaves a pending
 * call, which the next save may link and any loadRecord discards. The tables must be open before
 * the panel can be filled, and the base class decides when most of these steps run.
 */
#include "companies/company/company_screen.h"

#include "companies/attachments/record_picture_file.h"
#include "office/callbacks/mail_handover.h"
#include "office/callbacks/record_attachments.h"
#include "office/callbacks/sms_handover.h"
#include "companies/details/other_details_dialog.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/edit/postcode_mask.h"
#include "companies/ledger/company_settings_dialog.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "companies/postcode/zip_code.h"
#include "companies/prints/company_card_report.h"
#include "foundation/records/record_renumbering.h"
#include "placement/records/record_save.h"
#include "companies/relations/related_persons_screen.h"
#include "companies/releases/release_ledger_screen.h"
#include "foundation/routines/address_routines.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "companies/satellites/satellite_commands.h"
#include "companies/search/company_all_dialog.h"
#include "companies/search/company_dupe_dialog.h"
#include "companies/search/company_seek_dialog.h"
#include "companies/search/company_sort_dialog.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "companies/staff/staff_screen.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "companies/transactions/transaction_screen.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include "foundation/audit/audit_log.h"
#include "placement/browse/browse_all_dialogs.h"
#include "foundation/widgets/memo_edit.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCompanyScreenFormKey = u"SLCorpMain"_s;
const QString kCompanyScreenPhoneMask = u"####-#########"_s;
const QString kCompanyScreenMobileMask = u"###-##########"_s;
const QString kDateMask = u"9999.99.99"_s;
const QString kZipMask = QString::fromLatin1(kPostcodeMask);
// Colour that GoToCompany gives to the telephone edit matching the caller; the next loadRecord or
// mode change paints over it.
const QColor kJumpPhone(216, 228, 248);

// The sort names of the nine orders of xOpenSLC.
const QStringList kSortNames = {u"업체명순"_s, u"대표자순"_s, u"관리번호순"_s, u"구분일자순"_s, u"고객분류순"_s,
                                u"담당자순"_s, u"주소순"_s,   u"전화번호순"_s, u"기타사항순"_s};

DataScreenSetup companyScreenSetup() {
  return {.formKey = kCompanyScreenFormKey,
          .defaultTop = 100,
          .defaultLeft = 12,
          .commands = {{ScreenCommand::New, u"신규등록[F2]"_s, true, xCanAdd},
                       {ScreenCommand::Modify, u"자료수정[F3]"_s, true, xCanChange},
                       {ScreenCommand::Delete, u"삭제[F4]"_s, true, xCanDelete},
                       {ScreenCommand::Find, u"자료검색[F5]"_s},
                       {ScreenCommand::Sort, u"정렬[F6]"_s},
                       {ScreenCommand::All, u"전체[F7]"_s},
                       {ScreenCommand::Print, u"출력[F9]"_s, true, xCanPrint},
                       {ScreenCommand::Save, u"저장[F12]"_s},
                       {ScreenCommand::Cancel, u"취소[Esc]"_s},
                       {ScreenCommand::Close, u"완료[Esc]"_s}},
          .nothingToDelete = u"삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."_s,
          .cancelQuestion = u"확실히 저장을 취소하시겠습니까 ?\r\r\"예\"를 선택하면 저장이 취소됩니다"_s};
}

// The edits of the duplicate check while a new company is typed.
bool checkedForDuplicates(const QString& field) {
  // Being listed is not enough: the user's settings must also ask for the check on that field, see
  // eventFilter.
  static const QStringList fields = {u"SLM01"_s, u"SLM13"_s, u"SLM12"_s, u"SLM27"_s, u"SLM29"_s,
                                     u"SLM28"_s, u"SLM34"_s, u"SLM36"_s, u"SLM35"_s};
  return fields.contains(field);
}

// Mobiles are told apart from the other telephones because a new record prefills them and focus
// selects them whole; the others keep their area code on focus.
bool isMobile(const QString& field) { return field == u"SLM12" || field == u"SLM13"; }
bool isTelephone(const QString& field) {
  static const QStringList fields = {u"SLM27"_s, u"SLM28"_s, u"SLM29"_s, u"SLM34"_s, u"SLM35"_s, u"SLM36"_s};
  return fields.contains(field);
}

// Fields shown trimmed; the others (number, dates, postcodes, telephones)
// as stored, for their masks.
bool shownTrimmed(const QString& field) {
  // Leading blanks hold places in a masked edit, and trimming would lose them. SLM05 is not listed
  // because fillPanel sets it apart from the other fields.
  static const QStringList asStored = {u"SLM07"_s, u"SLC09"_s, u"SLM21"_s, u"SLM31"_s, u"SLM12"_s, u"SLM13"_s,
                                       u"SLM27"_s, u"SLM28"_s, u"SLM29"_s, u"SLM34"_s, u"SLM35"_s, u"SLM36"_s};
  return !asStored.contains(field);
}

// Field names of one address block, so that the layout, the road-name box and the lookups run the
// same code for the site and the head office.
struct BlockEdits {
  const char* zip;
  const char* line1;
  const char* line2;
  const char* phone1;
  const char* fax;
  const char* phone2;
};
const BlockEdits kSiteEdits{"SLM21", "SLM22", "SLM23", "SLM27", "SLM28", "SLM29"};
const BlockEdits kHeadEdits{"SLM31", "SLM32", "SLM33", "SLM34", "SLM35", "SLM36"};

}  // namespace

TFormCorpMain::TFormCorpMain(QWidget* parent) : DataScreen(companyScreenSetup(), parent) {
  setObjectName(u"FormCorpMain"_s);
  setWindowTitle(u" 업체 자료관리"_s);
  setWindowFlag(Qt::Window);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // This screen shows a single record in its panel, so the inherited grid stays out of sight while
  // the table behind it still supplies the cursor.
  grid()->hide();
  buildPanels();
  buildCommands();
  auto* moves = new QHBoxLayout;
  addNavigator(moves);
  buttonBar()->insertLayout(1, moves);
  resize(1000, 700);
}

TFormCorpMain::~TFormCorpMain() = default;

// --- Layout ------------------------------------------------------------------

TxEdit* TFormCorpMain::addEdit(const char* field, int maxLength, const QString& mask) {
  TxEdit* edit = newTxEdit(this, maxLength, mask);
  const QString name = QString::fromLatin1(field);
  edit->setObjectName(u"xEdit"_s + name);
  edit->installEventFilter(this);
  // Registration here is what makes an edit part of the screen: filling, clearing, colouring and
  // panelEntry all loop over m_edits. A new field must also be named in the list of fields that
  // company_record.cpp writes, or its text is gathered but not stored.
  m_edits.insert(name, edit);
  return edit;
}

QWidget* TFormCorpMain::buildFirstPanel() {
  auto* box = new QWidget(this);
  auto* form = new QGridLayout(box);
  form->setContentsMargins(0, 0, 0, 0);
  struct Row {
    const char* field;
    const char* label;
    int length;
    QString mask;
  };
  // The order of this list sets both the place in the grid and the order in which the edits are
  // created.
  const QList<Row> rows = {{"SLM07", "*구분일자", 10, kDateMask}, {"SLM04", "*고객분류", 10, {}},
                           {"SLM01", "업 체 명", 30, {}},         {"SLC08", " 대표자명", 18, {}},
                           {"SLM13", "휴대폰", 14, kCompanyScreenMobileMask},  {"SLC18", " 담당자명", 18, {}},
                           {"SLM12", "휴대폰", 14, kCompanyScreenMobileMask},  {"SLC19", "*직    책", 10, {}},
                           {"SLC06", " 구분코드", 2, {}},          {"SLM18", " E - Mail", 34, {}},
                           {"SLM40", " HomePage", 34, {}},        {"SLC09", "개업일자", 10, kDateMask},
                           {"SLC12", "년매출액", 18, {}},          {"SLC13", "종업원수", 18, {}},
                           {"SLC20", "비고 - 1", 40, {}},          {"SLC14", "비고 - 2", 40, {}},
                           {"SLC15", "비고 - 3", 40, {}},          {"SLC41", "기타 - 1", 30, {}},
                           {"SLC43", "기타 - 2", 30, {}},          {"SLC42", "기타 - 3", 30, {}},
                           {"SLC44", "기타 - 4", 30, {}}};
  int index = 0;
  for (const Row& row : rows) {
    TxEdit* edit = addEdit(row.field, row.length, row.mask);
    auto* label = new QLabel(QString::fromUtf8(row.label), box);
    label->setObjectName(u"Label"_s + QString::fromLatin1(row.field));
    // Kept by field name so that applySettings can change the caption and colour, and eventFilter
    // can recognise a click on it.
    m_labels.insert(QString::fromLatin1(row.field), label);
    // Two columns: the short fields pair up, the long ones take a row.
    const int line = index / 2;
    const int column = (index % 2) * 2;
    form->addWidget(label, line, column);
    form->addWidget(edit, line, column + 1);
    ++index;
  }
  // Two characters of any kind, in upper case.
  m_edits[u"SLC06"_s]->setTextFormat(u">cc"_s);
  // These three captions act as buttons: while a record is edited, eventFilter answers a click
  // with the calendar or a lookup list.
  for (const char* field : {"SLM07", "SLM04", "SLC19"}) {
    m_labels[QString::fromLatin1(field)]->setCursor(Qt::PointingHandCursor);
    m_labels[QString::fromLatin1(field)]->installEventFilter(this);
  }
  m_smsBox = new QCheckBox(u"문자발송"_s, box);
  m_smsBox->setObjectName(u"CheckBoxSMS49"_s);
  form->addWidget(m_smsBox, (index + 1) / 2, 1);
  return box;
}

// Builds one address block and stores its two boxes in the site or head office members. The edits
// register themselves under the field names of that block.
QWidget* TFormCorpMain::buildAddressPanel(bool site) {
  const BlockEdits& names = site ? kSiteEdits : kHeadEdits;
  auto* box = new QWidget(this);
  auto* form = new QGridLayout(box);
  form->setContentsMargins(0, 0, 0, 0);
  TxEdit* line1 = addEdit(names.line1, 40);
  line1->setPlaceholderText(u"주소1"_s);
  line1->setKeyEnter(false);
  TxEdit* zip = addEdit(names.zip, 7, kZipMask);
  zip->setPlaceholderText(u"우편번호"_s);
  TxEdit* line2 = addEdit(names.line2, site ? 50 : 40);
  line2->setPlaceholderText(u"주소2"_s);
  auto* road = new QCheckBox(u"도로명"_s, box);
  road->setObjectName(site ? u"CheckBoxSLM80"_s : u"CheckBoxSLM90"_s);
  (site ? m_siteRoad : m_headRoad) = road;
  // Connected to clicked, not toggled: setChecked does not emit clicked, so filling the panel or a
  // lookup that sets the box does not start an address conversion.
  connect(road, &QCheckBox::clicked, this, [this, site] { roadNameClicked(site); });
  form->addWidget(zip, 0, 0);
  form->addWidget(line1, 0, 1, 1, 3);
  setTabOrder(zip, line1);  // as laid out: the postcode, then the line it fills
  form->addWidget(line2, 1, 0, 1, 3);
  form->addWidget(road, 1, 3);
  const QString phoneLabel = u"전화번호"_s;
  auto* phoneTitle = new QLabel(phoneLabel, box);
  // Registered under the first telephone, so the settings can rename or colour it. The second
  // telephone has no caption of its own.
  m_labels.insert(QString::fromLatin1(names.phone1), phoneTitle);
  form->addWidget(phoneTitle, 2, 0);
  form->addWidget(addEdit(names.phone1, 14, kCompanyScreenPhoneMask), 2, 1);
  form->addWidget(addEdit(names.phone2, 14, kCompanyScreenPhoneMask), 2, 2);
  auto* faxTitle = new QLabel(u"팩스번호"_s, box);
  m_labels.insert(QString::fromLatin1(names.fax), faxTitle);
  form->addWidget(faxTitle, 3, 0);
  form->addWidget(addEdit(names.fax, 14, kCompanyScreenPhoneMask), 3, 1);
  // Made after the fax, so that Tab reaches it after the telephones.
  auto* mailing = new QCheckBox(u"D.M 발송"_s, box);
  mailing->setObjectName(site ? u"CheckBoxDM21"_s : u"CheckBoxDM31"_s);
  (site ? m_siteMailing : m_headMailing) = mailing;
  form->addWidget(mailing, 3, 3);
  return box;
}

void TFormCorpMain::buildPanels() {
  QGroupBox* first = panel();
  first->setObjectName(u"PanelView"_s);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->addWidget(buildFirstPanel());

  auto* site = new QGroupBox(u"사업부주소"_s, this);
  (new QVBoxLayout(site))->addWidget(buildAddressPanel(true));
  auto* head = new QGroupBox(u"본사주소"_s, this);
  (new QVBoxLayout(head))->addWidget(buildAddressPanel(false));
  // modeChanged enables and disables these two boxes; the first panel is not among them.
  m_panels = {site, head};

  m_memo = new MemoEdit(this);
  m_memo->setObjectName(u"Memo1"_s);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(new QLabel(u"관리번호"_s, this));
  TxEdit* number = addEdit("SLM05", 10);
  // Limits the characters at the keyboard, while the padding to ten places is done by eventFilter
  // when the edit loses focus.
  number->setCharacterRule(TxEdit::isNumberKeyCharacter);  // the company's key, a number
  numberRow->addWidget(number);
  m_sortCaption = new QLabel(this);
  m_sortCaption->setObjectName(u"StaticTextSORT"_s);
  m_last = new QLabel(this);
  m_last->setObjectName(u"StaticTextLAST"_s);
  m_last->setFrameShape(QFrame::StyledPanel);
  m_last->setMinimumWidth(90);
  numberRow->addWidget(m_sortCaption);
  numberRow->addWidget(m_last);
  numberRow->addStretch(1);

  auto* right = new QVBoxLayout;
  right->addLayout(numberRow);
  right->addWidget(site);
  right->addWidget(head);
  right->addWidget(m_memo, 1);

  // The frame's layout holds the first panel; the address panels and the
  // memo stand beside it.
  auto* row = new QHBoxLayout;
  // Taken out of the frame's layout before it joins the new row, since a widget should be managed
  // by one layout at a time.
  frameLayout()->removeWidget(first);
  row->addWidget(first, 1);
  row->addLayout(right, 1);
  frameLayout()->insertLayout(0, row, 1);
}

QPushButton* TFormCorpMain::addCommand(const char* name, const QString& caption, const QString& hint,
                                       std::function<bool()> allowed, std::function<void()> action) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  setTabFocusOnly(button);
  connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
    // A second gate besides the enabled state: the action needs a current company, and nothing
    // disables the buttons when the table turns out to be empty.
    if (mode() != ScreenMode::Browse || table().eof()) return;
    runAction(action);
  });
  // The rule is kept rather than evaluated now, because enableCommands asks it again at every mode
  // change.
  m_commands.append({button, std::move(allowed)});
  return button;
}

void TFormCorpMain::buildCommands() {
  const auto always = [] { return true; };
  auto* bar = new QGridLayout;
  // Position in the list decides the place on the bar, seven to a row: button 12 stands in the
  // second row, sixth column.
  const QList<QPushButton*> buttons = {
      addCommand("SpeedButtonMEM", u"메 모 장"_s, u"현재 고객의 메모장을 크게봅니다."_s, xCanChange,
                 [this] { openMemo(); }),
      m_picture = addCommand("SpeedButtonIMG", u"그림참조"_s, u"약도,사진 등의 그림을 관리합니다."_s, xCanChange,
                             [this] { openPicture(false); }),
      addCommand("SpeedButtonSAW", u"사원정보"_s, u"사원성명, 부서명,직책 등을 관리합니다."_s, xCanChange,
                 [this] { openStaff(); }),
      addCommand("SpeedButtonLST", u"거래내역"_s, u"현재 업체의 거래내역을  조회합니다."_s, always,
                 [this] { openTransactions(); }),
      addCommand("SpeedButtonCOM", u"기타내역"_s, u"현재 업체의 기타내역을  관리합니다."_s, xCanChange,
                 [this] { openOtherDetails(); }),
      addCommand("SpeedButtonMOD", u"일련번호"_s, u"부품이 아닌 완제품의 출고현황을 일련번호별로 기록합니다."_s,
                 xCanChange, [this] { openReleases(); }),
      addCommand("SpeedButtonREL", u"관계인자료"_s, u"가족,친지,추천인 등의 신상정보를 관리합니다."_s, xCanChange,
                 [this] { openRelations(); }),
      m_documentsButton = addCommand("SpeedButtonDOC", u"문서파일"_s,
                                     u"이력서, 계약서, 사진 등의 각종 문서파일을 관리합니다"_s, xCanChange,
                                     [this] { openDocuments(); }),
      addCommand("SpeedButtonTEL", u"수신내역"_s,
                 u"발신자정보표시에 기록된 수신내역중에 고객번호가 동일한 자료만을 보여줍니다."_s, always,
                 [this] { openCalls(); }),
      addCommand("SpeedButtonSAP", u"사업자정보"_s,
                 u"세금계산서,거래명세서,현금영수증 인쇄시 사용할 정보를 관리합니다."_s, always,
                 [this] { openRegistration(); }),
      addCommand("SpeedButtonSMS", u"개별문자"_s, u"현재위치의 업체담당자에게 문자메세지(SMS)를 보냅니다."_s,
                 always, [this] { sendSms(); }),
      addCommand("SpeedButtonMAL", u"e-메일전송"_s, QString(), [this] { return m_mail != nullptr; },
                 [this] { sendMail(); }),
      addCommand("SpeedButtonSET", u"환경설정"_s, u"사용자 업무환경에 맞게끔 조정합니다."_s, xCanSUP,
                 [this] { openSettings(); }),
      addCommand("SpeedButtonASD", u"A/S현황"_s, u"AS접수관리와 연계하여 A/S현황을 제공합니다"_s,
                 [this] { return bool(OnAfterService); },
                 [this] {
                   OnAfterService(fieldEdit(u"SLM05"_s)->text(), fieldEdit(u"SLM01"_s)->text());
                 })};
  for (int i = 0; i < buttons.size(); ++i) bar->addWidget(buttons[i], i / 7, i % 7);
  frameLayout()->insertLayout(1, bar);
  // The settings answer even without a company.
  disconnect(buttons[12], &QPushButton::clicked, this, nullptr);
  connect(buttons[12], &QPushButton::clicked, this, [this] {
    if (mode() == ScreenMode::Browse) runAction([this] { openSettings(); });
  });
}

QPushButton* TFormCorpMain::commandButton(const QString& name) const {
  // Gives null for a name that no button carries, so callers must test the result.
  for (const OwnCommand& command : m_commands)
    if (command.button->objectName() == name) return command.button;
  return nullptr;
}

// --- Settings --------------------------------------------------------------------

void TFormCorpMain::applySettings() {
  m_settings = readCompanyScreenSettings(SettingsDefaults::Screen);
  for (const CompanyFieldLabel& label : m_settings.labels) {
    // A setting may name a field without a caption on this screen; the lookup then gives null and
    // the entry is skipped.
    if (QLabel* caption = m_labels.value(label.field)) caption->setText(label.caption());
  }
  // With postcodes switched off the two edits lose their mask and take free text; switching them
  // on again restores it.
  const QString zipMask = m_settings.noZip ? QString() : kZipMask;
  for (const char* zip : {"SLM21", "SLM31"}) m_edits[QString::fromLatin1(zip)]->setTextFormat(zipMask);
  for (auto label = m_labels.begin(); label != m_labels.end(); ++label) {
    // Red marks the captions of fields whose text is checked for duplicates, so the user sees
    // which ones the settings have chosen.
    const bool checked = m_settings.checksDuplicates(label.key());
    label.value()->setStyleSheet(checked ? u"color: red"_s : u"color: black"_s);
  }
}

// --- Hooks -----------------------------------------------------------------------

void TFormCorpMain::openTables() {
  const QString folder = openerDataFolder();
  m_positioned = false;
  xOpenSLDOC(folder, m_documents, false, false);
  m_documents.setOrder(m_documents.orderOf(u"SLDOC01"));
  xOpenSLEVENT(folder, m_audit, true, false);
  xOpenSLC(folder, table(), true, false);
  // Applied before the cursor is placed, so the masks and captions are ready when a record is
  // shown.
  applySettings();
  const int order = xToInt(xIniRead(u"CorpMain"_s, u"SORT"_s, u"1"_s));
  // A remembered number outside 1 to 9 is ignored and the order set by the opener stays.
  if (order >= 1 && order <= kSortNames.size()) table().setOrder(order);
  // The screen starts on the last company of the chosen order.
  table().goBottom();
}

void TFormCorpMain::closeTables() {
  // Must come before the base class closes the table, as the order can no longer be read from it
  // afterwards.
  if (table().isOpen()) xIniWrite(u"CorpMain"_s, u"SORT"_s, QString::number(table().order()));
  m_audit.close();
  m_documents.close();
  DataScreen::closeTables();
  // Gives the keyboard back to the window that asked for the jump, if it is still on view.
  if (m_host && m_host->isVisible()) m_host->activateWindow();
}

void TFormCorpMain::showEvent(QShowEvent* event) {
  DataScreen::showEvent(event);
  m_positioned = false;
  // Tab walks the number, then the left panel (ordered by the frame as the
  // screen opens), then the rest of the right column from its top: a new
  // company's number leads to its name, not into the address blocks.
  TxEdit* number = m_edits[u"SLM05"_s];
  setTabOrder(m_smsBox, number);
  QList<QWidget*> left;
  // Walks the focus chain backwards from the SMS box until it leaves the first panel. Prepending
  // turns the result into forward order, and widgets that Tab does not stop at are left out.
  for (QWidget* field = m_smsBox; field && panel()->isAncestorOf(field); field = field->previousInFocusChain())
    if (field->focusPolicy() & Qt::TabFocus) left.prepend(field);
  QWidget* previous = number;
  // Chains the collected fields one after another behind the number, which replaces the order in
  // which the widgets were created.
  for (QWidget* field : left) {
    setTabOrder(previous, field);
    previous = field;
  }
}

// Overwrites the whole panel. A field missing from the entry empties its edit, so nothing of the
// previous company stays behind.
void TFormCorpMain::fillPanel(const CompanyEntry& entry) {
  for (auto edit = m_edits.begin(); edit != m_edits.end(); ++edit) {
    const QString& field = edit.key();
    if (field == u"SLM05") continue;
    const QString value = entry.fields.value(field);
    edit.value()->setText(shownTrimmed(field) ? value.trimmed() : value);
  }
  m_edits[u"SLM05"_s]->setText(entry.number);
  m_smsBox->setChecked(entry.sms);
  m_siteRoad->setChecked(entry.siteRoadName);
  m_headRoad->setChecked(entry.headRoadName);
  m_siteMailing->setChecked(entry.siteMailing);
  m_headMailing->setChecked(entry.headMailing);
  m_memo->setPlainText(entry.memo);
}

void TFormCorpMain::loadRecord() {
  if (!table().isOpen()) return;
  if (table().eof()) {
    // An empty table shows an empty panel. The SMS flag is cleared by hand because a fresh
    // CompanyEntry has it on.
    fillPanel(CompanyEntry{.sms = false});
  } else {
    fillPanel(readCompanyEntry(table(), openerDataFolder()));
  }
  updateCaptions();
  // A pending call belongs to the company it was found for, so showing a record drops it.
  // GoToCompany therefore sets m_call after its move.
  m_call = PendingCall{};
  // Repaints every edit, which also removes the colour marking a caller's telephone.
  for (TxEdit* edit : m_edits) edit->setColor(satelliteEditColour(mode() == ScreenMode::Browse));
  // With this setting on, the picture window follows the cursor from company to company, without
  // this screen being activated again each time.
  if (m_settings.addPic && !table().eof()) openPicture(true);
}

void TFormCorpMain::updateCaptions() {
  // Undoes the "LastNo" caption that NextNumber or a renumbering save leaves behind.
  m_sortCaption->setText(u"정렬순서"_s);
  const int order = table().order();
  m_last->setText(order >= 1 && order <= kSortNames.size() ? kSortNames[order - 1] : QString());
  const QString number = table().eof() ? QString() : table().text(u"SLM05");
  const QString folder = openerDataFolder();
  const bool hasPicture =
      !number.trimmed().isEmpty() && RecordPictureFile(folder, u"C"_s + number.trimmed()).exists();
  m_picture->setText(hasPicture ? u"그림있음"_s : u"그림참조"_s);
  bool hasDocuments = false;
  // Having a row is not enough: the caption changes when the count in SLDOC02 is above zero.
  if (!number.trimmed().isEmpty() && m_documents.isOpen() && m_documents.seek(u"C"_s + number))
    hasDocuments = xToInt(m_documents.text(u"SLDOC02")) > 0;
  m_documentsButton->setText(hasDocuments ? u"문서있음"_s : u"문서파일"_s);
}

void TFormCorpMain::clearPanel() {
  for (TxEdit* edit : m_edits) edit->setText(QString());
  m_memo->clear();
  m_edits[u"SLM12"_s]->setText(TxEdit::kMobilePrefill);
  m_edits[u"SLM13"_s]->setText(TxEdit::kMobilePrefill);
  bool site = false;
  bool head = false;
  // Starts with the boxes of the last save, which saveCompany stores as a number: 3 ticks both, 0
  // neither.
  mailingBoxes(QString::number(xFoundRead(u"SLC"_s)), site, head);
  m_siteMailing->setChecked(site);
  m_headMailing->setChecked(head);
  m_smsBox->setChecked(true);
}

void TFormCorpMain::prepareNew() {
  clearPanel();
  // NextNumber puts the focus on the number, so the name has to be focused after it.
  NextNumber();
  m_edits[u"SLM07"_s]->setText(xDateToStr(QDate::currentDate()));
  // The number and the date come proposed: the keyboard starts on the name,
  // the first box a new company needs typed (Shift+Tab reaches the others).
  m_edits[u"SLM01"_s]->setFocus();
}

// Starts on the date because the number is disabled during a modification.
void TFormCorpMain::prepareModify() { m_edits[u"SLM07"_s]->setFocus(); }

void TFormCorpMain::NextNumber() {
  // This is a proposal, not a reservation: another station may take the number first, and the
  // insert tests it again under the lock.
  const CodeProposal proposal = nextCompanyNumber(table());
  m_sortCaption->setText(u"LastNo"_s);
  m_last->setText(proposal.lastCode);
  m_edits[u"SLM05"_s]->setText(proposal.nextCode);
  m_edits[u"SLM05"_s]->setFocus();
}

// Collects the panel as it stands, without checking it. Mobiles are read beyond their prefill, so
// the digits offered in a new record are not taken for a typed number.
CompanyEntry TFormCorpMain::panelEntry() const {
  CompanyEntry entry;
  entry.number = m_edits[u"SLM05"_s]->text();
  for (auto edit = m_edits.begin(); edit != m_edits.end(); ++edit)
    if (edit.key() != u"SLM05")
      entry.fields.insert(edit.key(),
                          isMobile(edit.key()) ? edit.value()->textBeyond(TxEdit::kMobilePrefill) : edit.value()->text());
  entry.siteMailing = m_siteMailing->isChecked();
  entry.headMailing = m_headMailing->isChecked();
  entry.sms = m_smsBox->isChecked();
  entry.siteRoadName = m_siteRoad->isChecked();
  entry.headRoadName = m_headRoad->isChecked();
  entry.memo = m_memo->toPlainText();
  return entry;
}

bool TFormCorpMain::saveRecord(ScreenMode mode) {
  CompanyEntry entry = panelEntry();
  const CompanySaveOutcome outcome = saveCompany(table(), m_audit, mode, entry, m_call, [] {
    return xAsk(duplicateCodeQuestion());
  });
  // Shown even when the save was given up: the user may accept one new number, find that taken too
  // and then answer No. The last proposal stays in the edit.
  if (outcome.renumbered) {
    m_sortCaption->setText(u"LastNo"_s);
    m_last->setText(outcome.renumbered->lastCode);
    m_edits[u"SLM05"_s]->setText(outcome.renumbered->nextCode);
  }
  if (!outcome.saved) m_edits[u"SLM05"_s]->setFocus();
  // False keeps the record in edit, with the focus on the number that has to change.
  return outcome.saved;
}

QString TFormCorpMain::deleteQuestion() const {
  return u"확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 삭제되고 사원정보,거래내역등의\r"
         u"관련된 정보는 삭제되지 않는점에 유의하십시오.\r\r"_s;
}

void TFormCorpMain::deleteRecord() { deleteCompany(table(), m_audit); }

void TFormCorpMain::findRecord() {
  TFormCorpSeek seek(this);
  // The dialog reports a record number; zero or less means nothing was found and the cursor stays.
  if (seek.exec() == QDialog::Accepted && seek.FoundRecNo > 0) table().go(seek.FoundRecNo);
}

void TFormCorpMain::chooseOrder() { runSortDialog<TFormCorpSort>(this, table()); }

void TFormCorpMain::showAll() {
  TFormCorpAll all(this);
  // The list receives the screen's own table, not a second one, so both share one cursor.
  all.DataSet = &table();
  all.exec();
}

void TFormCorpMain::printRecords() {
  TSLPrt21 card;
  card.DataSet = &table();
  card.Print(u"업체카드 인쇄"_s);
  activateWindow();
}

void TFormCorpMain::enableCommands() {
  const bool browsing = mode() == ScreenMode::Browse;
  // Both conditions must hold. The rules can depend on things set from outside, such as m_mail or
  // OnAfterService, so this has to run again when one of them changes.
  for (const OwnCommand& command : m_commands) command.button->setEnabled(browsing && command.allowed());
}

void TFormCorpMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (QWidget* block : m_panels) block->setEnabled(!browsing);
  for (TxEdit* edit : m_edits) edit->setColor(satelliteEditColour(browsing));
  TxEdit* number = m_edits[u"SLM05"_s];
  // The number can be typed for a new company alone; a modification does not write it.
  number->setEnabled(mode == ScreenMode::Insert);
  // Comes after the loop over all edits, which would otherwise give the locked number the colour
  // of an editable field.
  if (mode != ScreenMode::Insert) number->setColor(satelliteEditColour(true));
  for (QCheckBox* box : {m_siteMailing, m_headMailing, m_smsBox}) box->setEnabled(!browsing);
  m_memo->setReadOnly(browsing);
  m_memo->setStyleSheet(browsing ? u"color: blue"_s : u"background: blue; color: white"_s);
  enableCommands();
}

// --- Keys and field aids ---------------------------------------------------------

void TFormCorpMain::keyPressEvent(QKeyEvent* event) {
  if (mode() == ScreenMode::Browse && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
    // Paging asks for the right to add. Without it the keys do nothing, yet they are still
    // consumed and do not reach the base class.
    if (xCanAdd()) moveRows(event->key() == Qt::Key_PageUp ? -1 : 1);
    return;
  }
  if (mode() != ScreenMode::Browse && event->key() == Qt::Key_M && event->modifiers() == Qt::AltModifier) {
    m_memo->setFocus();
    QTextCursor cursor = m_memo->textCursor();
    // Alt+M opens a blank line for a new note, at the top or the bottom as the settings say. For a
    // memo "called", the first gives an empty line above it and the second an empty line below. A
    // line that is already blank is used as it is.
    if (m_settings.goMemo) {
      cursor.movePosition(QTextCursor::Start);
      if (!m_memo->toPlainText().section(u'\n', 0, 0).trimmed().isEmpty()) {
        cursor.insertText(u"\n"_s);
        cursor.movePosition(QTextCursor::Start);
      }
    } else {
      cursor.movePosition(QTextCursor::End);
      if (!m_memo->toPlainText().section(u'\n', -1).trimmed().isEmpty()) cursor.insertText(u"\n"_s);
      // The last line may consist of blanks; the caret goes to its start rather than after them.
      cursor.movePosition(QTextCursor::StartOfBlock);
    }
    m_memo->setTextCursor(cursor);
    return;
  }
  DataScreen::keyPressEvent(event);
}

void TFormCorpMain::moveRows(int step) {
  runAction([this, step] {
    table().skip(step);
    // A step over either end is pulled back to the first or last company, so paging stops there.
    // In an empty table there is no row to return to.
    if (table().bof()) table().goTop();
    if (table().eof()) table().goBottom();
  });
}

// keep cuts the chosen value to that many characters, and 0 takes it whole. Cancelling leaves the
// text alone, and the focus returns to the edit even after a failure.
void TFormCorpMain::pickInto(TxEdit* edit, const QString& list, int keep) {
  runShowingFailure([&] {
    TxTable lookup;
    if (lookup.Select(list)) edit->setText(keep > 0 ? lookup.Value.left(keep) : lookup.Value);
  });
  edit->setFocus();
}

void TFormCorpMain::pickDate() {
  TxEdit* date = m_edits[u"SLM07"_s];
  QString picked = date->text();
  // The calendar opens with the edit's own date and the edit changes when a date was picked.
  if (xPickDate(picked)) date->setText(picked);
  date->setFocus();
}

// Swaps the address in the panel when the user changes its form. Nothing is stored here; on
// saving, roadNameSwitch compares the box with the row's flag and moves the former block.
void TFormCorpMain::roadNameClicked(bool site) {
  QCheckBox* box = site ? m_siteRoad : m_headRoad;
  if (mode() == ScreenMode::Browse) {
    // The display sets the boxes; a click while viewing changes nothing.
    box->setChecked(!box->isChecked());
    return;
  }
  const BlockEdits& names = site ? kSiteEdits : kHeadEdits;
  TxEdit* zip = m_edits[QString::fromLatin1(names.zip)];
  TxEdit* line1 = m_edits[QString::fromLatin1(names.line1)];
  TxEdit* line2 = m_edits[QString::fromLatin1(names.line2)];
  // Refills the three edits from the current row, replacing whatever was typed in them.
  const auto load = [&](const QStringList& fields) {
    zip->setText(table().text(fields[0]));
    line1->setText(table().text(fields[1]).trimmed());
    line2->setText(table().text(fields[2]).trimmed());
  };
  // These are the fields of the row's current block in whichever form it is stored; they hold a
  // road-name address when the flag is "Y".
  const QStringList roadFields = site ? QStringList{u"SLM21"_s, u"SLM22"_s, u"SLM23"_s}
                                      : QStringList{u"SLM31"_s, u"SLM32"_s, u"SLM33"_s};
  const QStringList otherFields = site ? QStringList{u"SLM81"_s, u"SLM82"_s, u"SLM83"_s}
                                       : QStringList{u"SLM91"_s, u"SLM92"_s, u"SLM93"_s};
  const bool modifying = mode() == ScreenMode::Modify;
  // A new company has no row of its own yet, so the flag of the row under the cursor is not
  // consulted for it.
  const bool storedRoad = modifying && table().text(site ? u"SLM80"_s : u"SLM90"_s).trimmed() == u"Y";
  runShowingFailure([&] {
    if (storedRoad) {
      // The row already holds both forms, so nothing is converted: ticked shows the current block,
      // unticked the former one.
      load(box->isChecked() ? roadFields : otherFields);
    } else if (box->isChecked() && !line1->text().trimmed().isEmpty()) {
      // Ticked on an address that is not stored as road-name: the typed text is converted. If no
      // conversion is found, the edits stay and so does the tick.
      QString road;
      QString detail;
      QString postcode;
      if (xConvertAddress(programFolder(), line1->text().trimmed() + u' ' + line2->text().trimmed(), road, detail,
                          postcode)) {
        zip->setText(postcode);
        line1->setText(road);
        line2->setText(detail);
      }
    } else if (modifying) {
      // Reached in a modification when the box is unticked again, or ticked with an empty first
      // line. Either way the row's own block comes back, undoing an earlier conversion.
      load(roadFields);
    }
  });
  focusNextChild();
}

// Field aids for a record being edited; while browsing, events go straight to the base class.
// Returning true swallows the event, so the edit never sees it.
bool TFormCorpMain::eventFilter(QObject* watched, QEvent* event) {
  if (mode() != ScreenMode::Browse) {
    if (event->type() == QEvent::MouseButtonRelease) {
      if (watched == m_labels.value(u"SLM07"_s)) {
        pickDate();
        return true;
      }
      if (watched == m_labels.value(u"SLM04"_s)) {
        pickInto(m_edits[u"SLM04"_s], u"SLM04"_s, 0);
        return true;
      }
      if (watched == m_labels.value(u"SLC19"_s)) {
        // The list is stored under SLM26 although the edit is SLC19, and the value is cut to the
        // ten characters the edit takes.
        pickInto(m_edits[u"SLC19"_s], u"SLM26"_s, 10);
        return true;
      }
    }
    auto* edit = qobject_cast<TxEdit*>(watched);
    // Finds the field name from the widget; for a watched object that is no edit it stays empty
    // and matches none of the tests below.
    const QString field = edit ? m_edits.key(edit) : QString();
    if (edit && isEnterPress(event)) {
      // An empty date still contains the dots of its mask, so they are removed before the test.
      if (field == u"SLM07" && edit->text().remove(u'.').trimmed().isEmpty()) {
        pickDate();
        return true;
      }
      if ((field == u"SLM04" || field == u"SLC19") && edit->text().trimmed().isEmpty()) {
        pickInto(edit, field == u"SLM04" ? u"SLM04"_s : u"SLM26"_s, field == u"SLC19" ? 10 : 0);
        return true;
      }
      // Runs on Enter and for new companies alone; leaving the field with Tab or the mouse does
      // not trigger it.
      if (mode() == ScreenMode::Insert && checkedForDuplicates(field) && !xIsBlank(edit->text()) &&
          m_settings.checksDuplicates(field)) {
        CheckDuplicate(edit->text());
        // The user may have left the new company for an existing one. The key is then swallowed,
        // as it belonged to a record that is no longer being edited.
        if (mode() == ScreenMode::Browse) return true;
      }
      const bool site = field == u"SLM21" || field == u"SLM22";
      const BlockEdits& names = site ? kSiteEdits : kHeadEdits;
      if (field == u"SLM21" || field == u"SLM31" || field == u"SLM22" || field == u"SLM32") {
        TxEdit* zipEdit = m_edits[QString::fromLatin1(names.zip)];
        TxEdit* line1 = m_edits[QString::fromLatin1(names.line1)];
        TxEdit* line2 = m_edits[QString::fromLatin1(names.line2)];
        QCheckBox* road = site ? m_siteRoad : m_headRoad;
        const bool byZip = field == u"SLM21" || field == u"SLM31";
        // With an address already present, Enter on the postcode is an ordinary Enter and must not
        // replace that address.
        if (byZip && !line1->text().trimmed().isEmpty()) return false;
        // A postcode of just "-" is the empty mask. Address and postcode both filled means there
        // is nothing to look up, so the focus moves on; with either one missing the search below
        // runs.
        if (!byZip && !line1->text().trimmed().isEmpty() && zipEdit->text().trimmed() != u"-") {
          focusNextChild();
          return true;
        }
        runShowingFailure([&] {
          TxZipCode lookup(this);
          const bool found = byZip ? lookup.SeekZipCode(zipEdit->text(), line2->text(), road->isChecked())
                                   : lookup.SeekAddress(line1->text(), line2->text(), road->isChecked());
          // Nothing found or chosen: the edits and the road-name box keep what they had.
          if (!found) return;
          road->setChecked(lookup.RoadName);
          zipEdit->setText(lookup.ZipCode);
          line1->setText(lookup.Address);
          line2->setText(lookup.Detail);
          for (const char* phone : {names.phone1, names.fax, names.phone2}) {
            TxEdit* phoneEdit = m_edits[QString::fromLatin1(phone)];
            // The area code that comes with the address is applied to all three numbers of the
            // block, the fax included.
            phoneEdit->setText(phoneWithAreaCode(lookup.AreaCode, phoneEdit->text()));
          }
        });
        // The focus moves whether or not an address was found: to the end of the first line after
        // a postcode, to the second line after an address.
        if (byZip) {
          line1->setFocus();
          line1->setCursorPosition(line1->QLineEdit::text().size());
        } else {
          line2->setFocus();
          line2->setSelection(0, 1);
        }
        return true;
      }
    }
    if (edit && event->type() == QEvent::FocusOut) {
      if (isMobile(field) || isTelephone(field)) edit->setText(xFormatPhone(edit->text()));
      // The number is kept right-aligned in ten places: "123" becomes seven blanks and "123".
      if (field == u"SLM05") edit->setText(xPadLeft(edit->text().trimmed(), 10));
    }
    if (edit && event->type() == QEvent::FocusIn) {
      // All of the mobile, the new record's "01" included: a whole number
      // typed replaces it rather than following it.
      if (isMobile(field)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
      // In the mask "####-#########" position 5 is the first digit after the dash, so typing
      // replaces the number and keeps the area code. A leading blank means the area code is not
      // filled from its first place, and the caret is left alone.
      if (isTelephone(field) && !edit->QLineEdit::text().startsWith(u' '))
        QTimer::singleShot(0, edit, [edit] { edit->setSelection(5, 10); });
      // A detail line that opens with a bracket gets its first character selected when the edit is
      // entered.
      if ((field == u"SLM23" || field == u"SLM33") && edit->text().trimmed().startsWith(u'('))
        QTimer::singleShot(0, edit, [edit] { edit->setSelection(0, 1); });
    }
  }
  return DataScreen::eventFilter(watched, event);
}

// --- Record life -------------------------------------------------------------------

void TFormCorpMain::CheckDuplicate(const QString& value) {
  // The chosen record number is carried out of the lambda, so the move takes place after the
  // dialog has closed. Zero means no duplicates, a cancelled dialog or a failure.
  qint64 chosen = 0;
  runShowingFailure([&] {
    if (duplicateCount(table(), value) <= 0) return;
    TFormCorpDupe dupes(this);
    dupes.SeekText = value;
    // Blanks and dashes are taken out, as the search key holds none: "02-123 4567" is sought as
    // "021234567".
    dupes.SeekText.remove(u' ').remove(u'-');
    if (dupes.exec() == QDialog::Accepted) chosen = dupes.ChosenRecNo;
  });
  if (chosen <= 0) return;
  // Leaving the new company for the chosen one, when the cancel question
  // is answered Yes.
  run(ScreenCommand::Cancel);
  // The cancel question may be answered No. The screen is then still in Insert, and the cursor
  // must not move away under the new company.
  if (mode() == ScreenMode::Browse) runAction([&] { table().go(chosen); });
}

// Positions the screen on the company of a telephone call. An open edit is saved first, then the
// number is sought, the call is remembered for the next save, and the caller's telephone is
// coloured.
void TFormCorpMain::GoToCompany(QObject* sender, const QString& phone, const QString& key, const QString& callNo) {
  m_positioned = true;
  m_host = qobject_cast<QWidget*>(sender);
  bool saved = true;
  if (mode() != ScreenMode::Browse) {
    run(ScreenCommand::Save);
    // The mode tells whether the save went through: a refused one leaves the screen in edit.
    saved = mode() == ScreenMode::Browse;
  }
  bool found = false;
  const auto seek = [&] {
    // The position and sort order are noted first, since the search needs the number order.
    // Afterwards the user's order is restored and the cursor goes to the match, or back to where
    // it stood.
    const qint64 before = table().recNo();
    const int order = table().order();
    table().setOrder(table().orderOf(u"SLM05"));
    found = table().seek(renumberingCode(key));
    const qint64 reached = table().recNo();
    table().setOrder(order);
    table().go(found ? reached : before);
  };
  if (saved) {
    runAction(seek);
  } else {
    // The refused save keeps the edit: the sought company comes into the
    // panel, and the next save copies or overwrites it.
    runShowingFailure(seek);
    if (found) fillPanel(readCompanyEntry(table(), openerDataFolder()));
  }
  // Set after the move because loadRecord clears it. When the company was not found, the call can
  // be linked by registering a new one but not by changing the company shown.
  m_call = PendingCall{callNo, found};
  if (xIsBlank(phone)) return;
  const QString matched = matchingCompanyPhone(table(), phone);
  // No match gives an empty field name, for which there is no edit, so nothing is coloured.
  if (TxEdit* edit = m_edits.value(matched)) edit->setColor(kJumpPhone);
}

// --- Satellites and attachments --------------------------------------------------------

QString TFormCorpMain::rowText(const char* field) const { return table().text(QString::fromLatin1(field)); }

bool TFormCorpMain::mailingToSite() const { return m_siteMailing->isChecked(); }

void TFormCorpMain::openMemo() {
  if (!m_attachments) return;
  // The memo is edited through its file, not through the panel. That is why the record is loaded
  // again afterwards.
  MemoRequest request{companyMemoPath(openerDataFolder(), rowText("SLM05")), m_memo->width(),
                      m_memo->font().pointSize(), m_settings.goMemo};
  m_attachments->editMemo(this, request);
  loadRecord();
}

void TFormCorpMain::openPicture(bool quiet) {
  if (!m_attachments) return;
  // The caption uses the site address when its mailing box is ticked, even if both are, and the
  // head office's otherwise.
  const bool site = mailingToSite();
  m_attachments->showPicture({u"C"_s + rowText("SLM05").trimmed(), fieldEdit(u"SLM01"_s)->text(),
                              fieldEdit(site ? u"SLM22"_s : u"SLM32"_s)->text(),
                              fieldEdit(site ? u"SLM23"_s : u"SLM33"_s)->text(),
                              // The button tells of the picture once it is saved.
                              [screen = QPointer(this)] {
                                if (screen && screen->table().isOpen())
                                  runShowingFailure([&] { screen->updateCaptions(); });
                              }});
  if (!quiet) activateWindow();
}

void TFormCorpMain::openStaff() {
  TFormSLCorpMember staff(this);
  staff.OwnerNo = rowText("SLM05");
  staff.OwnerName = rowText("SLM01");
  // The head office address is passed when its mailing box is ticked, also when both are;
  // otherwise the site's.
  const bool head = m_headMailing->isChecked();
  staff.ZipCode = rowText(head ? "SLM31" : "SLM21");
  staff.Addr1 = rowText(head ? "SLM32" : "SLM22");
  staff.Addr2 = rowText(head ? "SLM33" : "SLM23");
  staff.Tel1 = rowText(head ? "SLM34" : "SLM27");
  staff.Tel2 = rowText(head ? "SLM35" : "SLM28");
  staff.exec();
}

void TFormCorpMain::openTransactions() {
  TFormSLLstMain transactions(this);
  transactions.OwnerNo = rowText("SLM05");
  transactions.OwnerName = rowText("SLM01");
  transactions.OwnerKind = u"C"_s;
  transactions.exec();
}

void TFormCorpMain::openOtherDetails() {
  TFormSLCom details(this);
  // Here and in openRelations the company letter follows the number, whereas the picture and
  // document keys begin with it.
  details.OwnerKey = rowText("SLM05") + u'C';
  details.OwnerName = rowText("SLM01");
  details.exec();
}

void TFormCorpMain::openReleases() {
  TFormSLModelMain releases(this);
  releases.CompanyNumber = rowText("SLM05");
  releases.CompanyName = rowText("SLM01").trimmed();
  releases.exec();
}

void TFormCorpMain::openRelations() {
  TFormSLRelMain relations(this);
  relations.OwnerKey = rowText("SLM05") + u'C';
  relations.exec();
}

void TFormCorpMain::openDocuments() {
  if (!m_attachments) return;
  m_attachments->editDocuments(this, u"C"_s + fieldEdit(u"SLM05"_s)->text(), fieldEdit(u"SLM01"_s)->text());
  // Documents may have been added or removed, so the button's caption is worked out again.
  updateCaptions();
}

void TFormCorpMain::openCalls() {
  if (m_attachments) m_attachments->showReceivedCalls(this, u"C"_s, fieldEdit(u"SLM05"_s)->text());
}

void TFormCorpMain::openRegistration() {
  if (!m_attachments) return;
  RegistrationRequest request;
  request.OwnerNo = fieldEdit(u"SLM05"_s)->text();
  request.OwnerKind = u"C"_s;
  // The Def values are taken from the panel, with the address always from the site block whatever
  // the mailing boxes say.
  request.DefName = fieldEdit(u"SLM01"_s)->text();
  request.DefRep = fieldEdit(u"SLC08"_s)->text();
  request.DefAddr1 = fieldEdit(u"SLM22"_s)->text();
  request.DefAddr2 = fieldEdit(u"SLM23"_s)->text();
  request.DefContact = fieldEdit(u"SLC18"_s)->text();
  request.DefMobile = fieldEdit(u"SLM12"_s)->text();
  request.DefMail = fieldEdit(u"SLM18"_s)->text();
  m_attachments->editBusinessRegistration(this, request);
}

void TFormCorpMain::sendSms() {
  // The button is enabled without an SMS handler, so its absence is reported here. The mail button
  // is disabled instead when there is none.
  if (!m_sms) {
    xShowMsg(u"문자메세지를 보낼 수 없습니다."_s);
    return;
  }
  TxSMS request;
  // A pointer to the screen's own table travels with the request, besides the contact's name and
  // mobile from the panel.
  request.DataSet = &table();
  request.Mode = u"P"_s;
  request.Name1 = fieldEdit(u"SLC18"_s)->text();
  request.Phone1 = fieldEdit(u"SLM12"_s)->text();
  m_sms->SmsPrepare(request);
}

void TFormCorpMain::sendMail() {
  if (!m_mail) return;
  MailRequest request;
  request.Mode = u"P"_s;
  request.MailName = fieldEdit(u"SLM01"_s)->text();
  request.MailAddr = fieldEdit(u"SLM18"_s)->text();
  m_mail->MailPrepare(request);
}

void TFormCorpMain::openSettings() {
  TFormCorpMainSet settings(this);
  if (settings.exec() == QDialog::Accepted) applySettings();
  // The record is shown again even when the dialog was cancelled, and after new settings have
  // changed the postcode mask. The table is tested because this command also works without a
  // company.
  if (table().isOpen()) loadRecord();
}

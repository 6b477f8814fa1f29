/*
 * The window for the related persons of one company: a grid over the filtered table and a panel of
 * edits for the current person. The edits are registered by field name, and loading and saving go
 * through that map, so neither names the fields one by one. The base class calls the hooks to
 * open, load, prepare and save, and one event filter adds the pickers, the address search and the
 * telephone handling while a person is being added or changed. OwnerKey must be set before the
 * tables are opened, since both the filter and each saved row use it.
 */
#include "companies/relations/related_persons_screen.h"

#include "companies/relations/related_persons.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "companies/postcode/zip_code.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "platform/text/cp949.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/enter_press.h"
#include "foundation/widgets/message_boxes.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>

namespace {

const QString kGridKey = QStringLiteral("SLRelMain");
const QString kRelatedPersonsScreenFormKey = QStringLiteral("RelMain");
const QString kPhoneMask = QStringLiteral("####-#########");
const QString kMobileMask = QStringLiteral("###-##########");
constexpr quint32 kRelatedPersonsScreenYellow = 0xFFFF00;
constexpr int kTitleWidth = 10;  // a picked title keeps its first 10 bytes

// The grid shows the panel's eighteen fields in an order of its own, with the owner key SLREL01 at
// the end.
QList<dbf::GridColumn> gridColumns() {
  const QList<std::pair<const char*, const char*>> columns = {
      {"SLREL03", "고객성명"},   {"SLREL04", "고객정보"},         {"SLREL02", "구분일자"},
      {"SLREL05", "주민번호"},   {"SLREL06", "참고사항1"},        {"SLREL07", "참고사항2"},
      {"SLREL12", "휴대폰번호"}, {"SLREL22", "직장주소(시,구,동)"}, {"SLREL23", "직장(번지,호)"},
      {"SLREL24", "직장상호"},   {"SLREL25", "직장부서"},         {"SLREL26", "직장직책"},
      {"SLREL27", "직장전화1"},  {"SLREL29", "직장전화2"},        {"SLREL32", "자택주소(시,구,동)"},
      {"SLREL33", "자택주소(번지,호)"}, {"SLREL34", "자택전화1"}, {"SLREL36", "자택전화2"},
      {"SLREL01", "관리번호"}};
  QList<dbf::GridColumn> grid;
  for (const auto& [field, title] : columns)
    grid.append({QString::fromLatin1(field), QString::fromUtf8(title)});
  grid.first().background = kRelatedPersonsScreenYellow;
  return grid;
}

DataScreenSetup relatedPersonsScreenSetup() {
  return {.formKey = kRelatedPersonsScreenFormKey,
          .defaultTop = 140,
          .defaultLeft = 130,
          .gridKey = kGridKey,
          .columns = gridColumns(),
          .captions = ModeCaptions::referenceData(),
          .commands = satelliteCommands(),
          .nothingToDelete = kSatelliteNothingToDelete};
}

}  // namespace

TFormSLRelMain::TFormSLRelMain(QWidget* parent) : DataScreen(relatedPersonsScreenSetup(), parent) {
  setWindowTitle(QStringLiteral(" 관계인 자료"));
  setWindowFlag(Qt::Window);
  panel()->setObjectName(QStringLiteral("GroupBoxBase"));
  // Fills m_edits and m_editOrder, which loading, saving and the mode colours walk through; it has
  // to run before any of them.
  buildPanel();
  auto* moves = new QHBoxLayout;
  addNavigator(moves);
  buttonBar()->insertLayout(1, moves);
  installGridMenu(grid(), kGridKey);
}

TFormSLRelMain::~TFormSLRelMain() = default;

// The object name, the map key and the table field all come from field. It has to match a name in
// relatedPersonFields(): a listed field without an edit would be saved empty.
TxEdit* TFormSLRelMain::addEdit(const char* field, int maxLength, const QString& mask) {
  TxEdit* edit = newTxEdit(panel(), maxLength, mask);
  const QString name = QString::fromLatin1(field);
  edit->setObjectName(QStringLiteral("xEdit") + name);
  // A masked edit is sized by its mask, separators included: the date mask has 10 characters,
  // which makes 10 * 8 + 14 = 94 pixels.
  const int bytes = mask.isEmpty() ? maxLength : int(mask.size());
  edit->setFixedWidth(bytes * 8 + 14);
  m_edits.insert(name, edit);
  m_editOrder.append(edit);
  edit->installEventFilter(this);
  return edit;
}

void TFormSLRelMain::buildPanel() {
  QGroupBox* box = panel();
  auto* form = new QGridLayout(box);
  int row = 0;
  const auto caption = [box](const QString& text) { return new QLabel(text, box); };
  // One line of the panel: a caption and its edits, left to right.
  const auto line = [&](QList<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch(1);
    form->addLayout(layout, row++, 0);
  };

  m_dateCaption = caption(QStringLiteral("*구분일자  "));
  m_titleCaption = caption(QStringLiteral("*직   책"));
  for (QLabel* clickable : {m_dateCaption, m_titleCaption}) {
    clickable->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so clicks on these two captions are picked up in
    // eventFilter.
    clickable->installEventFilter(this);
  }
  // Qt's default tab order follows creation, so the edits are created here and below in the order
  // they stand on the panel.
  TxEdit* date = addEdit("SLREL02", 10, QStringLiteral("9999.99.99"));
  TxEdit* name = addEdit("SLREL03", 22);
  TxEdit* info = addEdit("SLREL04", 22);
  line({m_dateCaption, date, caption(QStringLiteral("고객성명")), name, caption(QStringLiteral("고객정보")), info});
  TxEdit* resident = addEdit("SLREL05", 14, QStringLiteral("999999-9999999"));
  TxEdit* note1 = addEdit("SLREL06", 10);
  TxEdit* note2 = addEdit("SLREL07", 14);
  TxEdit* mobile = addEdit("SLREL12", 14, kMobileMask);
  line({caption(QStringLiteral("주민등록")), resident, caption(QStringLiteral("참고사항")), note1, note2,
        caption(QStringLiteral("휴 대 폰")), mobile});
  TxEdit* workplace = addEdit("SLREL24", 30);
  TxEdit* department = addEdit("SLREL25", 14);
  TxEdit* title = addEdit("SLREL26", 14);
  line({caption(QStringLiteral("직장상호")), workplace, caption(QStringLiteral("직장부서")), department,
        m_titleCaption, title});
  // The telephones are left empty here and added after the address line, which keeps their place
  // in the tab order.
  m_work = {addEdit("SLREL22", 40), addEdit("SLREL23", 40), {}};
  line({caption(QStringLiteral("직장주소")), m_work.address, m_work.detail});
  m_work.phones = {addEdit("SLREL27", 14, kPhoneMask), addEdit("SLREL29", 14, kPhoneMask)};
  line({caption(QStringLiteral("전화번호")), m_work.phones[0], m_work.phones[1]});
  m_home = {addEdit("SLREL32", 40), addEdit("SLREL33", 40), {}};
  line({caption(QStringLiteral("자택주소")), m_home.address, m_home.detail});
  m_home.phones = {addEdit("SLREL34", 14, kPhoneMask), addEdit("SLREL36", 14, kPhoneMask)};
  line({caption(QStringLiteral("전화번호")), m_home.phones[0], m_home.phones[1]});
}

// --- Hooks -------------------------------------------------------------------

void TFormSLRelMain::openTables() {
  xOpenSLREL(openerDataFolder(), table(), true, false);
  table().setOrder(table().orderOf(u"SLREL01"));
  // Limits the table to this company, so everything after it, goBottom() included, sees only its
  // persons.
  table().setFilter(relatedPersonsFilter(OwnerKey));
  table().goBottom();
}

void TFormSLRelMain::loadRecord() {
  // With no row under the cursor, as for a company without persons, the empty map blanks each
  // edit.
  const RelatedPerson person = table().eof() ? RelatedPerson() : readRelatedPerson(table());
  for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) it.value()->setText(person.value(it.key()));
}

void TFormSLRelMain::prepareNew() {
  // Clears what is left of the person shown before; today's date and the mobile's prefill go in
  // afterwards, or they would be wiped as well.
  for (TxEdit* edit : std::as_const(m_editOrder)) edit->setText(QString());
  edit(QStringLiteral("SLREL02"))->setText(xDateToStr(QDate::currentDate()));
  edit(QStringLiteral("SLREL12"))->setText(TxEdit::kMobilePrefill);
  focusName();
}

void TFormSLRelMain::prepareModify() { focusName(); }

void TFormSLRelMain::focusName() {
  TxEdit* name = edit(QStringLiteral("SLREL03"));
  name->setFocus();
  name->selectAll();
}

bool TFormSLRelMain::saveRecord(ScreenMode mode) {
  RelatedPerson person;
  // The mobile is read through textBeyond with the same prefill that prepareNew puts in; the other
  // edits are saved as they stand.
  for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
    person.insert(it.key(), it.key() == u"SLREL12" ? it.value()->textBeyond(TxEdit::kMobilePrefill)
                                                   : it.value()->text());
  // Only Insert appends; in any other mode the row under the cursor is overwritten, so the cursor
  // must not move while a person is being edited.
  writeRelatedPerson(table(), OwnerKey, person, mode == ScreenMode::Insert);
  return true;
}

QString TFormSLRelMain::deleteQuestion() const { return relatedPersonDeleteQuestion(table()); }

void TFormSLRelMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (TxEdit* edit : std::as_const(m_editOrder)) edit->setColor(satelliteEditColour(browsing));
}

// --- Panel behaviour -----------------------------------------------------------

void TFormSLRelMain::pickDate() {
  TxEdit* date = edit(QStringLiteral("SLREL02"));
  QString picked;
  runShowingFailure([&] {
    // A cancelled calendar leaves the date as it was, and the focus returns to the edit either
    // way.
    if (xPickDate(picked)) date->setText(picked);
  });
  date->setFocus();
}

void TFormSLRelMain::pickTitle() {
  TxEdit* title = edit(QStringLiteral("SLREL26"));
  runShowingFailure([&] {
    TxTable titles;
    // The width counts CP949 bytes, and a Hangul syllable takes two: a title of seven syllables
    // keeps its first five, although the edit itself takes 14.
    if (titles.Select(QStringLiteral("SLM26"))) title->setText(cp949::cutToWidth(titles.Value, kTitleWidth));
  });
  title->setFocus();
}

void TFormSLRelMain::seekAddress(const AddressBlock& block) {
  TxZipCode zip(this);
  // Starts from what is already typed in the block. When nothing is chosen the address and the
  // telephones stay, and the caret still goes on to the detail line.
  if (zip.SeekAddress(block.address->text(), block.detail->text(), false)) {
    block.address->setText(zip.Address);
    block.detail->setText(zip.Detail);
    // Both telephones of the block are redone with the area code of the address found, each from
    // its present text.
    for (TxEdit* phone : block.phones) phone->setText(phoneWithAreaCode(zip.AreaCode, phone->text()));
  }
  block.detail->setFocus();
}

bool TFormSLRelMain::isPhone(QObject* watched) const {
  // The filter watches the two captions as well; for them the cast gives null and the answer is
  // no.
  const auto* edited = qobject_cast<const TxEdit*>(watched);
  return edited && (edited == edit(QStringLiteral("SLREL12")) || m_work.phones.contains(edited) ||
                    m_home.phones.contains(edited));
}

void TFormSLRelMain::phoneEntered(TxEdit* phone) {
  // After the edit's own focus handling has placed its caret: the mobile
  // whole, its "01" included, so a whole number typed replaces it; the
  // others past their area code when they have one.
  if (phone == edit(QStringLiteral("SLREL12")))
    QTimer::singleShot(0, phone, [phone] { phone->selectAll(); });
  else if (!phone->QLineEdit::text().startsWith(u' '))
    QTimer::singleShot(0, phone, [phone] { phone->setSelection(5, 10); });
}

bool TFormSLRelMain::eventFilter(QObject* watched, QEvent* event) {
  // While browsing, events go straight to the base class: the captions, Enter and the telephone
  // formatting act only while a person is being added or changed.
  if (mode() == ScreenMode::Browse) return DataScreen::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == m_dateCaption) pickDate();
    if (watched == m_titleCaption) pickTitle();
  }
  if (isEnterPress(event)) {
    // Enter opens the calendar only on a blank date. Returning true uses the key up, while on a
    // filled date it passes on to the base class.
    if (watched == edit(QStringLiteral("SLREL02")) && xIsBlank(edit(QStringLiteral("SLREL02"))->text())) {
      pickDate();
      return true;
    }
    if (watched == edit(QStringLiteral("SLREL26")) && edit(QStringLiteral("SLREL26"))->text().trimmed().isEmpty()) {
      pickTitle();
      return true;
    }
    // Unlike the date and the title, an address starts its search on Enter even when it is already
    // filled.
    for (const AddressBlock* block : {&m_work, &m_home})
      if (watched == block->address) {
        seekAddress(*block);
        return true;
      }
  }
  if (isPhone(watched)) {
    // isPhone() has just established the type, so the cast needs no check of its own.
    auto* phone = static_cast<TxEdit*>(watched);
    if (event->type() == QEvent::FocusIn) phoneEntered(phone);
    // The number is put into its telephone format as the caret leaves. The focus event is not used
    // up but goes on below, because the edit has its own focus handling to do.
    if (event->type() == QEvent::FocusOut) phone->setText(xFormatPhone(phone->text()));
  }
  return DataScreen::eventFilter(watched, event);
}

/*
 * Two dialogs that ask for a report's range and remember the answer in INI files. In both,
 * showStored fills the controls from the stored values and writeSettings copies the controls to
 * the result fields and then to the file, so callers read the fields after an accepted dialog. The
 * first offers a person or class taken from a table and stores per PC; the second takes a span of
 * months and a member state and stores in a shared folder, where one PC's choice becomes the next
 * one's starting value.
 */
#include "cms/members/reports/report_range_dialogs.h"

#include "cms/members/member/member_pictures.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/option_group.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kReportRangeDialogsDefaultTop = 330;
constexpr int kReportRangeDialogsDefaultLeft = 360;

const QString kScope05 = QStringLiteral("SCOPE05");
const QString kAllMembers = QStringLiteral("전체회원");
const QString kApproved = QStringLiteral("승인완료");

QString scope05File() { return perPcSettingsFile(QStringLiteral("SLSCOPE.INI")); }

// In the data folder's LOG folder, shared by every PC.
const QString kScope07File = QStringLiteral("SLScope07.INI");

// Editable, so a stored or typed name can be shown even when the list does not hold it. No parent
// is given here; the layout the list is added to provides one.
QComboBox* choiceList(const char* name) {
  auto* list = new QComboBox;
  list->setObjectName(QString::fromLatin1(name));
  list->setEditable(true);
  list->setMinimumWidth(160);
  return list;
}

}  // namespace

TFormSLScope05::TFormSLScope05(QWidget* parent)
    : SettingsDialog(parent, QStringLiteral("SLScope05"), kReportRangeDialogsDefaultTop, kReportRangeDialogsDefaultLeft),
      m_man(choiceList("ComboBoxMan")),
      m_bun(choiceList("ComboBoxBun")) {
  setWindowTitle(QStringLiteral(" 수납관리"));
  QGroupBox* group = optionGroup(QStringLiteral("범위설정"), {},
                                 {QStringLiteral("전체자료"), QStringLiteral("담당자명"), QStringLiteral("고객분류")},
                                 m_modes, this);
  // The ids 1 to 3 follow the order of the option texts and are also the stored mode, so
  // reordering the options changes what saved settings mean.
  for (int id = 1; id <= 3; ++id) m_modes->button(id)->setObjectName(QStringLiteral("RadioButtonS%1").arg(id));
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(group, 0, 0, 2, 1);
  grid->addWidget(m_man, 0, 1, Qt::AlignBottom);
  grid->addWidget(m_bun, 1, 1, Qt::AlignTop);
  layOut(page, QStringLiteral("확인[F12]"));
}

// Rebuilds both lists on each call, clearing them first so that entries do not pile up.
void TFormSLScope05::showStored() {
  DataPath = xDataPath();
  m_man->clear();
  m_bun->clear();
  // Each list starts with an empty entry, which lets the user pick "no name"; the collection
  // report takes every bill for that.
  QStringList people{QString()}, classes{QString()};
  dbf::Table lists;
  lists.setTableName(QStringLiteral("SLWITH.DBF"));
  xAttachTable(DataPath, lists, false, false);
  // One row feeds both lists, and its texts are added as they come, so blank and repeated entries
  // stay in.
  for (lists.goTop(); !lists.eof(); lists.skip()) {
    people << lists.text(u"ASM19").trimmed();
    classes << lists.text(u"SLM04").trimmed();
  }
  lists.close();
  m_man->addItems(people);
  m_bun->addItems(classes);
  // Missing names fall back to "_", which does no harm with the default mode "1", as that mode
  // does not look at the names.
  const QStringList stored = ini::readValues(scope05File(), {{kScope05, QStringLiteral("Mode"), QStringLiteral("1")},
                                                             {kScope05, QStringLiteral("Man"), QStringLiteral("_")},
                                                             {kScope05, QStringLiteral("Bun"), QStringLiteral("_")}});
  // Any stored mode other than "1" or "2" selects the third button, so one button is always
  // checked.
  m_modes->button(stored[0] == u"1" ? 1 : stored[0] == u"2" ? 2 : 3)->setChecked(true);
  // Index before text: choosing an entry puts its text into the edit field and would overwrite the
  // stored name if done afterwards.
  m_man->setCurrentIndex(0);
  m_bun->setCurrentIndex(0);
  m_man->setEditText(stored[1]);
  m_bun->setEditText(stored[2]);
}

// Saves both names whatever the mode, so a name typed earlier is still there when the user
// switches back. The trimming matters to the collection report, which compares these texts with
// trimmed member fields.
void TFormSLScope05::writeSettings() {
  ScopeMode = QString::number(m_modes->checkedId());
  ScopeMan = m_man->currentText().trimmed();
  ScopeBun = m_bun->currentText().trimmed();
  ini::writeValues(scope05File(), {{kScope05, QStringLiteral("Mode"), ScopeMode},
                                   {kScope05, QStringLiteral("Man"), ScopeMan},
                                   {kScope05, QStringLiteral("Bun"), ScopeBun}});
}

TFormSLScope07::TFormSLScope07(QWidget* parent, QDate today)
    : SettingsDialog(parent, QStringLiteral("SLScope07"), kReportRangeDialogsDefaultTop, kReportRangeDialogsDefaultLeft),
      m_today(today),
      m_from(new TxEdit),
      m_to(new TxEdit) {
  setWindowTitle(QStringLiteral(" 범위설정"));
  m_from->setObjectName(QStringLiteral("xEditFDate"));
  m_to->setObjectName(QStringLiteral("xEditTDate"));
  auto* months = new QGroupBox(QStringLiteral("출금종료월"));
  auto* monthRow = new QHBoxLayout(months);
  // The picture has the shape of the "yyyy.MM" texts that showStored puts in, such as 2026.12.
  for (TxEdit* edit : {m_from, m_to}) edit->setTextFormat(QStringLiteral("9999.99"));
  monthRow->addWidget(m_from);
  monthRow->addWidget(new QLabel(QStringLiteral("~")));
  monthRow->addWidget(m_to);
  QGroupBox* states = optionGroup(QStringLiteral("회원상태"), {}, {kAllMembers, kApproved}, m_states, this);
  for (int id = 1; id <= 2; ++id) m_states->button(id)->setObjectName(QStringLiteral("RadioButtonS%1").arg(id));
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->addWidget(months);
  column->addWidget(states);
  layOut(page, QStringLiteral("설정[F12]"));
}

void TFormSLScope07::showStored() {
  // The fallback for both ends, so without stored months the range is the single month of m_today.
  // An invalid date gives an empty text.
  const QString month = m_today.toString(QStringLiteral("yyyy.MM"));
  const auto read = [](const char* key, const QString& fallback) {
    return readSettingInFolder(sharedSettingsFolder(), kScope07File, QStringLiteral("SET"), QString::fromLatin1(key),
                               fallback);
  };
  m_from->setText(read("FDATE", month));
  m_to->setText(read("TDATE", month));
  // The state is stored as its word, not its id; anything but exactly 승인완료 selects all members, so
  // rewording that constant would make older settings fall back to all.
  m_states->button(read("STAT", kAllMembers) == kApproved ? 2 : 1)->setChecked(true);
}

namespace {

// Why the months typed cannot make a range; empty when they can.
QString endMonthRangeRefusal(const QString& from, const QString& to) {
  // The form is checked before the order, because comparing the texts below is only meaningful
  // when both have the same shape.
  if (!isPictureMonth(from) || !isPictureMonth(to))
    return QStringLiteral("출금종료월은 9999.99 형식의 년월로 입력하세요 (예: 2026.12)");
  // Compares text, which works because the year comes first and the widths are fixed: "2026.09"
  // sorts before "2026.12". Equal months pass and give a range of one month.
  if (from > to) return QStringLiteral("출금종료월의 시작월이 끝월보다 늦습니다");
  return {};
}

}  // namespace

void TFormSLScope07::writeSettings() {
  // Checked before anything is assigned or written, so a refused range leaves the result fields
  // and the file as they were.
  if (const QString refusal = endMonthRangeRefusal(m_from->text(), m_to->text()); !refusal.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, refusal);
  FromMonth = m_from->text();
  ToMonth = m_to->text();
  StateText = m_states->checkedId() == 1 ? kAllMembers : kApproved;
  // Creates the folder with any missing parents before the file is written; an existing folder is
  // left as it is.
  QDir().mkpath(sharedSettingsFolder());
  const QString set = QStringLiteral("SET");
  ini::writeValues(sharedSettingsFolder() + u'/' + kScope07File, {{set, QStringLiteral("FDATE"), FromMonth},
                                                          {set, QStringLiteral("TDATE"), ToMonth},
                                                          {set, QStringLiteral("STAT"), StateText}});
}

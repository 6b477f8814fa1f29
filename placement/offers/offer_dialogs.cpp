/*
 * Builds two dialogs of the job-offer screen: the duplicate list, which is the shared list dialog
 * configured for offers, and the settings dialog. The settings dialog creates its widgets in the
 * constructor, fills them from the stored settings when it is shown, and copies them back into
 * m_settings on save. m_open spans the time from a successful opening to done(), so the settings
 * load once per opening and the position is written only for a dialog that did open.
 */
#include "placement/offers/offer_dialogs.h"

#include "office/agency/job_agency_openers.h"
#include "foundation/forms/form_memory.h"
#include "placement/offers/offer_duplicates.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Counts characters, not bytes. setText cuts a longer text to this length, so a stored caption of
// nine characters shows as eight and is written back that way by the next save.
constexpr int kCaptionLength = 8;

QList<dbf::GridColumn> offerDuplicateColumns() {
  // ILY16 and ILY09 carry the same title, so a column can be told apart only by its field.
  const QList<std::pair<const char*, const char*>> columns = {
      {"ILY01", "관리번호"}, {"ILY02", "등록일자"}, {"ILY03", "구인자명"}, {"ILY16", "관계"},
      {"ILY15", "휴대폰"},   {"ILY20", "구인경로"}, {"ILY07", "주민번호"}, {"ILY04", "성별"},
      {"ILY05", "나이"},     {"ILY06", "종교"},     {"ILY31", "우편번호"}, {"ILY32", "주소"},
      {"ILY33", "상세주소"}, {"ILY13", "전화번호"}, {"ILY14", "팩스번호"}, {"ILY21", "교통편"},
      {"SLM18", "메일"},     {"ILY10", "비상전화"}, {"ILY09", "관계"},     {"ILY22", "기타"}};
  QList<dbf::GridColumn> grid;
  for (const auto& [field, title] : columns) grid.append({QString::fromLatin1(field), QString::fromUtf8(title)});
  return grid;
}

}  // namespace

TFormIKCliDupe::TFormIKCliDupe(QWidget* parent)
    : DuplicateListDialog({.open = xOpenILY,
                           .order = QStringLiteral("ILY01"),
                           .filter = offerDuplicateFilter,
                           .columns = offerDuplicateColumns(),
                           .layoutKey = QStringLiteral("IKCliDupe"),
                           .positionKey = QStringLiteral("IKCliDupe")},
                          parent) {}

// --- Settings ------------------------------------------------------------------

TFormIKCliSet::TFormIKCliSet(QWidget* parent)
    : QDialog(parent), m_settings(offerScreenDefaults(OfferSettingsDefaults::Dialog)), m_pages(new QTabWidget(this)) {
  setWindowTitle(QStringLiteral(" 환경설정"));
  // The two page builders create the widgets that showEvent and save use without a null test, so
  // both must run before the dialog can be shown.
  m_pages->addTab(basePage(), QStringLiteral(" 1.기본설정 "));
  m_pages->addTab(captionPage(), QStringLiteral(" 2.화면표시변경 "));

  auto* save = new QPushButton(QStringLiteral("저장[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  // QDialog makes its push buttons auto-default, and Enter in a text field would then press one of
  // them. With this off, Enter neither saves nor cancels.
  save->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TFormIKCliSet::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages, 1);
  layout->addLayout(buttons);
}

QWidget* TFormIKCliSet::basePage() {
  auto* page = new QWidget(m_pages);
  m_goMemo = new QCheckBox(QStringLiteral("1. 고객정보를 입력하다가 ALT+M을 누르면 메모장으로 이동합니다."), page);
  m_addPic = new QCheckBox(QStringLiteral("2. 그림참조 화면을 같이 보여줍니다."), page);
  m_cliMode = new QCheckBox(QStringLiteral("3. 화면상단의 구인관리를 다음과 같은 제목으로 변경합니다"), page);
  m_cliTitle = new QLineEdit(page);
  m_cliTitle->setMaxLength(kCaptionLength);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(m_goMemo);
  // Continues the text of the first box, so it must stay directly beneath it.
  layout->addWidget(new QLabel(QStringLiteral("     이때 자료의 마지막이 아니라 첫 번째 줄로 이동하게 합니다."), page));
  layout->addWidget(m_addPic);
  layout->addWidget(m_cliMode);
  layout->addWidget(m_cliTitle);
  layout->addStretch();
  return page;
}

QWidget* TFormIKCliSet::captionPage() {
  auto* page = new QWidget(m_pages);
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("화면에 표시되는 내용을 다음과 같이 변경합니다"), page), 0, 0, 1, 3);
  // showEvent and save pair these rows with m_settings.captions by index, so row 0 edits
  // captions[0]. The order must match, and a row added here needs a caption there, or at() runs
  // past the end.
  const QStringList rows = {QStringLiteral("1. 교 통 편"), QStringLiteral("2. 메일"), QStringLiteral("3. 기타")};
  for (int i = 0; i < rows.size(); ++i) {
    CaptionRow row{new QCheckBox(rows[i], page), new QLineEdit(page),
                   new QCheckBox(QStringLiteral("영문으로 입력합니다."), page)};
    row.text->setMaxLength(kCaptionLength);
    // Grid row 0 holds the heading, so entry i sits in row i + 1. With three entries the spare
    // height goes to the empty row 4.
    layout->addWidget(row.renamed, i + 1, 0);
    layout->addWidget(row.text, i + 1, 1);
    layout->addWidget(row.english, i + 1, 2);
    m_rows.append(row);
  }
  layout->setRowStretch(rows.size() + 1, 1);
  return page;
}

void TFormIKCliSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event also arrives when a minimised window is restored. Loading again then would
  // overwrite edits not yet saved.
  if (m_open) return;
  m_open = openOnShow(this, [this] {
    setFormColor(this, xColor());
    // Read afresh at each opening, so edits cancelled earlier do not come back.
    m_settings = readOfferScreenSettings(OfferSettingsDefaults::Dialog);
    m_goMemo->setChecked(m_settings.goMemo);
    m_addPic->setChecked(m_settings.addPic);
    m_cliMode->setChecked(m_settings.cliMode);
    m_cliTitle->setText(m_settings.cliTitle);
    for (int i = 0; i < m_rows.size(); ++i) {
      const OfferFieldCaption& caption = m_settings.captions.at(i);
      m_rows[i].renamed->setChecked(caption.renamed);
      m_rows[i].text->setText(caption.text);
      m_rows[i].english->setChecked(caption.english);
    }
    xReadPosition(this, QStringLiteral("iKCliSet"), 210, 240);
    m_pages->setCurrentIndex(0);
  });
}

void TFormIKCliSet::save() {
  m_settings.goMemo = m_goMemo->isChecked();
  m_settings.addPic = m_addPic->isChecked();
  m_settings.cliMode = m_cliMode->isChecked();
  m_settings.cliTitle = m_cliTitle->text();
  for (int i = 0; i < m_rows.size(); ++i) {
    OfferFieldCaption& caption = m_settings.captions[i];
    caption.renamed = m_rows[i].renamed->isChecked();
    caption.text = m_rows[i].text->text();
    caption.english = m_rows[i].english->isChecked();
  }
  // After a failed write the dialog stays open with the typed values, and the next save collects
  // them from the widgets again.
  if (runShowingFailure([this] { writeOfferScreenSettings(m_settings); })) accept();
}

// Accepting, cancelling and closing the window all end here. The position is written before
// QDialog::done hides the window, and a failure to write it is shown but does not keep the dialog
// open.
void TFormIKCliSet::done(int result) {
  if (m_open) {
    m_open = false;
    runShowingFailure([this] { xWritePosition(this, QStringLiteral("iKCliSet")); });
  }
  QDialog::done(result);
}

void TFormIKCliSet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    save();
    return;
  }
  // Esc is left to QDialog, which rejects the dialog.
  QDialog::keyPressEvent(event);
}

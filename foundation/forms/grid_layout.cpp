/*
 * Keeps a table view's column order, widths, alignments and font in one INI file per layout key
 * and puts them back on a later load. Columns are stored by the place they are shown at: the
 * place's number is the key under which the field name, width and alignment letter found there are
 * written. The STA mark decides whether a load uses those columns, while the font is applied
 * either way. Loading and saving both read the model's header, so the view needs its model first.
 */
#include "foundation/forms/form_memory.h"

#include "foundation/forms/form_memory_store.h"
#include "platform/ini/ini_file.h"

#include <QHeaderView>
#include <QTableView>

namespace {

const QString kVar = QStringLiteral("VAR");
const QString kFields = QStringLiteral("FLD");
const QString kWidths = QStringLiteral("LEN");
const QString kAlignments = QStringLiteral("ALI");
const QString kDefaultFontName = QStringLiteral("굴림체");
constexpr int kSmallestFont = 8;
constexpr int kLargestFont = 20;
constexpr int kFallbackFont = 9;

QString layoutFile(const QString& key) { return form_memory::settingsFile(key + QStringLiteral(".INI")); }

// A model without field names is matched by its column titles. Saving and loading both take names
// from here, so the two compare alike.
QString fieldName(const QAbstractItemModel* model, int section) {
  QVariant name = model->headerData(section, Qt::Horizontal, kGridFieldNameRole);
  if (!name.isValid()) name = model->headerData(section, Qt::Horizontal, Qt::DisplayRole);
  return name.toString();
}

Qt::Alignment alignmentOf(const QAbstractItemModel* model, int section) {
  const QVariant value = model->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole);
  // Models give the alignment either as Qt::Alignment or as a plain int.
  if (value.metaType() == QMetaType::fromType<Qt::Alignment>()) return value.value<Qt::Alignment>();
  return Qt::Alignment(value.toInt());
}

// An alignment with neither a right nor a centre flag, 0 included, counts as left.
QString alignmentLetter(Qt::Alignment alignment) {
  if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) return QStringLiteral("R");
  if (alignment & Qt::AlignHCenter) return QStringLiteral("C");
  return QStringLiteral("L");
}

// Only the horizontal part is stored, so the column keeps its own vertical part, or is centred
// when it has none. A letter other than L or R centres the text.
void setAlignment(QAbstractItemModel* model, int section, const QString& letter) {
  Qt::Alignment vertical = alignmentOf(model, section) & Qt::AlignVertical_Mask;
  if (!vertical) vertical = Qt::AlignVCenter;
  const Qt::Alignment horizontal = letter == u"L"   ? Qt::AlignLeft
                                   : letter == u"R" ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
  model->setHeaderData(section, Qt::Horizontal, QVariant::fromValue(horizontal | vertical), Qt::TextAlignmentRole);
}

// The logical section showing field, searched from visual position `from` on.
int sectionOfField(const QHeaderView* header, const QString& field, int from) {
  for (int visual = from; visual < header->count(); ++visual) {
    const int section = header->logicalIndex(visual);
    if (fieldName(header->model(), section) == field) return section;
  }
  return -1;
}

void applyColumns(const QString& file, QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  QAbstractItemModel* model = grid->model();
  // Places are filled from the left and each search starts at the place being filled, so a settled
  // column is not moved again and two columns of one name get a place each. With A, B, C shown and
  // C, A, B stored, place 0 brings C forward, and places 1 and 2 then find A and B already there.
  for (int visual = 0; visual < header->count(); ++visual) {
    const QString column = QString::number(visual);
    const int current = header->logicalIndex(visual);
    // A place the file does not hold defaults to the field shown there, which is found at once and
    // stays.
    const QString field = ini::readValue(file, kFields, column, fieldName(model, current));
    const int wanted = sectionOfField(header, field, visual);
    if (wanted >= 0) header->moveSection(header->visualIndex(wanted), visual);

    // Asked again, since the move may have put another column at this place.
    const int section = header->logicalIndex(visual);
    const int width = header->sectionSize(section);
    header->resizeSection(section, form_memory::storedInt(
                                       ini::readValue(file, kWidths, column, QString::number(width)), width));
    setAlignment(model, section,
                 ini::readValue(file, kAlignments, column, alignmentLetter(alignmentOf(model, section))));
  }
}

void applyFont(const QString& file, QTableView* grid) {
  QFont font = grid->font();
  int size = form_memory::storedInt(
      ini::readValue(file, kVar, QStringLiteral("FSIZE"), QString::number(font.pointSize())), kFallbackFont);
  // A size out of range becomes 9 rather than the nearer limit: 8 and 20 are kept, 7 and 24 both
  // give 9. A font sized in pixels reports -1 and ends here too.
  if (size < kSmallestFont || size > kLargestFont) size = kFallbackFont;
  font.setPointSize(size);
  font.setFamily(ini::readValue(file, kVar, QStringLiteral("FNAME"), kDefaultFontName));
  grid->setFont(font);
  grid->horizontalHeader()->setFont(font);
}

}  // namespace

bool xLoadGridLayout(const QString& key, QTableView* grid) {
  const QString file = layoutFile(key);
  if (ini::readValue(file, kVar, QStringLiteral("STA"), QStringLiteral("NO")) == u"GO") applyColumns(file, grid);
  // Set only after the test above, so a reset skips the stored columns for a single load.
  ini::writeValue(file, kVar, QStringLiteral("STA"), QStringLiteral("GO"));
  applyFont(file, grid);
  return true;
}

bool xSaveGridLayout(const QString& key, QTableView* grid) {
  const QString file = layoutFile(key);
  const QHeaderView* header = grid->horizontalHeader();
  const QAbstractItemModel* model = grid->model();
  for (int visual = 0; visual < header->count(); ++visual) {
    const QString column = QString::number(visual);
    const int section = header->logicalIndex(visual);
    ini::writeValue(file, kFields, column, fieldName(model, section));
    ini::writeValue(file, kWidths, column, QString::number(header->sectionSize(section)));
    ini::writeValue(file, kAlignments, column, alignmentLetter(alignmentOf(model, section)));
  }
  ini::writeValue(file, kVar, QStringLiteral("FSIZE"), QString::number(grid->font().pointSize()));
  ini::writeValue(file, kVar, QStringLiteral("FNAME"), grid->font().family());
  return true;
}

bool xResetGridLayout(const QString& key) {
  // The stored columns stay in the file until a save writes over them.
  ini::writeValue(layoutFile(key), kVar, QStringLiteral("STA"), QStringLiteral("NO"));
  return true;
}

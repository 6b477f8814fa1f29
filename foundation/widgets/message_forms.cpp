#include "foundation/widgets/message_forms.h"

#include "foundation/forms/form_memory.h"
#include "platform/text/cp949.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace {

constexpr quint32 kBackground = 0x80FFFF;  // light yellow, as 0x00BBGGRR
constexpr int kLineHeight = 12;
constexpr int kBaseHeight = 120;
constexpr int kBytePixels = 5;
constexpr int kButtonHeight = 32;
constexpr int kButtonBottomGap = 12;
// What a window manager's frame adds to a box at most: borders across, a
// title bar and borders down.
constexpr int kFrameWidth = 12;
constexpr int kFrameHeight = 40;

// The box's fixed-pitch face, or where it is not installed the fixed-pitch
// Hangul face of the setup script: a box is 5 pixels wider for each byte of
// its widest line, which a proportional face would overrun on long lines.
QFont messageFont() {
  QFont font;
  font.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding")});
  font.setPixelSize(kLineHeight);
  return font;
}

// The lines of a message a little further apart than the face's own line
// spacing: its Hangul fills the whole height of a line, so lines at that
// spacing touch (a row's number seems drawn over the line under it).
int linePitch(const QFont& font) {
  const int spacing = QFontMetrics(font).lineSpacing();
  return spacing + spacing / 4;
}

// A label that draws its plain lines at linePitch().
class PitchedLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int pitch = linePitch(font());
    int baseline = (pitch - metrics.height()) / 2 + metrics.ascent();
    for (const QString& line : text().split(u'\n')) {
      painter.drawText(0, baseline, line);
      baseline += pitch;
    }
  }
};

// The screen a box opens on: the active window's, else the primary one.
const QScreen* openingScreen() {
  const QWidget* active = QApplication::activeWindow();
  return active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
}

// line broken into parts of at most maxBytes bytes, at blanks where it can.
QStringList wrappedLine(QStringView line, int maxBytes) {
  QStringList parts;
  for (;;) {
    const QString head = cp949::cutToWidth(line, maxBytes);
    if (head.size() == line.size()) break;
    qsizetype cut = head.size();
    if (line.at(cut) != u' ') {
      const qsizetype blank = head.lastIndexOf(u' ');
      if (blank > 0) cut = blank;
    }
    if (cut == 0) cut = cp949::unitsAt(line, 0);  // a character wider than the room
    parts.append(line.left(cut).toString());
    line = line.mid(cut);
    if (line.startsWith(u' ')) line = line.mid(1);
  }
  parts.append(line.toString());
  return parts;
}

}  // namespace

QStringList messageLines(const QString& message) {
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  return message.split(kLineEnd);
}

QStringList fittedLines(const QString& message, int maxBytes, int maxLines) {
  maxBytes = std::max(maxBytes, 2);
  maxLines = std::max(maxLines, 3);
  QStringList lines;
  for (const QString& line : messageLines(message)) {
    lines += wrappedLine(line, maxBytes);
    // Lines past what the box keeps of the start and the end are never read.
    if (lines.size() > 2 * maxLines) lines.remove(maxLines, lines.size() - 2 * maxLines);
  }
  if (lines.size() <= maxLines) return lines;
  const qsizetype head = maxLines / 2, tail = maxLines - head - 1;
  return lines.first(head) + QStringList{QStringLiteral("...")} + lines.last(tail);
}

MessageForm::MessageForm(QWidget* parent, int labelLeft, int baseWidth)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_label(new PitchedLabel(this)),
      m_labelLeft(labelLeft),
      m_baseWidth(baseWidth) {
  setWindowTitle(QStringLiteral(" 확인"));
  setFormColor(this, fromWindowsColor(kBackground));
  m_label->setFont(messageFont());
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label->setTextFormat(Qt::PlainText);
}

void MessageForm::setMessage(const QString& message) {
  const QScreen* screen = openingScreen();
  setMessage(message, screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024));
}

void MessageForm::setMessage(const QString& message, const QRect& area) {
  m_message = message;
  const int pitch = linePitch(m_label->font());
  const int roomForLines = area.height() - kFrameHeight - kButtonHeight - kButtonBottomGap - pitch / 2;
  m_shownLines = fittedLines(message, (area.width() - kFrameWidth - m_baseWidth) / kBytePixels, roomForLines / pitch - 2);
  const QStringList& lines = m_shownLines;
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, int(cp949::byteWidth(line)));

  // Taller than designed only when the lines, the two empty ones above them
  // and half a line of room under the last (its strokes clear of the
  // buttons) need it.
  const int needed = (int(lines.size()) + 2) * pitch + pitch / 2 + kButtonHeight + kButtonBottomGap;
  const int height = std::max(int(lines.size()) * kLineHeight + kBaseHeight, needed);
  const int width = widest * kBytePixels + m_baseWidth;
  setFixedSize(width, height);
  const int buttonTop = height - kButtonHeight - kButtonBottomGap;
  m_label->setGeometry(m_labelLeft, 0, width - m_labelLeft, buttonTop);
  m_label->setText(QStringLiteral("\n\n") + lines.join(u'\n'));
  placeButtons(widest, buttonTop);
}

int MessageForm::buttonShift(int widestBytes) {
  const int doubled = widestBytes * kBytePixels;
  const int half = doubled / 2;
  return doubled % 2 != 0 && half % 2 != 0 ? half + 1 : half;
}

QPushButton* MessageForm::addButton(const QString& objectName, const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(objectName);
  return button;
}

void MessageForm::showEvent(QShowEvent* event) {
  if (const QScreen* screen = openingScreen()) move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

TFormSLMessage::TFormSLMessage(QWidget* parent)
    : MessageForm(parent, 45, 290),
      m_ok(addButton(QStringLiteral("AdvSmoothButtonOK"), QStringLiteral("     확인[Esc]"))) {
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  setMessage({});
}

void TFormSLMessage::placeButtons(int widestBytes, int top) {
  m_ok->setGeometry(buttonShift(widestBytes) + 90, top, 110, kButtonHeight);
}

void TFormSLMessage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape)
    m_ok->click();
  else
    MessageForm::keyPressEvent(event);
}

TFormSLMessageYN::TFormSLMessageYN(QWidget* parent)
    : MessageForm(parent, 60, 340),
      m_yes(addButton(QStringLiteral("AdvSmoothButtonYes"), QStringLiteral("    예 ( &Y )"))),
      m_no(addButton(QStringLiteral("AdvSmoothButtonNo"), QStringLiteral("   아니오( &N )"))) {
  connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
  setMessage({});
}

void TFormSLMessageYN::placeButtons(int widestBytes, int top) {
  const int yesLeft = buttonShift(widestBytes) + 32;
  m_yes->setGeometry(yesLeft, top, 120, kButtonHeight);
  m_no->setGeometry(yesLeft + 128, top, 120, kButtonHeight);
}

void TFormSLMessageYN::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Y:
      m_yes->click();
      break;
    case Qt::Key_N:
      m_no->click();
      break;
    case Qt::Key_Escape:
      // A question must be answered; an offer may be passed over.
      if (m_escapeAnswersNo) m_no->click();
      break;
    default:
      MessageForm::keyPressEvent(event);
  }
}

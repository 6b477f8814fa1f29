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
// A line of the message takes its face's 12 pixels and 3 of spacing, so
// that the lines of a long message do not touch.
constexpr int kLinePitch = 15;
constexpr int kBaseHeight = 120;
constexpr int kBytePixels = 5;
constexpr int kButtonHeight = 32;
constexpr int kButtonBottomGap = 12;

// The box's fixed-pitch face, or where it is not installed the fixed-pitch
// Hangul face of the setup script: a box is 5 pixels wider for each byte of
// its widest line, which a proportional face would overrun on long lines.
QFont messageFont() {
  QFont font;
  font.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding")});
  font.setPixelSize(kLineHeight);
  return font;
}

// The message label: its lines, one every kLinePitch pixels.
class MessageLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const int ascent = QFontMetrics(font()).ascent();
    const QStringList lines = text().split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
      painter.drawText(area.left(), area.top() + i * kLinePitch + (kLinePitch - kLineHeight) / 2 + ascent, lines[i]);
  }
};

}  // namespace

QStringList messageLines(const QString& message) {
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  return message.split(kLineEnd);
}

MessageForm::MessageForm(QWidget* parent, int labelLeft, int baseWidth)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_label(new MessageLabel(this)),
      m_labelLeft(labelLeft),
      m_baseWidth(baseWidth) {
  setWindowTitle(QStringLiteral(" 확인"));
  setFormColor(this, fromWindowsColor(kBackground));
  m_label->setFont(messageFont());
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label->setTextFormat(Qt::PlainText);
}

void MessageForm::setMessage(const QString& message) {
  m_message = message;
  const QStringList lines = messageLines(message);
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, int(cp949::byteWidth(line)));

  const int height = int(lines.size()) * kLinePitch + kBaseHeight;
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
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) move(screen->geometry().center() - rect().center());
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

#pragma once

#include "callmark/settings/carrier_accounts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class LgOpenApi;

// The LG U+ line console of the settings window: nine lines with their own
// controls (not the call window's), their state from the carrier's events,
// and the commands on them. Plain logic; the page shows view(line) after
// each change (refreshed). Lines are numbered 1 to 9.
//
// User-interface thread only.
class LgConsole {
 public:
  struct LineState {
    bool inUse = false;
    bool loggedIn = false;
    QString status;      // the last login result, as told
    QString number;
    QString extension;
    QString password;
    QString otherParty;  // the calling or called party, formatted
    bool ringing = false;
    bool connected = false;
    QString direction;   // "0": a call coming in
    bool onHold = false;
    bool recording = false;
  };
  // What the login takes of a line's controls.
  struct LineInput {
    bool inUse = false;
    QString number;
    QString extension;
    QString password;
  };
  // A line's forwarding controls; start is filled with the hour when empty.
  struct Forwarding {
    QString target;
    QString kind;  // "해제", "무조건", "무응답", "통화중", "동시링"
    QString start;
  };
  // How a line shows.
  struct LineView {
    QString caption;                   // "성공01", "실패01" or "회선01"
    QString hint;                      // the status text
    QString extension;
    std::optional<QString> otherParty; // set while ringing or connected
    bool rejectEnabled = false;
    QString rejectCaption = QStringLiteral("거부");
    bool holdEnabled = false;
    QString holdCaption = QStringLiteral("보류");
    bool recordEnabled = false;
    QString recordCaption = QStringLiteral("시작");
  };
  using ControlFactory = std::function<std::unique_ptr<LgOpenApi>(const QString& address)>;

  LgConsole(const ControlFactory& makeControl, const QString& address);
  ~LgConsole();

  // Takes the lines' inputs and logs in each line in use; the number of
  // lines asked. The results come as events.
  int login(const std::array<LineInput, kLgLineCount>& lines);
  // Logs out every line in use.
  void logout();

  void dial(int ownLine, const QString& number);
  // pickFrom: 0 any ringing phone, else the line whose extension to take.
  void pickUp(int ownLine, int pickFrom);
  // Rejects the ringing call, only while the button reads "거부".
  void reject(int line);
  // Hold and recording switch on and off, on lines 1, 4 and 7 only.
  void toggleHold(int line);
  void toggleRecording(int line);
  // Sets each logged-in line's forwarding; the lines whose forwarding was
  // not sent or not accepted, in order.
  QList<int> forward(std::array<Forwarding, kLgLineCount>& lines, const QDateTime& now);

  const LineState& state(int line) const { return m_lines[line - 1]; }
  LineView view(int line) const;
  bool anyLoggedIn() const;

  // The events of line's control.
  void loginResult(int line, const QString& text);
  void ring(int line, const QString& text);
  void channelList(int line, const QString& text);
  void channelOut(int line);

  // Called after every change of state.
  std::function<void()> refreshed;

 private:
  LgOpenApi& control(int line) const { return *m_controls[line - 1]; }
  void refresh() const;

  std::array<std::unique_ptr<LgOpenApi>, kLgLineCount> m_controls;
  std::array<LineState, kLgLineCount> m_lines;
};

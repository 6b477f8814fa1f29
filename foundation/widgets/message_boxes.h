#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

// The program's message boxes: every message for the user goes through
// xShowMsg (OK box) or xAsk (Yes/No box). Lines of a message are separated
// by CR ("\r"). Each call creates its box, shows it modally, centred and on
// top, and frees it. None of them fails on any text. A box never grows past
// the screen it opens on: a line wider than the screen holds goes on in the
// next line, and of more lines than it holds the first and the last stay
// around a line "..." (message_forms.h).
//
// User-interface thread only.

// Shows message in the OK box, every "\" turned into "/". Returns true when
// the box has been closed.
bool xShowMsg(const QString& message);

// Asks question, unchanged, in the Yes/No box. True only when the user
// chose Yes; No and the close box give false.
bool xAsk(const QString& question);

// Shows the database-problem text. With ask false: in the OK box, and
// returns true. With ask true: followed by a question whether to go on,
// in the Yes/No box; returns true (stop the current work) when the user
// answers No, false when the user chooses to go on.
bool xDbErrorMsg(bool ask);

// The refusals of the administrator right and of the money right, in the
// OK box. Both return true.
bool xNoAdminMsg();
bool xNoMoneyMsg();

// The boundary of one command inside an event of a window: runs work, and
// when it throws a Failure shows the failure's text in the OK box instead
// of letting it cross the event loop. Returns whether work ran through.
// Any other exception passes on untouched.
bool runShowingFailure(const std::function<void()>& work);

// --- Answering the boxes without a person (tests) ---------------------------
//
// While an answerer is installed, xShowMsg and xAsk show no window: they
// pass the answerer the kind of box and the message the box is given (after
// xShowMsg's "\" to "/"), before it is fitted to a screen; xAsk returns its answer
// (xShowMsg still returns true). The routines above all go through them.
//
// Typical test:
//   ScriptedMessageBoxes boxes;            // answers No unless told
//   boxes.queueAnswers({true});            // the first question: Yes
//   screen.deleteRecord();
//   ASSERT_EQ(boxes.shown().size(), 1);
//   EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("삭제하시겠습니까 ?"));

enum class MessageBoxKind { Ok, YesNo };

using MessageBoxAnswerer = std::function<bool(MessageBoxKind kind, const QString& message)>;

// Installs answerer for the whole process (an empty one brings the windows
// back) and returns the one it replaces.
MessageBoxAnswerer installMessageBoxAnswerer(MessageBoxAnswerer answerer);

// An answerer for the length of a scope: records every box it is asked to
// show and answers questions from a queue, then with a default answer.
// Installed by the constructor; the destructor puts back the answerer that
// was there before. Not copyable.
class ScriptedMessageBoxes {
 public:
  struct Shown {
    MessageBoxKind kind;
    QString message;
  };

  explicit ScriptedMessageBoxes(bool defaultAnswer = false);
  ~ScriptedMessageBoxes();
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  // Answers for the next questions, in order, after those already queued.
  void queueAnswers(std::initializer_list<bool> answers);
  // Every box shown since construction, oldest first.
  const QList<Shown>& shown() const { return m_shown; }

 private:
  bool answer(MessageBoxKind kind, const QString& message);

  bool m_defaultAnswer;
  QList<bool> m_answers;
  QList<Shown> m_shown;
  MessageBoxAnswerer m_previous;
};

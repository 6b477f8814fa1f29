/*
 * Stores the state of a file swap as a line-based text record in the root folder, reads it back
 * strictly, and provides the lock that keeps two swaps of one folder apart. Writing puts out the
 * whole record each time; reading gives nullopt when there is no journal and throws Corruption for
 * one that breaks the format. The journal functions don't take the lock themselves: the caller
 * holds it around them, as settleCutShortRestore does.
 */
#include "office/backup/swap_journal.h"

#include "platform/archive/zip_archive.h"
#include "platform/failure.h"
#include "platform/fs/record_file.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray kHeader = QByteArrayLiteral("PLACEON-SWAP 1");
constexpr qint64 kLargestJournal = 64 << 20;

QString journalPath(const QString& root) { return QDir(root).filePath(swapJournalName()); }

[[noreturn]] void damaged(const QString& root) {
  throw Failure(Failure::Kind::Corruption,
                QStringLiteral("복구 작업기록이 손상되었습니다: %1").arg(QDir::toNativeSeparators(journalPath(root))));
}

// A path of the journal: relative, inside root.
QString checked(const QString& root, const QString& path) {
  if (!archive::isSafeEntryName(path)) damaged(root);
  return path;
}

}  // namespace

QString swapJournalName() { return QStringLiteral(".restore-journal"); }

void writeSwapJournal(const QString& root, const SwapJournal& journal) {
  QByteArray text = kHeader + '\n';
  text += journal.state == SwapJournal::State::Done ? "state done\n" : "state swapping\n";
  text += "work " + journal.workFolder.toUtf8() + '\n';
  text += "aside " + journal.asideFolder.toUtf8() + '\n';
  for (const QString& folder : journal.madeFolders) text += "made " + folder.toUtf8() + '\n';
  // A file that existed gives "move 1", a tab, the name, a tab and the target; the reader splits
  // on those tabs.
  for (const SwapJournal::Move& move : journal.moves)
    text += QByteArray("move ") + (move.existed ? '1' : '0') + '\t' + move.name.toUtf8() + '\t' +
            move.target.toUtf8() + '\n';
  fs::writeRecordFile(journalPath(root), text);
}

std::optional<SwapJournal> readSwapJournal(const QString& root) {
  const std::optional<QByteArray> text = fs::readRecordFile(journalPath(root), kLargestJournal);
  if (!text) return std::nullopt;
  const QList<QByteArray> lines = text->split('\n');
  // Header, state, work and aside are the least; a written journal ends in a newline and so splits
  // into at least five pieces, the last empty.
  if (lines.size() < 4 || lines[0] != kHeader) damaged(root);
  SwapJournal journal;
  bool hasState = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.isEmpty()) continue;
    // Only the first space divides, so a folder such as "my files" comes back whole.
    const qsizetype space = line.indexOf(' ');
    const QByteArray word = line.left(space);
    const QString rest = QString::fromUtf8(line.mid(space + 1));
    if (space < 0) damaged(root);
    if (word == "state") {
      if (rest != u"done" && rest != u"swapping") damaged(root);
      journal.state = rest == u"done" ? SwapJournal::State::Done : SwapJournal::State::Swapping;
      hasState = true;
    } else if (word == "work") {
      journal.workFolder = checked(root, rest);
    } else if (word == "aside") {
      journal.asideFolder = checked(root, rest);
    } else if (word == "made") {
      journal.madeFolders.append(checked(root, rest));
    } else if (word == "move") {
      const QStringList parts = rest.split(u'\t');
      // A tab inside a name would make a fourth part and be refused here.
      if (parts.size() != 3 || (parts[0] != u"0" && parts[0] != u"1")) damaged(root);
      journal.moves.append({checked(root, parts[1]), checked(root, parts[2]), parts[0] == u"1"});
    } else {
      damaged(root);
    }
  }
  if (!hasState || journal.workFolder.isEmpty() || journal.asideFolder.isEmpty()) damaged(root);
  return journal;
}

SwapLock::SwapLock(const QString& root) {
  // The folder itself is locked: no lock file is left behind.
  m_fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // LOCK_NB makes a second taker fail at once instead of waiting; m_fd is then -1, as when the
  // folder cannot be opened.
  if (m_fd != -1 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

SwapLock::~SwapLock() {
  // Closing the descriptor gives up the lock, as the end of the process does too.
  if (m_fd != -1) ::close(m_fd);
}

void removeSwapJournal(const QString& root) {
  QFile journal(journalPath(root));
  // A journal already gone counts as removed.
  if (journal.exists() && !journal.remove())
    throw Failure(Failure::Kind::IoError, QStringLiteral("복구 작업기록을 지울 수 없습니다: %1 (%2)")
                                              .arg(QDir::toNativeSeparators(journal.fileName()), journal.errorString()));
}

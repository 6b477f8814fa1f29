#pragma once

#include <QString>

// The ceilings on a list a bank-network service sends, line after line (the
// deposit list, the CMS replies): no office's list comes near them, and a
// peer that sends without end is cut off there instead of filling the
// memory or the disk.

// The most lines of one list.
inline constexpr int kMostPeerListLines = 100000;
// The most bytes of one list, unless its reader takes fewer.
inline constexpr qint64 kMostPeerListBytes = 16 << 20;

// Counts the lines and bytes of one list as they come.
class PeerListTally {
 public:
  explicit PeerListTally(int mostLines = kMostPeerListLines, qint64 mostBytes = kMostPeerListBytes)
      : m_mostLines(mostLines), m_mostBytes(mostBytes) {}

  // Counts a line of bytes; false when it takes the list past a ceiling
  // (the line is then not to be taken, nor any after it).
  bool take(qsizetype bytes) {
    ++m_lines;
    m_bytes += bytes;
    return m_lines <= m_mostLines && m_bytes <= m_mostBytes;
  }

  // What the user is told when the list of peer passed a ceiling.
  QString overflowText(const QString& peer) const {
    return QStringLiteral("%1가 보낸 목록이 너무 길어(%2줄 또는 %3MB 넘음) 받기를 멈추었습니다.\r"
                          "장애가 계속 발생하면 고객지원실로 문의바랍니다.")
        .arg(peer)
        .arg(m_mostLines)
        .arg(m_mostBytes >> 20);
  }

 private:
  int m_mostLines;
  qint64 m_mostBytes;
  int m_lines = 0;
  qint64 m_bytes = 0;
};

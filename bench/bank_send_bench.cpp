// A send of an office's new members to the bank, from F6 to the file the
// bank took: the member count is the first argument (20,000 when none).
// The members are made in a fresh folder (not timed), then one send runs
// against the stand-in bank on loopback (bank_link_peer.py, under the
// tests' certificate), which takes the whole file and accepts it.
//
//   bank_send_bench [members]
//
// Prints the send's time (CPU of the thread that runs it, and wall), the
// process's peak memory and the most files it held open at once (sampled
// every millisecond). Exits 1 when the send fails or leaves a member
// unsent, 2 when the stand-in bank does not start.
#include "cms/members/approval/approval_send.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/tables/table_layouts.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/approval/new_members.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

const QString kDate = QStringLiteral("2024.03.05");

void makeMembers(const QString& folder, int count) {
  for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF"})
    dbf::Table::create(folder + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
  appendNewMembers(folder, count);
}

// A reply record: its type, blanks up to 128, the flag at 129.
QString reply(char type, char flag) { return xPadRight(QString(QChar::fromLatin1(type)), 128) + QChar::fromLatin1(flag); }
QJsonObject sendStep(const QString& text) { return {{QStringLiteral("send"), text}}; }

// The bank's side of one send: the start record, the file's records, then
// the file accepted and one last frame.
QByteArray bankScript(int records) {
  const QJsonArray steps{QJsonObject{{QStringLiteral("recv"), 1}}, sendStep(reply('S', 'Y')),
                         QJsonObject{{QStringLiteral("recv"), records}}, sendStep(reply('H', 'Y')),
                         sendStep(reply('T', 'Y')), sendStep(reply('E', ' '))};
  return QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("steps"), steps}}}).toJson(QJsonDocument::Compact);
}

int openFiles() {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
    ++count;
  return count;
}

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 20'000;
  QTemporaryDir root;
  const QString home = root.path() + QStringLiteral("/home/");
  QDir().mkpath(home + QStringLiteral("XC3"));
  QFile::copy(QStringLiteral(BANK_LINK_CERTS_DIR "/cert.der"), home + QStringLiteral("XC3/cert.der"));
  qputenv("PLACEON_HOME", QFile::encodeName(home));
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");  // the secret store's own file
  registerCmsMemberTables();
  makeMembers(home, count);

  QFile script(root.path() + QStringLiteral("/script.json"));
  script.open(QIODevice::WriteOnly);
  script.write(bankScript(count + 2));
  script.close();
  QProcess bank;
  bank.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  bank.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(BANK_LINK_PEER), QStringLiteral(BANK_LINK_CERTS_DIR "/peer.crt"),
              QStringLiteral(BANK_LINK_CERTS_DIR "/peer.key"), root.path() + QStringLiteral("/record.jsonl"),
              script.fileName()});
  if (!bank.waitForReadyRead(30'000)) {
    std::fprintf(stderr, "the stand-in bank did not start\n");
    return 2;
  }
  const QString port = QString::fromLatin1(bank.readLine().trimmed());
  QDir().mkpath(home + QStringLiteral("LOG"));
  ini::writeValues(home + QStringLiteral("LOG/SLUSER.INI"),
                   {{QStringLiteral("NH"), QStringLiteral("UserID"), QStringLiteral("OFFICE7")},
                    {QStringLiteral("NH"), QStringLiteral("CmsHost"), QStringLiteral("127.0.0.1")},
                    {QStringLiteral("NH"), QStringLiteral("CmsPort"), port}});

  std::atomic<bool> sending{true};
  std::atomic<int> mostOpen{openFiles()};
  std::thread sampler([&] {
    while (sending) {
      mostOpen = std::max(mostOpen.load(), openFiles());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  QStringList shown;
  QElapsedTimer wall;
  QList<std::pair<int, double>> steps;  // the progress bar's positions, with when they came
  ApprovalHooks hooks;
  hooks.message = [&](const QString& text) { shown.append(text); };
  hooks.progress = [&](int, int position) {
    if (steps.isEmpty() || steps.last().first != position) steps.append({position, double(wall.elapsed()) / 1000.0});
  };
  TSLCashBankSend send(hooks);
  send.date = kDate;
  wall.start();
  const double cpuBefore = threadCpuSeconds();
  int outcome = 0;
  try {
    outcome = send.Run();
  } catch (const Failure& failure) {
    std::fprintf(stderr, "the send failed: %s\n", failure.text().toLocal8Bit().constData());
    outcome = 1;
  }
  const double cpu = threadCpuSeconds() - cpuBefore;
  const double wallSeconds = double(wall.elapsed()) / 1000.0;
  sending = false;
  sampler.join();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("members %d: outcome %d, rows sent %d, refused %d\n", count, outcome, send.rowsToSend(),
              send.refusedCount());
  std::printf("send: %.1f s CPU, %.1f s wall; peak memory %.1f MB; most files open %d\n", cpu, wallSeconds,
              double(usage.ru_maxrss) / 1024.0, mostOpen.load());
  QString reached;
  for (const auto& [position, at] : steps) reached += QStringLiteral(" %1@%2").arg(position).arg(at, 0, 'f', 1);
  std::printf("progress steps (position@seconds):%s\n", reached.toLocal8Bit().constData());
  for (const QString& text : shown) std::printf("shown: %s\n", text.left(300).toLocal8Bit().constData());
  bank.kill();
  bank.waitForFinished(5000);
  return outcome == 0 && send.rowsToSend() == count ? 0 : 1;
}

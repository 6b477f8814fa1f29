// A print job through CUPS to a PDF printer (cups-pdf), as an office that
// prints its invoices to PDF files has it: a CUPS daemon of the test's own,
// on a socket in a temporary folder, with one cups-pdf queue that writes
// into that folder. Runs in a binary of its own: the CUPS library keeps
// the server it first spoke to for the whole process.
#include "platform/print/printer.h"

#include "tests/support/run_program.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCupsDaemon = QStringLiteral("/usr/sbin/cupsd");
const QString kCupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kCupsPdfDriver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// Why the sandbox cannot run the queue; empty when it can.
QString whyNoQueue() {
  for (const QString& path : {kCupsDaemon, kCupsPdfBackend, kCupsPdfDriver})
    if (!QFileInfo::exists(path)) return path + QStringLiteral(" is missing (scripts/setup installs cups and cups-pdf)");
  if (geteuid() != 0)
    return QStringLiteral("cups-pdf runs only under a CUPS daemon started as root, and reads its output "
                          "folder from /etc/cups");
  return {};
}

void writeFile(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(text.toUtf8());
}

QString readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class CupsPdfQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString why = whyNoQueue();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(m_dir.isValid());
    // The daemon's filters run as the user lp, which must reach the spool.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    for (const char* folder : {"conf", "cache", "state", "spool", "log", "out"})
      ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
    ::chmod(QFile::encodeName(path("out")).constData(), 0777);
    startDaemon();
    addQueue();
  }

  void TearDown() override {
    if (m_daemon.state() != QProcess::NotRunning) {
      m_daemon.terminate();
      if (!m_daemon.waitForFinished(10000)) m_daemon.kill();
      m_daemon.waitForFinished(5000);
    }
    if (!m_backendSettings.isEmpty()) QFile::remove(m_backendSettings);
    qunsetenv("CUPS_SERVER");
  }

  QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  QString queue() const { return m_queue; }

  // The PDF the queue wrote for the one job sent, waiting for it.
  QString printedFile() {
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
      const QStringList pdfs = QDir(path("out")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
      // The page log is written once the job is done, and the file with it.
      if (!pdfs.isEmpty() && !readFile(path("log/page_log")).isEmpty())
        return QDir(path("out")).filePath(pdfs.first());
      QThread::msleep(200);
    }
    ADD_FAILURE() << "the queue wrote no file; its log:\n" << readFile(path("log/error_log")).right(4000).toStdString();
    return {};
  }
  QString pageLog() const { return readFile(path("log/page_log")); }

 private:
  void startDaemon() {
    writeFile(path("conf/cupsd.conf"),
              QStringLiteral("Listen %1\nBrowsing Off\nWebInterface No\nLogLevel debug\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(path("cups.sock")));
    writeFile(path("conf/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nCacheDir %2\nStateDir %3\nRequestRoot %4\nTempDir %4\n"
                             "AccessLog %5/access_log\nErrorLog %5/error_log\nPageLog %5/page_log\n"
                             "SystemGroup root\nFileDevice No\n")
                  .arg(path("conf"), path("cache"), path("state"), path("spool"), path("log")));
    m_daemon.setProcessChannelMode(QProcess::ForwardedChannels);
    m_daemon.start(kCupsDaemon, {QStringLiteral("-f"), QStringLiteral("-c"), path("conf/cupsd.conf"),
                                 QStringLiteral("-s"), path("conf/cups-files.conf")});
    ASSERT_TRUE(m_daemon.waitForStarted(10000));
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(path("cups.sock")) && !deadline.hasExpired()) QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(path("cups.sock"))) << readFile(path("log/error_log")).toStdString();
    qputenv("CUPS_SERVER", path("cups.sock").toUtf8());
  }

  void addQueue() {
    m_queue = QStringLiteral("PlaceonPdf%1").arg(getpid());
    // cups-pdf reads the settings of queue Q from /etc/cups/cups-pdf-Q.conf.
    m_backendSettings = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_queue);
    writeFile(m_backendSettings, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nGrp root\nUserUMask 0000\n")
                                     .arg(path("out"), path("spool/cups-pdf"), path("log")));
    const auto [code, output] =
        runProgram(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("cups-pdf:/") + m_queue, QStringLiteral("-P"), kCupsPdfDriver});
    ASSERT_EQ(code, 0) << output.toStdString();
  }

  QTemporaryDir m_dir;
  QProcess m_daemon;
  QString m_queue;
  QString m_backendSettings;
};

// An invoice printed to a PDF printer can be searched and copied: its
// fonts are real fonts with their text, Korean included, and CUPS keeps
// the job's title as the program gave it.
TEST_F(CupsPdfQueueTest, PrintedFileKeepsItsTextAndTheJobItsTitle) {
  const int index = static_cast<int>(printerNames().indexOf(queue()));
  ASSERT_GE(index, 0) << printerNames().join(u',').toStdString();
  Printer printer;
  ASSERT_EQ(printer.select(index), index);
  printer.setTitle(QStringLiteral("고지서 출력"));
  ASSERT_TRUE(printer.beginJob());
  printer.setFont(PrintFont{QStringLiteral("굴림체"), 10});
  const int line = printer.dpiY() / 6;
  printer.drawText(300, 300, QStringLiteral("지로 고지서 2025년 3월분"));
  printer.drawText(300, 300 + line, QStringLiteral("납부금액 55,000원 Hong Gildong"));
  printer.endJob();

  const QString pdf = printedFile();
  ASSERT_FALSE(pdf.isEmpty());
  const QString fonts = programOutput(QStringLiteral("pdffonts"), {pdf});
  EXPECT_TRUE(fonts.contains(QStringLiteral("NanumGothicCoding             TrueType"))) << fonts.toStdString();
  const QString text = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // The PDF printer's ghostscript may still draw a few digits as Type 3
  // glyphs when a font comes to it in two subsets of one name, so the
  // amounts are not checked here.
  for (const char* word : {"지로", "고지서", "3월분", "납부금액", "Hong Gildong"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
  // The page log names each job by its title.
  EXPECT_TRUE(pageLog().contains(QStringLiteral(" 고지서 출력 "))) << pageLog().toStdString();
}

}  // namespace

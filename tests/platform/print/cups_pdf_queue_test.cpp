// A print job through CUPS to a PDF printer (cups-pdf), as an office that
// prints its invoices to PDF files has it: a CUPS daemon of the test's own,
// on a socket in a temporary folder, with one cups-pdf queue that writes
// into that folder. Runs in a binary of its own: the CUPS library keeps
// the server it first spoke to for the whole process.
#include "tests/support/program_start.h"
#include "platform/print/postscript_job.h"
#include "platform/print/printer.h"

#include "tests/support/run_program.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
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

// The daemon and its queue, one for all the tests of the binary.
class PdfQueue {
 public:
  void start() {
    ASSERT_TRUE(m_dir.isValid());
    // The daemon's filters run as the user lp, which must reach the spool.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    for (const char* folder : {"conf", "cache", "state", "spool", "log", "out"})
      ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
    ::chmod(QFile::encodeName(path("out")).constData(), 0777);
    startDaemon();
    addQueue();
  }

  ~PdfQueue() {
    if (m_daemon.state() != QProcess::NotRunning) {
      m_daemon.terminate();
      if (!m_daemon.waitForFinished(10000)) m_daemon.kill();
      m_daemon.waitForFinished(5000);
    }
    if (!m_backendSettings.isEmpty()) QFile::remove(m_backendSettings);
    qunsetenv("CUPS_SERVER");
  }

  QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  // The queue, once it takes jobs.
  QString queue() const { return m_queue; }

  // Forgets the files and the page log of earlier jobs.
  void clear() {
    for (const QString& name : QDir(path("out")).entryList(QDir::Files)) QFile::remove(QDir(path("out")).filePath(name));
    QFile(path("log/page_log")).resize(0);
  }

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
    ASSERT_TRUE(m_daemon.waitForStarted(kProgramStartMs));
    ASSERT_TRUE(waitForStart([this] { return QFileInfo::exists(path("cups.sock")); }, "the print daemon's socket"))
        << readFile(path("log/error_log")).toStdString();
    qputenv("CUPS_SERVER", path("cups.sock").toUtf8());
  }

  void addQueue() {
    const QString queue = QStringLiteral("PlaceonPdf%1").arg(getpid());
    // cups-pdf reads the settings of queue Q from /etc/cups/cups-pdf-Q.conf.
    m_backendSettings = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue);
    writeFile(m_backendSettings, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nGrp root\nUserUMask 0000\n")
                                     .arg(path("out"), path("spool/cups-pdf"), path("log")));
    const auto [code, output] =
        runProgram(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                               QStringLiteral("cups-pdf:/") + queue, QStringLiteral("-P"), kCupsPdfDriver});
    ASSERT_EQ(code, 0) << output.toStdString();
    m_queue = queue;
  }

  QTemporaryDir m_dir;
  QProcess m_daemon;
  QString m_queue;
  QString m_backendSettings;
};

// A print job through the queue, on a clean output folder. The daemon is
// the binary's one: the CUPS library keeps the server it first spoke to.
class CupsPdfQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!whyNoQueue().isEmpty()) return;
    s_queue = new PdfQueue;
    s_queue->start();
  }
  static void TearDownTestSuite() {
    delete s_queue;
    s_queue = nullptr;
  }
  void SetUp() override {
    const QString why = whyNoQueue();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_FALSE(s_queue->queue().isEmpty()) << "the daemon or its queue did not start";
    s_queue->clear();
  }

  QString queue() const { return s_queue->queue(); }
  QString printedFile() { return s_queue->printedFile(); }
  QString pageLog() const { return s_queue->pageLog(); }

 private:
  static inline PdfQueue* s_queue = nullptr;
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
  EXPECT_TRUE(fonts.contains(QStringLiteral("NanumGothicCoding"))) << fonts.toStdString();
  EXPECT_FALSE(fonts.contains(QStringLiteral("Type 3"))) << fonts.toStdString();
  const QString text = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  for (const char* words : {"지로 고지서 2025년 3월분", "납부금액 55,000원 Hong Gildong"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << "\n" << text.toStdString();
  // The page log names each job by its title, and so does the file.
  EXPECT_TRUE(pageLog().contains(QStringLiteral(" 고지서 출력 "))) << pageLog().toStdString();
  EXPECT_TRUE(programOutput(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Title:           고지서 출력\n")));
}

// A page painted on Qt's printer itself (as the tax invoice and the
// pictures are), turned to landscape, in two copies: both copies come out
// turned, with their text.
TEST_F(CupsPdfQueueTest, ALandscapeJobOfTwoCopiesComesOutAsAsked) {
  QPrinter printer(QPrinterInfo::printerInfo(queue()), QPrinter::HighResolution);
  ASSERT_EQ(printer.printerName(), queue());
  printer.setDocName(QStringLiteral("세금계산서"));
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setCopyCount(2);
  ASSERT_TRUE(paintPrintJob(printer, [](QPainter& painter) {
    painter.setFont(QFont(QStringLiteral("NanumGothicCoding"), 12));
    painter.drawText(200, 400, QStringLiteral("공급가액"));
    painter.drawText(1200, 400, QStringLiteral("1,234,500원"));
  }));
  EXPECT_TRUE(printer.outputFileName().isEmpty()) << "the printer is left aimed at the file of the job";

  const QString pdf = printedFile();
  ASSERT_FALSE(pdf.isEmpty());
  const QString info = programOutput(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +2\n")))) << info.toStdString();
  // A4 turned: either a wide page or a tall one shown turned.
  EXPECT_TRUE(info.contains(QStringLiteral("842 x 595")) || info.contains(QRegularExpression(QStringLiteral("Page rot: +90"))))
      << info.toStdString();
  const QString text = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("공급가액 +1,234,500원"))), 2) << text.toStdString();
}

// Without pdftocairo on this PC the job still goes out, as the PDF CUPS
// converts itself.
TEST_F(CupsPdfQueueTest, WithoutTheConverterTheJobGoesOutAsPdf) {
  QPrinter printer(QPrinterInfo::printerInfo(queue()), QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("영수증"));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray("/nonexistent"));
  const bool sent =
      paintPrintJob(printer, [](QPainter& painter) { painter.drawText(200, 400, QStringLiteral("영수증")); });
  qputenv("PATH", path);
  ASSERT_TRUE(sent);
  const QString pdf = printedFile();
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("영수증")));
}

// A preview paints on the queue's printer too (as the tax invoice's does):
// it sends nothing, and the print from it afterwards goes out once.
TEST_F(CupsPdfQueueTest, APreviewSendsNothingAndThePrintAfterItGoesOut) {
  QPrinter printer(QPrinterInfo::printerInfo(queue()), QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("상담카드"));
  QPrintPreviewWidget preview(&printer);
  int painted = 0;
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) {
    ++painted;
    paintPrintJob(*target, [](QPainter& painter) { painter.drawText(200, 400, QStringLiteral("상담카드")); });
  });
  preview.updatePreview();
  ASSERT_EQ(painted, 1);
  EXPECT_EQ(preview.pageCount(), 1);
  EXPECT_TRUE(printer.outputFileName().isEmpty());
  QThread::msleep(1000);
  EXPECT_TRUE(pageLog().isEmpty()) << pageLog().toStdString();

  preview.print();
  const QString pdf = printedFile();
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(programOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("상담카드")));
  EXPECT_EQ(pageLog().count(u'\n'), 1) << pageLog().toStdString();
}

}  // namespace

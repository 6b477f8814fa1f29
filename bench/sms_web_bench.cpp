// A Munjane group of 69,999 numbers (the most a list holds) posted in its
// batches of 500 to a loopback web host (tests/support/peers/
// form_post_peer.py): 140 form posts, each a new client, with every value
// CP949 form-encoded; and the encoding of those batches alone.
#include "messaging/sms/munjane/munjane_requests.h"
#include "messaging/sms/web/sms_web_post.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNumbers = 69999;
constexpr int kBatch = 500;

// Cuts the numbers into runs of kBatch. The inner bound stops at kNumbers, so the last batch,
// starting at 69,500, holds 499 entries instead of 500.
QList<QStringList> batches() {
  QList<QStringList> all;
  for (int n = 0; n < kNumbers; n += kBatch) {
    QStringList batch;
    // Every index gives a different number: 12345 becomes 010-1001-2345, and the last, 69998,
    // becomes 010-1006-9998.
    for (int i = n; i < std::min(n + kBatch, kNumbers); ++i)
      batch << QStringLiteral("010-%1-%2").arg(1000 + i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0'));
    all << batch;
  }
  return all;
}

SmsWebMessage message() {
  SmsWebMessage posted;
  posted.text = QStringLiteral("안녕하세요. 다음 주 월요일 오전 10시에 면접이 있습니다.");
  posted.sender = QStringLiteral("02-555-0101");
  return posted;
}

void BM_EncodeGroupBatches(benchmark::State& state) {
  const QList<QStringList> all = batches();
  const SmsWebMessage posted = message();
  for (auto _ : state) {
    qsizetype bytes = 0;
    for (const QStringList& batch : all) {
      // A new form is filled for each batch. The ampersand in the password must be escaped, since
      // a bare one would separate two fields in the body.
      SmsWebForm form = smsAccountForm({QStringLiteral("office5"), QStringLiteral("pw&5")});
      form.add("sRecv", batch.join(u'|')).add("sSend", posted.sender).add("cid", QStringLiteral("cid-7"));
      form.add("sKind", QStringLiteral("SMS")).add("sContent", posted.text);
      // Summing the sizes gives the encoded bodies a use, so the compiler cannot drop the work.
      bytes += net::formBody(form.fields()).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_EncodeGroupBatches)->Unit(benchmark::kMillisecond);

void BM_PostGroupToLoopbackHost(benchmark::State& state) {
  QTemporaryDir folder;
  QFile script(folder.filePath(QStringLiteral("replies.json")));
  script.open(QIODevice::WriteOnly);
  script.write(R"({"/csmember/SendGroupMsg_Proc.asp": "1|500|0"})");
  // Closing the file flushes the replies to disk before the peer is started with its name.
  script.close();
  QProcess peer;
  peer.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(FORM_POST_PEER), folder.filePath(QStringLiteral("log")), script.fileName()});
  // The first line the peer prints is its port, which completes the site's address, so nothing can
  // be posted before it arrives.
  peer.waitForReadyRead(10000);
  const QString site = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(peer.readLine().trimmed());
  const QList<QStringList> all = batches();
  const SmsWebMessage posted = message();
  for (auto _ : state) {
    int accepted = 0;
    for (const QStringList& batch : all)
      accepted += readMunjaneResult(munjaneSendBatch(site, {QStringLiteral("office5"), QStringLiteral("pw&5")},
                                                     QStringLiteral("cid-7"), posted, batch)
                                        .text)
                      .accepted;
    // The peer gives the same reply, 500 accepted, to every batch, even the last one of 499. The
    // expected sum is therefore 500 times 140, or 70,000, and not the 69,999 numbers sent.
    if (accepted != 500 * int(all.size())) state.SkipWithError("a batch was not taken");
    QFile::remove(folder.filePath(QStringLiteral("log")));
  }
  // The peer is ended here and waited for, so it is gone before the temporary folder with its log
  // is removed.
  peer.kill();
  peer.waitForFinished();
}
BENCHMARK(BM_PostGroupToLoopbackHost)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

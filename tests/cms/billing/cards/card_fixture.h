#pragma once

#include "tests/cms/billing/billing_fixture.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"

#include <QFile>

// The billing's data folder with the bank-network peer scripted as the
// card-payment service: one dialogue per connection, each reading the one
// request and answering one 400-byte reply.
class CardServiceTest : public BillingFolderTestOn<BankLinkTest> {
 protected:
  struct Reply {
    QString date = QStringLiteral("20240507");
    QString sequence = QStringLiteral("000001");
    QString holder = QStringLiteral("홍길동");
    QString cardNo = QStringLiteral("1234567890123456");
    QString amount = QStringLiteral("12000");
    QString approvalNo = QStringLiteral("AP12345678");
    QChar result = u'Y';
    QString code = QStringLiteral("0000");
    QString message = QStringLiteral("정상승인");
    QString member = QStringLiteral("M000000001");  // the member number the charge carried
  };

  // The reply's 400 bytes (as CP949 counts them).
  static QString replyText(const Reply& r) {
    return xSpaces(45) + xPadRight(r.date, 8) + xPadRight(r.sequence, 6) + u'N' + xPadRight(r.member, 20) +
           xPadRight(r.holder, 20) + xPadRight(r.cardNo, 16) + QStringLiteral("202709") + xPadRight(u"8001011", 13) + xSpaces(35) +
           xPadRight(r.amount, 10) + xPadRight(u"01012345678", 12) + xPadRight(u"pay@example.kr", 50) +
           xPadRight(u"Y", 10) + xPadRight(u"300", 5) + xPadRight(r.approvalNo, 20) + QStringLiteral("202405") + xSpaces(52) +
           QStringLiteral("20240607") + r.result + xPadRight(r.code, 4) + xPadRight(r.message, 30) + xSpaces(20) + QStringLiteral("\r\n");
  }

  // One connection answering reply to its request.
  static QJsonArray answering(const QString& reply) { return {virtual_service::recv(), virtual_service::send(reply)}; }
  static QJsonArray approving(const Reply& r) { return answering(replyText(r)); }
  static QJsonArray approving() { return approving(Reply()); }
  static QJsonArray refusing(const QString& code, const QString& message) {
    Reply r;
    r.result = u'N';
    r.code = code;
    r.message = message;
    return answering(replyText(r));
  }
  // One connection that reads the request and gives no reply.
  static QJsonArray silent() { return {virtual_service::recv(), virtual_service::empty(1)}; }

  void startCardService(const QList<QJsonArray>& dialogues) { startPeer(virtual_service::script(dialogues)); }

  // The user logs in with a password and has not the administrator right
  // (sup: Y gives it back).
  void administrator(const char* sup) {
    ini::writeValue(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("PASS"), QStringLiteral("PassNoUse"),
                    QStringLiteral("N"));
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"),
              QStringLiteral("[PASS]\r\nSUP=") + QLatin1String(sup) + QStringLiteral("\r\n"));
  }

  // The request the service read on connection conn (after the key frame).
  QByteArray request(int conn) {
    const QList<Frame> received = frames(conn);
    return received.size() > 1 ? received[1].payload : QByteArray();
  }

  // The bytes of a golden hexdump (xxd -g1 -c20).
  static QByteArray golden(const char* name) {
    QFile file(QStringLiteral(CARD_GOLDEN_DIR "/%1.hex").arg(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (line.size() > 10) bytes += QByteArray::fromHex(line.mid(10, 60));
    return bytes;
  }
};

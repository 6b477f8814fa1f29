#pragma once

// A program folder with the two postcode books written by python3-dbf in
// CP949, as an installer's files would be: POSTCODE.DBF (parcel-number
// postcodes) and, when asked for, the road-name ZIPCODE.DBF. Without the
// road-name book POSTCODE.DBF stands in the data folder; with it both
// stand in the program folder's ZIPCODE folder, where xOpenPOSTCODE then
// looks. No index comes with them: the openers build it.

#include "tests/support/catalogue_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/table_peer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace postcode_fixture {

// A parcel-number row: ZIPCODE, SIDO, GUGUN, DONG, BUNJI, DDD, ETC; a
// deleted row when deleted is set.
struct ParcelRow {
  const char* zip;
  const char* sido;
  const char* gugun;
  const char* dong;
  const char* bunji;
  const char* ddd;
  const char* etc;
  bool deleted = false;
};

// The parcel-number book, by record number:
inline const QList<ParcelRow> kParcelRows = {
    {"135-080", "서울", "강남구", "역삼동", "", "02", "서울 강남구 역삼동"},                             // 1
    {"135-081", "서울", "강남구", "역삼1동", "", "02", "서울 강남구 역삼1동"},                           // 2
    {"463-400", "경기", "성남시 분당구", "정자동", "1-5", "031", "경기 성남시 분당구 정자동 1-5"},       // 3
    // A 45-byte address: byte 40 is the first byte of "가".
    {"463-401", "경기", "성남시 분당구", "느티마을한신아파트상가동1", "", "031",
     "경기 성남시 분당구 느티마을한신아파트상가동1"},                                                    // 4
    {"110-100", "서울", "종로구", "\"행복\"빌딩", "", "02", "서울 종로구 \"행복\"빌딩"},                 // 5
    {"339-012", "세종", "", "조치원읍", "", "044", "세종시 조치원읍"},                                   // 6
    {"100-011", "서울", "중구", "충무로1가", "", "02", "서울 중구 충무로1가", true},                     // 7, deleted
    {"712-210", "경북", "경산시", "중방동", "", "054", "경북 경산시 중방동"},                           // 8
};
// Rows 9 to 1108: 1,100 codes from 136-000 on, more than one search lists.
constexpr int kFillerRows = 1100;
inline QString fillerZip(int i) { return QStringLiteral("%1-%2").arg(136 + i / 1000).arg(i % 1000, 3, 10, QLatin1Char('0')); }

// A road-name row: ZIPCODE, SIDO, GUGUN, DONG, DNAME, DR, BNAME, DDD, ETC.
struct RoadRow {
  const char* zip;
  const char* sido;
  const char* gugun;
  const char* dong;
  const char* dname;
  const char* dr;
  const char* bname;
  const char* ddd;
  const char* etc;
};

inline const QList<RoadRow> kRoadRows = {
    {"135-080", "서울특별시", "강남구", "", "테헤란로", "", "역삼동", "02", "서울특별시 강남구 테헤란로"},
    {"463-400", "경기도", "성남시 분당구", "", "불정로", "KT본사", "정자동", "031", "경기도 성남시 분당구 불정로"},
};

}  // namespace postcode_fixture

class PostcodeTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(dataFolder()));
  }

  QString zipcodeFolder() const { return home() + QStringLiteral("ZIPCODE"); }
  // Where POSTCODE.DBF stands: the data folder, or the ZIPCODE folder once
  // the road-name book is installed.
  QString parcelBookPath() const {
    return (m_roadBook ? zipcodeFolder() : dataFolder()) + QStringLiteral("/POSTCODE.DBF");
  }
  QString roadBookPath() const { return zipcodeFolder() + QStringLiteral("/ZIPCODE.DBF"); }

  // Writes the books: POSTCODE.DBF always, with the filler rows when asked
  // for; ZIPCODE.DBF when withRoadBook.
  void writeBooks(bool withRoadBook, bool withFiller = true) {
    using namespace postcode_fixture;
    m_roadBook = withRoadBook;
    QJsonArray rows;
    for (const ParcelRow& row : kParcelRows)
      rows.append(peerRow(row.deleted, {row.zip, row.sido, row.gugun, row.dong, row.bunji, row.ddd, row.etc}));
    for (int i = 0; withFiller && i < kFillerRows; ++i) {
      const QString dong = QStringLiteral("후평%1동").arg(i);
      rows.append(QJsonObject{{"deleted", false},
                              {"values", QJsonArray{fillerZip(i), QStringLiteral("강원"), QStringLiteral("춘천시"), dong,
                                                    QString(), QStringLiteral("033"),
                                                    QStringLiteral("강원 춘천시 ") + dong}}});
    }
    writeWithPeer(parcelBookPath(), fields({"ZIPCODE C7", "SIDO C4", "GUGUN C17", "DONG C52", "BUNJI C17", "DDD C3", "ETC C70"}),
                  rows);
    if (!withRoadBook) return;
    QJsonArray roadRows;
    for (const RoadRow& row : kRoadRows)
      roadRows.append(
          peerRow(false, {row.zip, row.sido, row.gugun, row.dong, row.dname, row.dr, row.bname, row.ddd, row.etc}));
    writeWithPeer(roadBookPath(),
                  fields({"ZIPCODE C7", "SIDO C20", "GUGUN C20", "DONG C20", "DNAME C40", "DR C40", "BNAME C20",
                          "DDD C3", "ETC C100"}),
                  roadRows);
  }

  // The rows of a table as python3-dbf reads them: per row the deleted flag
  // and the C fields by name, as stored.
  struct PeerRow {
    bool deleted = false;
    QHash<QString, QString> values;
    QString operator[](const char* field) const { return values.value(QString::fromLatin1(field)); }
  };
  static QList<PeerRow> peerRows(const QString& path) {
    const QJsonObject dump = tableAsPeerDumps(QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), path).object();
    QStringList names;
    for (const QJsonValue& field : dump[QStringLiteral("fields")].toArray()) names << field.toArray()[0].toString();
    QList<PeerRow> rows;
    for (const QJsonValue& row : dump[QStringLiteral("rows")].toArray()) {
      PeerRow peerRow;
      peerRow.deleted = row[QStringLiteral("deleted")].toBool();
      const QJsonArray values = row[QStringLiteral("values")].toArray();
      for (int i = 0; i < names.size() && i < values.size(); ++i) peerRow.values.insert(names[i], values[i].toString());
      rows << peerRow;
    }
    return rows;
  }

 private:
  static QJsonArray fields(std::initializer_list<const char*> specs) {
    QJsonArray list;
    for (const char* spec : specs) {
      const QStringList parts = QString::fromLatin1(spec).split(u' ');
      list.append(QJsonArray{parts[0], QStringLiteral("C"), parts[1].mid(1).toInt(), 0});
    }
    return list;
  }

  static QJsonObject peerRow(bool deleted, std::initializer_list<const char*> values) {
    QJsonArray texts;
    for (const char* value : values) texts.append(QString::fromUtf8(value));
    return {{"deleted", deleted}, {"values", texts}};
  }

  static void writeWithPeer(const QString& path, const QJsonArray& fields, const QJsonArray& rows) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(DBF_PEERS_DIR "/dbf_peer.py"), QStringLiteral("write"), path});
    peer.write(QJsonDocument(QJsonObject{{"fields", fields}, {"rows", rows}}).toJson(QJsonDocument::Compact));
    peer.closeWriteChannel();
    ASSERT_TRUE(finishedProgram(peer));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  }

  bool m_roadBook = false;
};

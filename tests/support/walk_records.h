#pragma once

#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"

#include <QDate>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <utility>

// A few records in a new data folder for the walks through the screens:
// three job seekers with a CMS member and a consultation each, three job
// offers, two companies and two front-desk consultations, so that every
// grid has rows and every record screen a record to stand on.
// REQUIRES: dataFolder holds the tables of a new data folder.
inline void addWalkRecords(const QString& dataFolder) {
  using Values = QList<std::pair<const char*, QString>>;
  const auto add = [&dataFolder](const char* file, const Values& values) {
    dbf::Table table;
    table.setTableName(fs::resolveCase(dataFolder + u'/' + QString::fromLatin1(file)));
    table.open();
    table.append();
    for (const auto& [field, value] : values) table.setText(QString::fromLatin1(field), value);
    table.commit();
  };
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
  const QStringList names{QStringLiteral("김민수"), QStringLiteral("이영희"), QStringLiteral("박지성")};
  for (int i = 0; i < 3; ++i) {
    const QString code = QString::number(i + 1).rightJustified(10);
    const QString phone = QStringLiteral("010-1234-000%1").arg(i + 1);
    add("ILM.DBF", {{"ILM01", code}, {"ILM02", today}, {"ILM03", names[i]}, {"ILM04", QStringLiteral("1980.05.0%1").arg(i + 1)},
                    {"ILM14", phone}, {"ILM10", QStringLiteral("서울시 중구 세종대로 %1").arg(i + 1)}});
    add("ILY.DBF", {{"ILY01", code}, {"ILY02", today}, {"ILY03", QStringLiteral("한빛상사%1").arg(i + 1)},
                    {"ILY07", phone}});
    add("ILH.DBF", {{"ILH01", code}, {"ILH02", u'M' + code}, {"ILH03", today}, {"ILH04", QStringLiteral("10:00")},
                    {"ILH21", QStringLiteral("첫 상담")}});
    add("SLCMS.DBF", {{"SLCMS01", code}, {"SLCMS02", QString::number(i + 1).rightJustified(11, u'0')},
                      {"SLCMS03", names[i]}});
  }
  for (int i = 0; i < 2; ++i) {
    add("SLC.DBF", {{"SLM05", QString::number(i + 1).rightJustified(10)}, {"SLM01", QStringLiteral("대한물산%1").arg(i + 1)},
                    {"SLM13", QStringLiteral("02-555-000%1").arg(i + 1)}});
    add("SLFRONT.DBF", {{"SLFRONT01", today}, {"SLFRONT02", QStringLiteral("0%1:00").arg(i + 9)},
                        {"SLFRONT03", QString::number(i + 1).rightJustified(10)}, {"SLFRONT04", names[i]}});
  }
}

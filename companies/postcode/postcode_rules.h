#pragma once

#include <QString>

// The two derived fields of a POSTCODE.DBF row, as the postcode-table
// screen keeps them.

// The whole address (ETC) from province, city, town and parcel number,
// each trimmed: the province ("세종" written "세종시"), then a blank and the
// city, a blank and the town, a blank and the parcel number, the text
// trimmed after each step, so empty parts leave no double blanks.
QString buildPostcodeEtc(const QString& sido, const QString& gugun, const QString& dong, const QString& bunji);

// The telephone area code (DDD) of a province (trimmed) and a city: "02"
// for 서울, "032" 인천, "033" 강원, "041" 충남, "042" 대전, "043" 충북, "044"
// 세종, "051" 부산, "052" 울산, "053" 대구, "055" 경남, "061" 전남, "062"
// 광주, "063" 전북, "064" 제주; 경북 "053" in 경산시, else "054"; 경기 "02"
// in 광명시 and 과천시, "032" in 부천시, else "031"; "000" for any other
// province. The city counts only when it is exactly one of those names.
QString postcodeAreaCode(const QString& sido, const QString& city);

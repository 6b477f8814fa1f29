#pragma once

#include <QString>

// Korean addresses: conversion of a lot-number address ("서울 강남구 역삼동
// 123-4 101호") into its road-name form and postcode through the
// per-province address tables, and the cut of an address into its region and
// its detail by the administrative unit words.

// Looks the lot-number address up in the address table of its province
// (folder/ZIPCODE/ZIPxx.DBF, tag ETC, opened and closed within the call):
// first by its lot number, then by the building name of an apartment.
// Returns true when found, and then writes the road address ("서울 강남구
// 테헤란로 123-4"), the detail (what followed the lot number, then the
// neighbourhood and the building name in parentheses) and the postcode
// ("123-456"). Returns false, writing nothing, when the address begins with
// no known province or is not found (an address without a lot number can
// only be found by its building name).
// A missing or damaged province table throws Failure naming it (the
// outputs are left as they were).
bool xConvertAddress(const QString& folder, const QString& address, QString& roadAddress, QString& detail,
                     QString& postcode);

// The region (part 1) or the detail (any other part) of address, cut after
// the administrative unit words ("서울시 강남구 역삼동 123-4 5층" gives
// "서울시 강남구 역삼동" and "123-4 5층"). An address without unit words is
// cut at 40 CP949 bytes, never inside a two-byte character.
QString xSplitAddress(const QString& address, int part);

// Seeds of the sheet XML fuzz target (first byte: the piece size): shared
// texts and sheets in the forms the usual writers give them, and faults the
// reader must refuse.
#include "tests/fuzz/replay_seeds.h"

// Builds the inputs of the sheet XML target, which reads each one twice from its start, as shared
// strings and as a sheet, so a seed shaped for one reader also tries the other. The leading byte b
// sets pieces of 1 + b % 64 bytes: \x07 gives 8, \x01 gives 2.
QList<QByteArray> replaySeeds() {
  // A plain literal becomes a byte array only up to its first NUL, so a leading \x00 would leave
  // an empty seed, which the target skips; \x40 gives the one-byte piece instead. Row 1001 is one
  // past the target's limit of 1000, and text index 9 lies past its three shared texts.
  return {
      "\x07<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
      "<si><t>코드</t></si><si><r><rPr><b/></rPr><t xml:space=\"preserve\"> 성명 </t></r><rPh sb=\"0\" eb=\"1\">"
      "<t>セイメイ</t></rPh></si><si><t/></si></sst>",
      "\x01<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1:C2\"/>"
      "<sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" s=\"1\"><v>31.5</v></c></row><row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c>"
      "<c r=\"C2\" t=\"str\"><f>A1&amp;B1</f><v>코드 성명</v></c></row></sheetData></worksheet>",
      "\x40<x:worksheet xmlns:x=\"m\"><x:sheetData><x:row><x:c t=\"inlineStr\"><x:is><x:t>&lt;&#54620;&#xAD6D;&gt;"
      "</x:t></x:is></x:c><x:c/><x:c><x:v><![CDATA[<1>]]></x:v></x:c></x:row><!-- c --><?pi x?></x:sheetData>"
      "</x:worksheet>",
      "\x03<worksheet><sheetData><row r=\"1000\"><c r=\"ZZZZ1000\"><v>1</v></c></row><row r=\"1001\"/></sheetData>"
      "</worksheet>",
      "\x05<worksheet><sheetData><row><c r=\"A2\"><v>1</v></c></row></sheetData></worksheet>",
      "\x05<worksheet><sheetData><row><c t=\"s\"><v>9</v></c></row></sheetData></worksheet>",
      "\x02<!DOCTYPE l [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><sst><si><t>&b;</t></si></sst>",
      "\x09<sst><si><t>&#0;&#x110000;&amp</t></si></sst>",
      "\x04<sst><si><t>unclosed</si></sst>",
  };
}

#pragma once

#include "tests/companies/company_fixture.h"

// Five companies, the fifth deleted: names, telephones typed with dashes
// and blanks, addresses and other items in mixed letter case; 1 and 2 carry
// the register's selection mark "1234".
class CompanySearchFolderTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    addCompany(1, {{"SLM01", QStringLiteral("한빛상사")}, {"SLC08", QStringLiteral("김대표")},
                   {"SLM27", QStringLiteral("02  -555-1234")}, {"SLM13", QStringLiteral("010-1111-2222")},
                   {"SLM22", QStringLiteral("서울 강남구")}, {"SLM23", QStringLiteral("Tower B-1")},
                   {"SLC41", QStringLiteral("Gold")}, {"SLM99", QStringLiteral("1234")}});
    addCompany(2, {{"SLM01", QStringLiteral("ACME Korea")}, {"SLM12", QStringLiteral("010 -9999-8888")},
                   {"SLM22", QStringLiteral("부산 해운대")}, {"SLM23", QStringLiteral("Ocean 5F")},
                   {"SLM99", QStringLiteral("1234")}});
    addCompany(7, {{"SLM01", QStringLiteral("O\"Neil Trading")}, {"SLM22", QStringLiteral("대구")}});
    addCompany(4, {{"SLM01", QStringLiteral("한빛정밀")}, {"SLM32", QStringLiteral("seoul tower")},
                   {"SLC42", QStringLiteral("premium")}});
    addCompany(5, {{"SLM01", QStringLiteral("한빛폐업")}}, true);
  }
};

#pragma once

#include "CumulativeFixture.h"

// March 2026 of a company withholding the cumulative way, posted through the real core, for the
// returns of today's law:
//   E1 张三 (ID card 11010519491231002X) earns 30,000 a month and pays 4,500 of pension; he
//      declared 1,000 of 子女教育 and 2,000 of 赡养老人 from January; in March he also gets a
//      bonus of 36,000, taxed on its own.
//   E2 John, a non-resident (外方, passport), earns 20,000 in March only.
//   E3 王五, who left before January, was paid 5,000 for a piece of work (劳务报酬) in March.
// Worked by hand:
//   E1 March: income 90,000, deduction 15,000, funds 13,500, 子女教育 3,000, 赡养老人 6,000:
//      taxable 52,500 at 10% − 2,520 = 2,730; withheld in January and February 525 + 525;
//      March 1,680. The bonus: 36,000 ÷ 12 = 3,000, 3%: 1,080.
//   E2 March: 20,000 − 5,000 = 15,000 on the monthly table: 20% − 1,410 = 1,590.
//   E3: 5,000 less 20% = 4,000 at 20% on the pre-withholding table: 800.
class TodaysLawMonth
{
public:
    TodaysLawMonth();
    CumulativeFixture f{QDate(2026, 4, 10)};
};

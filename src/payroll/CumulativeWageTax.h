#pragma once

#include "base/Money.h"
#include "tax/CumulativeWithholding.h"
#include "tax/TaxMethod.h"

#include <QString>

#include <optional>

class TaxRates;
struct WageFigures;
struct WageInputs;

// What a row's withholding needs beyond its own amounts: the sheet's method and month, and for
// the cumulative method the employee's earlier months, his profile and how his bonus is taxed.
struct WageTaxContext
{
    TaxMethod method = TaxMethod::Monthly;
    int year = 0;
    int month = 0;
    YearToDate yearToDate;
    TaxProfile profile;
    bool bonusMerged = false;         // chosen for this row
    bool separateBonusAllowed = true; // the sheet's month is within the end date of that way

    // The bonus is taxed on its own: not merged, and that way still open.
    bool bonusSeparate() const { return !bonusMerged && separateBonusAllowed; }
};

// The whole outcome of a row under the cumulative method.
struct CumulativeWageOutcome
{
    WithholdingFigures withholding;
    TaxResult bonusTax;   // the bonus taxed on its own (zero when merged or none)
    Money monthDeduction; // 本期减除费用: what this month adds to 累计减除费用
};

// The eight figures of a row withheld the cumulative way (context.method Cumulative), and the
// rest of the outcome. A resident: 减除费用 this month's share of the monthly deduction,
// 应纳税所得额, 适用税率 and 速算扣除数 the cumulative ones, 纳税额 本期应预扣税额 plus the bonus
// tax. A non-resident: the monthly table on the taxable pay (with a merged bonus) less the
// monthly deduction. 应税工资 stays the delivered S1 − S3 − S5. Nothing when a table failed
// to load.
std::optional<CumulativeWageOutcome> ComputeCumulativeWage(const WageInputs &in,
                                                           const WageTaxContext &context,
                                                           const TaxRates &rates,
                                                           WageFigures &figures);

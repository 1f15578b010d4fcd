#pragma once

#include "base/Money.h"
#include "tax/AdditionalDeduction.h"
#include "tax/TaxRates.h"
#include "tax/TaxRoutines.h"
#include "tax/TaxStatus.h"

#include <QDate>
#include <QList>

#include <optional>

// Withholding on wages under today's law (累计预扣法). A resident's month is taxed on the
// year so far: the income of every month of the year through this one, less the tax-free
// income, a monthly deduction for each month in service, the three funds and the declared
// special additional deductions, on the annual table; what was withheld in the earlier months
// is subtracted, and a negative difference withholds nothing this month (the annual return
// settles it, the employer refunds nothing). Non-residents are taxed month by month on the
// monthly table. The annual bonus may be taxed on its own, once a year.
//
// Every function here is pure; a sheet reads the year's earlier months once (YearToDate) and
// computes each row from them. Every figure is in cents, rounded half away from zero.

// What the earlier months of the year hold for one employee: the income of the posted sheets
// (with bonuses merged into their month, without those taxed on their own) and of back pay
// paid this year, the tax-free part of it, the three funds, and the wage and back-pay tax
// withheld.
struct YearToDate
{
    Money income;
    Money taxFree;
    Money special;
    Money withheld;
    bool separateBonusTaken = false; // a bonus of this year was already taxed on its own
    bool operator==(const YearToDate &) const = default;
    YearToDate &operator+=(const YearToDate &o);
};

// Who the employee is for his withholding.
struct TaxProfile
{
    TaxStatus status = TaxStatus::Resident;
    QDate startDate;              // 入职日期; invalid: in service since before this year
    QList<int> fullYearDeduction; // the years with 全年6万元减除
    QList<AdditionalDeductionEntry> entries;
    bool hasFullYearDeduction(int year) const { return fullYearDeduction.contains(year); }
};

// The month's own figures (本期): 收入, 免税收入 and 专项扣除 (the three funds).
struct PeriodIncome
{
    Money income;
    Money taxFree;
    Money special;
    bool operator==(const PeriodIncome &) const = default;
};

// The cumulative figures of one month of a resident, as the sheet shows them and the return
// lists them.
struct CumulativeFigures
{
    Money income;                  // 累计收入
    Money taxFree;                 // 累计免税收入
    Money baseDeduction;           // 累计减除费用
    Money special;                 // 累计专项扣除
    DeductionAmounts additional{}; // 累计专项附加扣除, by kind
    Money additionalTotal;         // 累计专项附加扣除
    Money taxable;                 // 累计应纳税所得额, not below 0
    Money rate;                    // 预扣率
    Money quickDeduct;             // 速算扣除数
    Money tax;                     // 累计应纳税额
    Money withheld;                // 累计已预扣税额
    Money current;                 // 本期应预扣税额, not below 0
    bool operator==(const CumulativeFigures &) const = default;
};

// What a month withholds on one employee's wages beyond the eight figures of the sheet: his
// status, the month's own figures, and for a resident the year's. A non-resident has only
// rate, quick deduction and current (the month's tax) filled in.
struct WithholdingFigures
{
    TaxStatus status = TaxStatus::Resident;
    PeriodIncome period;
    CumulativeFigures cumulative;
};

// The months of the year through `month` for which the monthly deduction counts: from January,
// or from the month of entry when the employee joined this year (at least this month).
int DeductionMonths(int year, int month, const QDate &startDate);

// 累计减除费用: the monthly deduction (the annual table's BaseMoney) for each month in
// service, or the whole year's (twelve months, 60,000) from January for an employee with
// 全年6万元减除 this year.
Money CumulatedBaseDeduction(const RateSet &annual, int year, int month, const TaxProfile &profile);

// A resident's month: the year's figures through this month and the tax to withhold now.
// Nothing when the annual table failed to load.
std::optional<CumulativeFigures> ComputeCumulativeFigures(const RateSet &annual, int year,
                                                          int month, const PeriodIncome &current,
                                                          const YearToDate &yearToDate,
                                                          const TaxProfile &profile);

// The tax of 累计应纳税所得额 on the annual table (rate and quick deduction of its band); what
// back pay costs is this with the back pay minus this without it.
std::optional<TaxResult> AnnualTableTax(const RateSet &annual, Money taxable);

// A non-resident's month on the monthly table: the taxable pay less the monthly deduction.
std::optional<TaxResult> NonResidentWageTax(const RateSet &monthly, Money taxablePay);

// The annual bonus taxed on its own, on the monthly table: a resident's by the band of the
// bonus ÷ 12 (tax = bonus × rate − quick deduction), a non-resident's by the band of the bonus
// ÷ 6 (tax = (bonus ÷ 6 × rate − quick deduction) × 6). TaxableIncome is the bonus, QuickDeduct
// what is taken off the whole bonus (6 × the band's for non-residents).
std::optional<TaxResult> SeparateBonusTax(const RateSet &monthly, Money bonus, TaxStatus status);

// Whether the bonus of a sheet of that month may still be taxed on its own: until the end date
// of that way (a company setting, 2027-12-31 unless changed), by the sheet's first day.
bool SeparateBonusAllowed(int year, int month, const QDate &separateUntil);

#pragma once

#include "base/Money.h"
#include "tax/TaxRates.h"
#include "tax/TaxRoutines.h"
#include "tax/TaxStatus.h"

#include <optional>

// The other incomes under today's law (other payments and the calculator under 累计预扣法).
//   residents:      劳务报酬  the income less 800 (income up to 4,000) or 20%, on the
//                             pre-withholding table;
//                   稿酬      that reduced amount × 70% × 20%;
//                   特许权使用费, 财产租赁  the reduced amount × 20%;
//   non-residents:  劳务报酬, 特许权使用费  the income × 80% on the monthly table; 稿酬 the
//                   same × 70%; 财产租赁 as for residents;
//   everyone:       利息股息红利, 偶然所得 (and the program's 其他所得) 20% of the income;
//                   承包经营  the income less the typed deduction on the 经营所得 table.
// The figures of a payment: BaseMoney what is not taxed (income − TaxableIncome),
// TaxableIncome the amount the rate applies to, the rate, the quick deduction, the tax.

namespace TodaysLaw {
inline constexpr Money kFixedDeduction = Money::fromYuan(800);
inline constexpr Money kFixedDeductionLimit = Money::fromYuan(4000);
inline constexpr Money kPercentKept = Money::fromRaw(8000);   // 80% after the 20% deduction
inline constexpr Money kRoyaltyShare = Money::fromRaw(7000);  // royalties are taxed on 70%
inline constexpr Money kFlatRate = Money::fromRaw(2000);      // 20%
} // namespace TodaysLaw

enum class OtherIncome {
    Service,   // 劳务报酬
    Royalty,   // 稿酬
    Franchise, // 特许权使用费
    Lease,     // 财产租赁
    Flat,      // 利息股息红利, 偶然所得, 其他所得
    Business,  // 承包经营
};

// The rate set an income is taxed on (none for the flat 20%).
std::optional<TaxRates::Kind> TodaysLawRateKind(OtherIncome kind, TaxStatus status);

// Nothing when the rate set failed to load. `deduction` is the typed deduction of 承包经营.
std::optional<TaxResult> TodaysLawOtherTax(const TaxRates &rates, OtherIncome kind,
                                           TaxStatus status, Money income,
                                           Money deduction = Money());

// The gross income whose tax leaves `net`, and its tax.
std::optional<GrossAndTax> TodaysLawOtherFromNet(const TaxRates &rates, OtherIncome kind,
                                                 TaxStatus status, Money net,
                                                 Money deduction = Money());

// Wages in the calculator: a resident's income less the deduction on the annual table (what
// January withholds; with the year's income and 60,000 the year's tax), a non-resident's on the
// monthly table.
std::optional<TaxResult> TodaysLawWageTax(const TaxRates &rates, TaxStatus status, Money income,
                                          Money deduction);
std::optional<GrossAndTax> TodaysLawWageFromNet(const TaxRates &rates, TaxStatus status, Money net,
                                                Money deduction);
// The bonus taxed on its own, from the net the employee is to receive.
std::optional<GrossAndTax> SeparateBonusFromNet(const RateSet &monthly, Money net,
                                                TaxStatus status);

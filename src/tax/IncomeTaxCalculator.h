#pragma once

#include "base/Money.h"
#include "tax/TaxMethod.h"
#include "tax/TaxRates.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the income tax calculator works out, shared by its window and the command line: one
// income type and amount, given before or after tax, gives the tax and the amount on the other
// side of tax.

// The income types of the calculator, in the order it lists them ("工资、薪金" first).
const QStringList &CalculatorIncomeTypes();
// Under the cumulative method the annual bonus taxed on its own ("全年一次性奖金") follows.
QStringList CalculatorIncomeTypes(TaxMethod method);
// The type that has the staff choice and the deduction ("工资、薪金").
QString CalculatorWageType();
QString CalculatorBonusType();

// Under the cumulative method the calculator works by today's law (TodaysLawTax.h): wages of a
// resident ("居民个人", the first box) on the annual table less the deduction (what January
// withholds; the year's tax for the year's income and 60,000), a non-resident's on the monthly
// table; the bonus on its own; the other incomes as the law has them; 财产转让 and the other
// flat incomes 20%. From an after-tax amount each gives the gross that leaves it.
struct CalculatorInput
{
    QString incomeType;
    bool afterTax = false;
    bool chinese = true;  // the "中方" box (under the cumulative method "居民个人")
    Money amount;
    Money deduction;      // used for wages only
    TaxMethod method = TaxMethod::Monthly;
};

struct CalculatorResult
{
    Money tax;
    Money other; // after tax when the amount was before tax, and the other way round
};

// The rate set a calculation reads.
TaxRates::Kind CalculatorRateKind(const CalculatorInput &input);

// Nothing when the income type is not one of the list or its rate set failed to load (the
// caller shows TaxRates::failureMessage(CalculatorRateKind(input)) for the latter).
std::optional<CalculatorResult> CalculateIncomeTax(const TaxRates &rates,
                                                   const CalculatorInput &input);

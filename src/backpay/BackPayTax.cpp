/*
 * Works out the tax on back pay in one of two ways. Normally each month's tax is the wage tax with
 * the back pay minus the wage tax without it. When the pay period is cumulative, one tax is worked
 * out on the row's total through CumulativeBackPay. BackPayTaxes::read chooses the way once per
 * pay period, and of() applies it to each row.
 */
#include "backpay/BackPayTax.h"

#include "backpay/CumulativeBackPay.h"
#include "tax/TaxRoutines.h"
#include "tax/TaxTexts.h"

std::optional<Money> BackPayMonthTax(const TaxRates &rates, const QString &empType, Money backPay,
                                     Money taxable, Money deduction)
{
    const RateSet &set = rates.wageFor(empType);
    // For example, with a taxable base of 5000 and back pay of 300, the tax is tax(5300) minus
    // tax(5000), both using the same deduction and the rate set for the employee type.
    const auto with = CalcWageTax(set, taxable + backPay, deduction);
    const auto without = CalcWageTax(set, taxable, deduction);
    if (!with || !without) {
        return std::nullopt;
    }
    return *with - *without;
}

std::optional<BackPayTaxes> BackPayTaxes::read(Database &db, const TaxRates &rates,
                                               const BackPayMonth &payPeriod)
{
    const auto cumulative = IsCumulativePayPeriod(db, payPeriod);
    if (!cumulative) {
        return std::nullopt;
    }
    BackPayTaxes taxes;
    // Copies of the wage and foreign rates are kept, so of() does not depend on the caller's
    // TaxRates.
    taxes.m_rates.setRates(TaxRates::Kind::Wage, rates.wage());
    taxes.m_rates.setRates(TaxRates::Kind::Foreign, rates.foreign());
    if (*cumulative) {
        auto figures = CumulativeBackPay::read(db, rates, payPeriod);
        if (!figures) {
            return std::nullopt;
        }
        taxes.m_cumulative = std::make_shared<const CumulativeBackPay>(std::move(*figures));
    }
    return taxes;
}

std::optional<BackPayRowTaxes> BackPayTaxes::of(const QString &empId, const QString &empType,
                                                const BackPayRowAmounts &months,
                                                QString &error) const
{
    BackPayRowTaxes row;
    row.months.reserve(months.size());
    for (const BackPayMonthAmounts &m : months) {
        row.total += m.backPay;
    }
    // In a cumulative period the whole tax goes in row.tax and each month gets a default Money,
    // keeping one entry per month.
    if (m_cumulative) {
        const auto tax = m_cumulative->tax(empId, empType, row.total);
        if (!tax) {
            error = TaxRates::failureMessage(TaxRates::Kind::Annual);
            return std::nullopt;
        }
        for (qsizetype m = 0; m < months.size(); ++m) {
            row.months.append(Money());
        }
        row.tax = *tax;
        return row;
    }
    for (const BackPayMonthAmounts &m : months) {
        const auto tax = BackPayMonthTax(m_rates, empType, m.backPay, m.taxable, m.deduction);
        if (!tax) {
            // The failure message names the rate table used: wage rates for the type that equals
            // TaxText::chinese(), and foreign rates for any other type.
            error = TaxRates::failureMessage(empType == TaxText::chinese()
                                                 ? TaxRates::Kind::Wage
                                                 : TaxRates::Kind::Foreign);
            return std::nullopt;
        }
        row.months.append(*tax);
        row.tax += *tax;
    }
    return row;
}

/*
 * Turns a wage row's grouped item sums into the eight computed figures and writes them back into
 * the row, under either the month-by-month or the cumulative method. WageInputsOf reads the sums
 * through the sheet layout, ComputeWageFigures derives the figures, and putFigures stores them in
 * the layout's result columns. A rate set that is not loaded stops the work before the row is
 * touched, and MissingRatesMessage gives the text to repeat for that case.
 */
#include "payroll/WageComputation.h"

#include "payroll/CumulativeWageTax.h"
#include "payroll/WageRow.h"
#include "payroll/WageSheetLayout.h"
#include "tax/TaxRates.h"
#include "tax/TaxRoutines.h"
#include "tax/TaxTexts.h"

std::optional<WageFigures> ComputeWageFigures(const WageInputs &in, const TaxRates &rates)
{
    WageFigures f;
    // Gross keeps the exempt funds in: B 1000, S1 8000, S2 500 and S3 200 give 9300, and net later
    // takes off S5, S4 and the tax.
    f.gross = in.bonus + in.taxable + in.taxFree - in.preTax;
    const Money w = in.taxable - in.preTax - in.exempt;
    // Clamped at zero: S1 3000, S3 500 and S5 3000 would give -500 and become 0, so the tax steps
    // never see a negative base.
    f.taxablePay = w < Money() ? Money() : w;

    TaxResult wageTax;
    // Any other type leaves wageTax default-built, so its deduction, taxable income, rate, quick
    // deduction and wage tax are whatever a default TaxResult holds.
    if (in.empType == TaxText::chinese() || in.empType == TaxText::foreign()) {
        const auto r = CalcWageTaxDetail(rates.wageFor(in.empType), f.taxablePay);
        if (!r) {
            return std::nullopt;
        }
        wageTax = *r;
    }
    Money bonusTax;
    if (!in.bonus.isZero()) {
        // The bonus is taxed with the already clamped taxable pay beside it, and with a zero Money
        // as the last argument.
        const auto t = CalcBonusTax(rates.wageFor(in.empType), in.bonus, f.taxablePay, Money());
        if (!t) {
            return std::nullopt;
        }
        bonusTax = *t;
    }
    f.deduction = wageTax.BaseMoney;
    f.taxableIncome = wageTax.TaxableIncome;
    f.rate = wageTax.TaxRate;
    f.quickDeduct = wageTax.QuickDeduct;
    f.tax = wageTax.TaxMoney + bonusTax;
    f.net = in.bonus + in.taxable + in.taxFree - in.preTax - in.exempt - in.afterTax - f.tax;
    return f;
}

std::optional<WageFigures> ComputeWageFigures(const WageInputs &in, const WageTaxContext &context,
                                              const TaxRates &rates, CumulativeWageOutcome *outcome)
{
    if (context.method == TaxMethod::Monthly) {
        return ComputeWageFigures(in, rates);
    }
    WageFigures f;
    // The cumulative path fills f itself; the outcome is copied out only after it succeeded, so a
    // failure leaves *outcome as it was.
    const auto out = ComputeCumulativeWage(in, context, rates, f);
    if (!out) {
        return std::nullopt;
    }
    if (outcome) {
        *outcome = *out;
    }
    return f;
}

WageInputs WageInputsOf(const WageSheetLayout &layout, const WageRow &row)
{
    // Sums every column the layout assigns to group g; a group without columns sums to zero.
    const auto sum = [&](ItemGroup g) {
        Money s;
        for (int c : layout.groupColumns(g)) {
            s += row.amount(c);
        }
        return s;
    };
    WageInputs in;
    in.taxable = sum(ItemGroup::Taxable);
    in.taxFree = sum(ItemGroup::TaxFree);
    in.preTax = sum(ItemGroup::PreTax);
    in.afterTax = sum(ItemGroup::AfterTax);
    in.exempt = sum(ItemGroup::Exempt);
    in.bonus = row.amount(layout.column(WageResult::Bonus));
    in.empType = row.empType();
    return in;
}

namespace {

void putFigures(const WageSheetLayout &layout, const WageFigures &f, WageRow &row)
{
    const auto put = [&](WageResult r, Money value) { row.setAmount(layout.column(r), value); };
    put(WageResult::Gross, f.gross);
    put(WageResult::Taxable, f.taxablePay);
    put(WageResult::Net, f.net);
    put(WageResult::Deduction, f.deduction);
    put(WageResult::TaxableIncome, f.taxableIncome);
    put(WageResult::Rate, f.rate);
    put(WageResult::QuickDeduct, f.quickDeduct);
    put(WageResult::Tax, f.tax);
}

} // namespace

bool ComputeWageRow(const WageSheetLayout &layout, const TaxRates &rates, WageRow &row)
{
    // All figures are computed before any column is written, so a false return leaves the row
    // unchanged.
    const auto f = ComputeWageFigures(WageInputsOf(layout, row), rates);
    if (!f) {
        return false;
    }
    putFigures(layout, *f, row);
    return true;
}

bool ComputeWageRow(const WageSheetLayout &layout, const TaxRates &rates,
                    const WageTaxContext &context, WageRow &row, CumulativeWageOutcome *outcome)
{
    const auto f = ComputeWageFigures(WageInputsOf(layout, row), context, rates, outcome);
    if (!f) {
        return false;
    }
    putFigures(layout, *f, row);
    return true;
}

QString MissingRatesMessage(const QString &empType, const TaxRates &rates,
                            const WageTaxContext &context)
{
    if (context.method == TaxMethod::Monthly) {
        return MissingRatesMessage(empType, rates);
    }
    // The cumulative method needs both the annual and the monthly tables whatever the employee
    // type; the annual one is checked first, so its message wins when both are missing.
    for (const auto kind : {TaxRates::Kind::Annual, TaxRates::Kind::Monthly}) {
        if (!rates.set(kind).isLoaded()) {
            return TaxRates::failureMessage(kind);
        }
    }
    return {};
}

QString MissingRatesMessage(const QString &empType, const TaxRates &rates)
{
    if (empType == TaxText::chinese()) {
        return TaxRates::failureMessage(TaxRates::Kind::Wage);
    }
    // Every type other than the Chinese one is reported on the foreign set, with an empty message
    // when that set is loaded.
    return rates.foreign().isLoaded() ? QString()
                                      : TaxRates::failureMessage(TaxRates::Kind::Foreign);
}

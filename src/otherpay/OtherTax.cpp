/*
 * Computes the tax figures of one other payment from its income type, using either the monthly
 * rules or, under the cumulative method, today's-law rules. The overloads that take an
 * OtherTaxRule hand over to the monthly ones when rule.method is Monthly. Otherwise they map the
 * trimmed type through todaysKindOf and call TodaysLawOtherTax. A type that maps to no kind gets
 * no tax, and its taxable amount is the income less the deduction already shown. OtherIncomeTypes
 * builds the list of types the window offers under each method.
 */
#include "otherpay/OtherTax.h"

#include "base/TextHelpers.h"
#include "otherpay/OtherPayTexts.h"
#include "tax/TaxRoutines.h"
#include "tax/TodaysLawTax.h"

namespace {

Money positiveOrZero(Money m)
{
    // Clamps a negative amount to zero. Example: income 800 less a deduction of 1000 gives a
    // taxable amount of 0, not -200.
    return m > Money() ? m : Money();
}

} // namespace

std::optional<TaxRates::Kind> OtherTaxRateKind(const QString &taxType)
{
    const QString type = taxType.trimmed();
    if (type == OtherPayText::Contract) {
        return TaxRates::Kind::Contract;
    }
    if (type == OtherPayText::Service) {
        return TaxRates::Kind::Service;
    }
    if (type == OtherPayText::Interest || type == OtherPayText::OtherIncome) {
        return TaxRates::Kind::Other;
    }
    return std::nullopt;
}

std::optional<OtherTaxFigures> ComputeOtherTax(const TaxRates &rates, const QString &taxType,
                                               Money income, std::optional<Money> shownDeduction)
{
    const auto kind = OtherTaxRateKind(taxType);
    OtherTaxFigures f;
    if (kind == TaxRates::Kind::Contract) {
        // The typed deduction stays as typed; the routine sees the amount after it.
        f.deduction = shownDeduction.value_or(Money());
        f.taxable = RoundMoney(positiveOrZero(income - f.deduction));
        // The routine gets an empty TaxResult and the already reduced taxable amount, so only its
        // rate, quick deduction and tax are used.
        const auto r = CalcContractTaxDetail(rates.contract(), TaxResult{}, f.taxable);
        if (!r) {
            return std::nullopt;
        }
        f.rate = r->TaxRate;
        f.quickDeduct = r->QuickDeduct;
        f.tax = r->TaxMoney;
        return f;
    }

    // r starts as a TaxResult whose BaseMoney holds the shown deduction. For a service or other
    // type, the routine's result replaces it wholly. So the shown deduction survives only for a
    // type with no kind, where rate, quick deduction and tax stay at their defaults.
    std::optional<TaxResult> r = TaxResult{};
    r->BaseMoney = shownDeduction.value_or(Money());
    if (kind == TaxRates::Kind::Service) {
        r = CalcServiceTaxDetail(rates.service(), income);
    } else if (kind == TaxRates::Kind::Other) {
        r = CalcInterestTaxDetail(rates.other(), income);
    }
    // Only a routine's failure gets here, since the starting value is never empty.
    if (!r) {
        return std::nullopt;
    }
    f.deduction = RoundMoney(r->BaseMoney);
    // Example for a type with no routine: income 5000 with a shown deduction of 800 gives
    // deduction 800 and taxable 4200.
    f.taxable = RoundMoney(positiveOrZero(income - f.deduction));
    f.rate = r->TaxRate;
    f.quickDeduct = r->QuickDeduct;
    f.tax = r->TaxMoney;
    return f;
}

namespace {

std::optional<OtherIncome> todaysKindOf(const QString &taxType)
{
    const QString type = taxType.trimmed();
    if (type == OtherPayText::Contract) {
        return OtherIncome::Business;
    }
    if (type == OtherPayText::Service) {
        return OtherIncome::Service;
    }
    if (type == OtherPayText::Royalty) {
        return OtherIncome::Royalty;
    }
    if (type == OtherPayText::Franchise) {
        return OtherIncome::Franchise;
    }
    if (type == OtherPayText::Lease) {
        return OtherIncome::Lease;
    }
    if (type == OtherPayText::Interest || type == OtherPayText::OtherIncome) {
        return OtherIncome::Flat;
    }
    return std::nullopt;
}

} // namespace

std::optional<TaxRates::Kind> OtherTaxRateKind(const QString &taxType, const OtherTaxRule &rule)
{
    if (rule.method == TaxMethod::Monthly) {
        return OtherTaxRateKind(taxType);
    }
    const auto kind = todaysKindOf(taxType);
    // The rate set depends on the payee's status as well as the type.
    return kind ? TodaysLawRateKind(*kind, rule.status) : std::nullopt;
}

std::optional<OtherTaxFigures> ComputeOtherTax(const TaxRates &rates, const QString &taxType,
                                               Money income, std::optional<Money> shownDeduction,
                                               const OtherTaxRule &rule)
{
    if (rule.method == TaxMethod::Monthly) {
        return ComputeOtherTax(rates, taxType, income, shownDeduction);
    }
    const auto kind = todaysKindOf(taxType);
    OtherTaxFigures f;
    if (!kind) {
        // No tax: the taxable amount is the income less what the panel already shows.
        f.deduction = shownDeduction.value_or(Money());
        f.taxable = RoundMoney(positiveOrZero(income - f.deduction));
        return f;
    }
    // Only the business kind passes the typed deduction. Every other kind gets zero, and the
    // routine sets its own amount.
    const Money typed = *kind == OtherIncome::Business ? shownDeduction.value_or(Money()) : Money();
    const auto r = TodaysLawOtherTax(rates, *kind, rule.status, income, typed);
    if (!r) {
        return std::nullopt;
    }
    // The contract's deduction stays as typed; every other type shows what is not taxed.
    f.deduction = *kind == OtherIncome::Business ? typed : r->BaseMoney;
    // The taxable amount comes from the routine as is, not recomputed here as income less
    // deduction.
    f.taxable = r->TaxableIncome;
    f.rate = r->TaxRate;
    f.quickDeduct = r->QuickDeduct;
    f.tax = r->TaxMoney;
    return f;
}

QStringList OtherIncomeTypes(const QStringList &dictionary, TaxMethod method)
{
    QStringList types = dictionary;
    // Under the cumulative method, Royalty, Franchise and Lease are appended after the
    // dictionary's entries in that order, each only if the dictionary lacks it.
    if (method == TaxMethod::Cumulative) {
        for (const QString &t : {OtherPayText::Royalty, OtherPayText::Franchise, OtherPayText::Lease}) {
            if (!types.contains(t)) {
                types << t;
            }
        }
    }
    return types;
}

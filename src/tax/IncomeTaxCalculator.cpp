/*
 * Works out the calculator's result by one of two paths, chosen by TaxMethod. Under the cumulative
 * method, calculateTodaysLaw sends wages, the separate bonus and the other incomes to the
 * today's-law routines. Under the monthly method, familyOf maps the income type's position in
 * CalculatorIncomeTypes to a family, CalculatorRateKind picks the rate set, and a Calc routine
 * taxes either forward or from net. Both paths report the tax and the amount on the other side of
 * it.
 */
#include "tax/IncomeTaxCalculator.h"

#include "tax/TaxRoutines.h"
#include "tax/CumulativeWithholding.h"
#include "tax/TodaysLawTax.h"

namespace {

enum class Family { Wage, Contract, Service, Royalty, FranchiseLease, Interest, Unknown };

// Families follow each type's position in the list, so reordering CalculatorIncomeTypes changes
// the mapping. A type not in the list, including the bonus type, has index −1 and is Unknown.
Family familyOf(const QString &type)
{
    const QStringList &types = CalculatorIncomeTypes();
    switch (types.indexOf(type)) {
    case 0:
        return Family::Wage;
    case 1:
        return Family::Contract;
    case 2:
        return Family::Service;
    case 3:
        return Family::Royalty;
    case 4: // 特许权使用费
    case 6: // 财产租赁
        return Family::FranchiseLease;
    case 5: // 利息、股息、红利
    case 7: // 财产转让
    case 8: // 偶然所得
    case 9: // 其他所得
        return Family::Interest;
    default:
        return Family::Unknown;
    }
}

} // namespace

const QStringList &CalculatorIncomeTypes()
{
    // The list is built once, on first use, and the returned reference stays valid for the rest of
    // the program.
    static const QStringList types = {
        QStringLiteral("工资、薪金"),     QStringLiteral("承包经营"), QStringLiteral("劳务报酬"),
        QStringLiteral("稿酬所得"),       QStringLiteral("特许权使用费"),
        QStringLiteral("利息、股息、红利"), QStringLiteral("财产租赁"), QStringLiteral("财产转让"),
        QStringLiteral("偶然所得"),       QStringLiteral("其他所得")};
    return types;
}

QString CalculatorWageType()
{
    return CalculatorIncomeTypes().first();
}

QString CalculatorBonusType()
{
    return QStringLiteral("全年一次性奖金");
}

QStringList CalculatorIncomeTypes(TaxMethod method)
{
    QStringList types = CalculatorIncomeTypes();
    // The bonus is appended last, so the ten positions that familyOf and todaysIncomeOf rely on
    // stay unchanged.
    if (method == TaxMethod::Cumulative) {
        types << CalculatorBonusType();
    }
    return types;
}

namespace {

TaxStatus statusOf(const CalculatorInput &input)
{
    return input.chinese ? TaxStatus::Resident : TaxStatus::NonResident;
}

// The other incomes of the list under today's law; nothing for wages and the bonus.
std::optional<OtherIncome> todaysIncomeOf(const QString &type)
{
    // Wages (index 0), the bonus (index −1) and unknown texts give nothing. Both callers check
    // wages and the bonus before calling this.
    switch (CalculatorIncomeTypes().indexOf(type)) {
    case 1:
        return OtherIncome::Business;
    case 2:
        return OtherIncome::Service;
    case 3:
        return OtherIncome::Royalty;
    case 4:
        return OtherIncome::Franchise;
    case 6:
        return OtherIncome::Lease;
    case 5:
    case 7:
    case 8:
    case 9:
        return OtherIncome::Flat;
    default:
        return std::nullopt;
    }
}

std::optional<CalculatorResult> calculateTodaysLaw(const TaxRates &rates,
                                                   const CalculatorInput &input)
{
    const TaxStatus status = statusOf(input);
    std::optional<GrossAndTax> back;
    std::optional<TaxResult> forth;
    // Wages are matched before the bonus and the other incomes. A type that matches none returns
    // nothing before any rate set is read.
    if (input.incomeType == CalculatorWageType()) {
        if (input.afterTax) {
            back = TodaysLawWageFromNet(rates, status, input.amount, input.deduction);
        } else {
            forth = TodaysLawWageTax(rates, status, input.amount, input.deduction);
        }
    } else if (input.incomeType == CalculatorBonusType()) {
        if (input.afterTax) {
            back = SeparateBonusFromNet(rates.monthly(), input.amount, status);
        } else {
            forth = SeparateBonusTax(rates.monthly(), input.amount, status);
        }
    } else if (const auto kind = todaysIncomeOf(input.incomeType)) {
        if (input.afterTax) {
            back = TodaysLawOtherFromNet(rates, *kind, status, input.amount);
        } else {
            forth = TodaysLawOtherTax(rates, *kind, status, input.amount);
        }
    } else {
        return std::nullopt;
    }
    // Forward, the result is the tax and the amount less the tax. Example: 10,000 with a tax of
    // 300 gives 300 and 9,700. From net, the routine's gross is returned as the other amount.
    if (forth) {
        return CalculatorResult{forth->TaxMoney, input.amount - forth->TaxMoney};
    }
    if (back) {
        return CalculatorResult{back->tax, back->gross};
    }
    // Nothing comes back when the chosen routine gave nothing.
    return std::nullopt;
}

} // namespace

TaxRates::Kind CalculatorRateKind(const CalculatorInput &input)
{
    if (input.method == TaxMethod::Cumulative) {
        if (input.incomeType == CalculatorWageType()) {
            // A resident's wages read the annual table and a non-resident's wages read the monthly
            // one.
            return input.chinese ? TaxRates::Kind::Annual : TaxRates::Kind::Monthly;
        }
        if (input.incomeType == CalculatorBonusType()) {
            return TaxRates::Kind::Monthly;
        }
        const auto kind = todaysIncomeOf(input.incomeType);
        const auto set = kind ? TodaysLawRateKind(*kind, statusOf(input)) : std::nullopt;
        // An income with no today's-law kind, or with no rate kind for this status, falls back to
        // Other.
        return set.value_or(TaxRates::Kind::Other);
    }
    switch (familyOf(input.incomeType)) {
    case Family::Wage:
        // From an after-tax amount the Chinese-staff brackets serve both staff types; only the
        // deduction follows the staff choice.
        return (input.afterTax || input.chinese) ? TaxRates::Kind::Wage : TaxRates::Kind::Foreign;
    case Family::Contract:
        return TaxRates::Kind::Contract;
    case Family::Service:
        // From net, service income reads the NetService set instead.
        return input.afterTax ? TaxRates::Kind::NetService : TaxRates::Kind::Service;
    case Family::Royalty:
    case Family::FranchiseLease:
    case Family::Interest:
    case Family::Unknown:
        break;
    }
    // Royalty, franchise and lease, the interest-like types and unknown types all read the Other
    // set.
    return TaxRates::Kind::Other;
}

std::optional<CalculatorResult> CalculateIncomeTax(const TaxRates &rates,
                                                   const CalculatorInput &input)
{
    if (input.method == TaxMethod::Cumulative) {
        return calculateTodaysLaw(rates, input);
    }
    const Family family = familyOf(input.incomeType);
    // Unknown types stop here, so the switches below never reach their Family::Unknown cases.
    if (family == Family::Unknown) {
        return std::nullopt;
    }
    // The set is chosen by the same function the caller uses for the failure message, so the
    // message names the set that was actually read.
    const RateSet &set = rates.set(CalculatorRateKind(input));
    const Money amount = input.amount;

    if (!input.afterTax) {
        std::optional<Money> tax;
        switch (family) {
        case Family::Wage:
            tax = CalcWageTax(set, amount, input.deduction);
            break;
        case Family::Contract:
            tax = CalcContractTax(set, amount);
            break;
        case Family::Service:
            tax = CalcServiceTax(set, amount);
            break;
        case Family::Royalty:
            tax = CalcRoyaltyTax(set, amount);
            break;
        case Family::FranchiseLease:
            tax = CalcFranchiseLeaseTax(set, amount);
            break;
        case Family::Interest:
            tax = CalcInterestTax(set, amount);
            break;
        case Family::Unknown:
            break;
        }
        if (!tax) {
            return std::nullopt;
        }
        // Example: 5,000 before tax with a tax of 45 gives tax 45 and 4,955 after tax.
        return CalculatorResult{*tax, amount - *tax};
    }

    std::optional<GrossAndTax> r;
    switch (family) {
    case Family::Wage:
        r = CalcWageTaxFromNet(set, amount, input.deduction);
        break;
    case Family::Contract:
        r = CalcContractTaxFromNet(set, amount);
        break;
    case Family::Service:
        r = CalcServiceTaxFromNet(set, amount);
        break;
    case Family::Royalty:
        r = CalcRoyaltyTaxFromNet(set, amount);
        break;
    case Family::FranchiseLease:
        r = CalcFranchiseLeaseTaxFromNet(set, amount);
        break;
    case Family::Interest:
        r = CalcInterestTaxFromNet(set, amount);
        break;
    case Family::Unknown:
        break;
    }
    if (!r) {
        return std::nullopt;
    }
    return CalculatorResult{r->tax, r->gross};
}

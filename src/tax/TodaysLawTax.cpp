/*
 * Computes tax under today's law for other incomes, for wages and for the bonus taxed on its own,
 * either forward from the income or back from the net. ruleOf maps an income kind and a taxpayer
 * status to a Rule: a BandFormula below the 4,000 limit, one above it, and the band table to use.
 * The public functions choose the formula and pass the table and the amount to BandFormula's
 * forward or fromNet.
 */
#include "tax/TodaysLawTax.h"

#include "tax/BandFormula.h"
#include "tax/CumulativeWithholding.h"

namespace {

using namespace TodaysLaw;

// The floor given to fromNet wherever the gross has no lower limit of its own; the search above
// the limit gets kFixedDeductionLimit instead.
constexpr Money kLowest = Money::fromYuan(-1'000'000'000'000LL);

const RateSet &flatRate()
{
    // A function-local static built on first use, so a Rule can point at it without owning it.
    static const RateSet flat = FlatRate(kFlatRate);
    return flat;
}

// The formula of an income on either side of the 4,000 limit (the same on both sides for
// the incomes without one), and its band table.
struct Rule
{
    BandFormula upTo4000;
    BandFormula above4000;
    bool hasLimit = false;
    // Points into TaxRates or at the flat set, so a Rule must not outlive the TaxRates it was
    // built from.
    const RateSet *bands = &flatRate();
};

BandFormula scaled(Money a, Money c = Money())
{
    BandFormula f;
    f.a = a;
    f.c = c;
    return f;
}

Rule ruleOf(const TaxRates &rates, OtherIncome kind, TaxStatus status, Money deduction)
{
    Rule r;
    const Money one = Money::fromYuan(1);
    const bool resident = status == TaxStatus::Resident;
    // For non-residents, Service, Franchise and Royalty use one formula on the monthly table with
    // no limit. The resident forms split at 4,000. Resident Franchise, Royalty and Lease keep the
    // flat set, and only resident Service gets the pre-withholding table.
    switch (kind) {
    case OtherIncome::Service:
    case OtherIncome::Franchise:
        if (!resident) {
            r.upTo4000 = r.above4000 = scaled(kPercentKept);
            r.bands = &rates.monthly();
            break;
        }
        r.upTo4000 = scaled(one, kFixedDeduction);
        r.above4000 = scaled(kPercentKept);
        r.hasLimit = true;
        if (kind == OtherIncome::Service) {
            r.bands = &rates.servicePrepay();
        }
        break;
    case OtherIncome::Royalty:
        if (!resident) {
            r.upTo4000 = r.above4000 = scaled(kPercentKept * kRoyaltyShare);
            r.bands = &rates.monthly();
            break;
        }
        r.upTo4000 = scaled(kRoyaltyShare, kFixedDeduction * kRoyaltyShare);
        r.above4000 = scaled(kPercentKept * kRoyaltyShare);
        r.hasLimit = true;
        break;
    case OtherIncome::Lease:
        r.upTo4000 = scaled(one, kFixedDeduction);
        r.above4000 = scaled(kPercentKept);
        r.hasLimit = true;
        break;
    case OtherIncome::Flat:
        r.upTo4000 = r.above4000 = scaled(one);
        break;
    case OtherIncome::Business:
        // Only Business uses the typed deduction; every other kind ignores it.
        r.upTo4000 = r.above4000 = scaled(one, deduction);
        r.bands = &rates.business();
        break;
    }
    return r;
}

} // namespace

std::optional<TaxRates::Kind> TodaysLawRateKind(OtherIncome kind, TaxStatus status)
{
    const bool resident = status == TaxStatus::Resident;
    switch (kind) {
    case OtherIncome::Service:
        return resident ? TaxRates::Kind::ServicePrepay : TaxRates::Kind::Monthly;
    case OtherIncome::Royalty:
    case OtherIncome::Franchise:
        return resident ? std::nullopt : std::optional(TaxRates::Kind::Monthly);
    case OtherIncome::Business:
        return TaxRates::Kind::Business;
    case OtherIncome::Lease:
    case OtherIncome::Flat:
        break;
    }
    return std::nullopt;
}

std::optional<TaxResult> TodaysLawOtherTax(const TaxRates &rates, OtherIncome kind,
                                           TaxStatus status, Money income, Money deduction)
{
    const Rule r = ruleOf(rates, kind, status, deduction);
    // Only incomes strictly above the limit switch formulas. For example, 4,000 uses upTo4000,
    // while 4,000.01 uses above4000.
    const BandFormula &f = r.hasLimit && income > kFixedDeductionLimit ? r.above4000 : r.upTo4000;
    return f.forward(*r.bands, income);
}

std::optional<GrossAndTax> TodaysLawOtherFromNet(const TaxRates &rates, OtherIncome kind,
                                                 TaxStatus status, Money net, Money deduction)
{
    const Rule r = ruleOf(rates, kind, status, deduction);
    // The load check comes before the search, so an unloaded table returns nothing.
    if (!r.bands->isLoaded()) {
        return std::nullopt;
    }
    if (!r.hasLimit) {
        return r.upTo4000.fromNet(*r.bands, net, kLowest);
    }
    // The formula below the limit is searched first, up to kFixedDeductionLimit. Only when it
    // finds no gross does the formula above the limit search from the limit on.
    if (auto low = r.upTo4000.fromNet(*r.bands, net, kLowest, kFixedDeductionLimit)) {
        return low;
    }
    return r.above4000.fromNet(*r.bands, net, kFixedDeductionLimit);
}

std::optional<TaxResult> TodaysLawWageTax(const TaxRates &rates, TaxStatus status, Money income,
                                          Money deduction)
{
    const RateSet &bands = status == TaxStatus::Resident ? rates.annual() : rates.monthly();
    return scaled(Money::fromYuan(1), deduction).forward(bands, income);
}

std::optional<GrossAndTax> TodaysLawWageFromNet(const TaxRates &rates, TaxStatus status, Money net,
                                                Money deduction)
{
    const RateSet &bands = status == TaxStatus::Resident ? rates.annual() : rates.monthly();
    return scaled(Money::fromYuan(1), deduction).fromNet(bands, net, kLowest);
}

std::optional<GrossAndTax> SeparateBonusFromNet(const RateSet &monthly, Money net,
                                                TaxStatus status)
{
    BandFormula f;
    // Only d and k are set: 12 and 1 for a resident, 6 and 6 otherwise. Every other field keeps
    // BandFormula's default.
    f.d = Money::fromYuan(status == TaxStatus::Resident ? 12 : 6);
    f.k = Money::fromYuan(status == TaxStatus::Resident ? 1 : 6);
    return f.fromNet(monthly, net, kLowest);
}

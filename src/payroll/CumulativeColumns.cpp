/*
 * Maps the eleven cumulative columns of a sheet to their titles and to the figures of one row's
 * withholding. The Column enum gives indices 0 to 10 in the titles' order, and every function here
 * relies on that.
 */
#include "payroll/CumulativeColumns.h"

#include "tax/CumulativeWithholding.h"

namespace {

// The order must match the titles array: Income is 0 and Current is 10.
enum Column { Income, TaxFree, Base, Special, Additional, Taxable, Rate, Quick, Tax, Withheld,
              Current };

} // namespace

QString CumulativeColumnTitle(int column)
{
    static const char *const titles[kCumulativeColumnCount] = {
        "累计收入",         "累计免税收入", "累计减除费用", "累计专项扣除",
        "累计专项附加扣除", "累计应纳税所得额", "预扣率",   "速算扣除数",
        "累计应纳税额",     "累计已预扣税额",   "本期应预扣税额"};
    // Out-of-range columns get an empty title.
    return column >= 0 && column < kCumulativeColumnCount ? QString::fromUtf8(titles[column])
                                                          : QString();
}

std::optional<Money> CumulativeColumnValue(const WithholdingFigures &f, int column)
{
    const CumulativeFigures &c = f.cumulative;
    switch (column) {
    // Rate, quick deduction and the month's tax exist for every status, so they are answered
    // before the resident check.
    case Rate:
        return c.rate;
    case Quick:
        return c.quickDeduct;
    case Current:
        return c.current;
    default:
        break;
    }
    // Non-residents have no year's sums, so their other columns are blank.
    if (f.status != TaxStatus::Resident) {
        return std::nullopt;
    }
    switch (column) {
    case Income:
        return c.income;
    case TaxFree:
        return c.taxFree;
    case Base:
        return c.baseDeduction;
    case Special:
        return c.special;
    case Additional:
        return c.additionalTotal;
    case Taxable:
        return c.taxable;
    case Tax:
        return c.tax;
    case Withheld:
        return c.withheld;
    default:
        return std::nullopt;
    }
}

bool IsCumulativeColumnSummed(int column)
{
    // A row's rate and quick deduction are not amounts to add, so the totals row leaves them out.
    return column != Rate && column != Quick;
}

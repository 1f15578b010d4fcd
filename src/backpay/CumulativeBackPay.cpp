/*
 * Works out the tax of back pay paid in a pay period withheld the cumulative way. read gathers,
 * once, every employee's year-to-date figures and tax profile into m_bases along with copies of
 * the annual and monthly rate sets; figures then takes one employee's base and computes the tax
 * twice, with and without the back pay, and keeps the difference. Residents go through the
 * cumulative computation for the pay period; non-residents through the monthly non-resident table
 * on the pay period's taxable income alone. An employee absent from both sources gets an all-zero
 * base and the default status for his type.
 */
#include "backpay/CumulativeBackPay.h"

#include "db/Database.h"
#include "org/TaxProfileStore.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/WageSheetStore.h"
#include "payroll/YearToDateStore.h"
#include "tax/TaxRates.h"

namespace {

// Clamps a negative amount to zero: income 3000, tax-free 2000 and special 1500 give −500, so the
// taxable base is 0.
Money notBelowZero(Money m)
{
    return m < Money() ? Money() : m;
}

} // namespace

std::optional<CumulativeBackPay> CumulativeBackPay::read(Database &db, const TaxRates &rates,
                                                         const BackPayMonth &payPeriod)
{
    const auto yearToDate = YearToDateStore(db).read(payPeriod.year, payPeriod.month, true);
    const auto profiles = TaxProfileStore(db).all();
    // Either source failing to load makes the whole read fail; there is no partial result.
    if (!yearToDate || !profiles) {
        return std::nullopt;
    }
    CumulativeBackPay c;
    c.m_annual = rates.annual();
    c.m_monthly = rates.monthly();
    c.m_period = payPeriod;
    // Only employees with a stored profile are marked known; those that appear only in the
    // year-to-date figures keep known false and get their default status from baseOf.
    for (const auto &[empId, profile] : *profiles) {
        Base &b = c.m_bases[EmpCodeKey(empId)];
        b.profile = profile;
        b.known = true;
    }
    // Year-to-date entries fill in the amounts of an existing base or create one, so an employee
    // with a profile but no posted figures keeps zero amounts.
    for (auto it = yearToDate->constBegin(); it != yearToDate->constEnd(); ++it) {
        Base &b = c.m_bases[it.key()];
        b.before = it->beforeMonth;
        b.at = {it->atMonth.income, it->atMonth.taxFree, it->atMonth.special};
    }
    return c;
}

CumulativeBackPay::Base CumulativeBackPay::baseOf(const QString &empId,
                                                  const QString &empType) const
{
    // value() returns a default Base for an unseen code, so such an employee is taxed on the back
    // pay alone at his type's default status.
    Base b = m_bases.value(EmpCodeKey(empId));
    if (!b.known) {
        b.profile.status = DefaultTaxStatus(empType);
    }
    return b;
}

std::optional<WithholdingFigures> CumulativeBackPay::figures(const QString &empId,
                                                             const QString &empType,
                                                             Money backPay) const
{
    const Base b = baseOf(empId, empType);
    WithholdingFigures f;
    f.status = b.profile.status;
    f.period = {backPay, Money(), Money()};
    // Non-resident: the pay period's taxable wage with and without the back pay, each through the
    // monthly table; taxable 8000 and back pay 2000 give tax(10000) − tax(8000).
    if (f.status == TaxStatus::NonResident) {
        const Money taxable = notBelowZero(b.at.income - b.at.taxFree - b.at.special);
        const auto with = NonResidentWageTax(m_monthly, taxable + backPay);
        const auto without = NonResidentWageTax(m_monthly, taxable);
        if (!with || !without) {
            return std::nullopt;
        }
        f.cumulative.rate = with->TaxRate;
        f.cumulative.quickDeduct = with->QuickDeduct;
        f.cumulative.current = with->TaxMoney - without->TaxMoney;
        return f;
    }
    // Resident: the period's income with the back pay added, against the same months before, so
    // the difference is the extra tax the back pay causes this year.
    PeriodIncome withBackPay = b.at;
    withBackPay.income += backPay;
    const RateSet &annual = m_annual;
    const auto with = ComputeCumulativeFigures(annual, m_period.year, m_period.month, withBackPay,
                                               b.before, b.profile);
    const auto without = ComputeCumulativeFigures(annual, m_period.year, m_period.month, b.at,
                                                  b.before, b.profile);
    if (!with || !without) {
        return std::nullopt;
    }
    f.cumulative = *with;
    // The tax of the year without the back pay is what was already withheld; the ledger keeps it
    // as 累计已预扣税额.
    f.cumulative.withheld = without->tax;
    f.cumulative.current = with->tax - without->tax;
    return f;
}

std::optional<Money> CumulativeBackPay::tax(const QString &empId, const QString &empType,
                                            Money backPay) const
{
    const auto f = figures(empId, empType, backPay);
    return f ? std::optional<Money>(f->cumulative.current) : std::nullopt;
}

std::optional<bool> IsCumulativePayPeriod(Database &db, const BackPayMonth &payPeriod)
{
    const auto method = WageSheetStore(db).sheetMethod(payPeriod.year, payPeriod.month, 0);
    if (!method) {
        return std::nullopt;
    }
    // Nothing when the pay period's sheet method cannot be read, so a caller cannot mistake a
    // failed lookup for a month-by-month period.
    return *method == TaxMethod::Cumulative;
}

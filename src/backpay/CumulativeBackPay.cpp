#include "backpay/CumulativeBackPay.h"

#include "backpay/BackPayTax.h"
#include "backpay/BackPayTexts.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "org/TaxProfileStore.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/WageSheetStore.h"
#include "payroll/YearToDateStore.h"
#include "tax/TaxRates.h"

#include <sqlite3.h>

namespace {

Money notBelowZero(Money m)
{
    return m < Money() ? Money() : m;
}

QString textArgument(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

struct FunctionData
{
    std::shared_ptr<const CumulativeBackPay> figures;
};

void taxFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *data = static_cast<const FunctionData *>(sqlite3_user_data(context));
    const Money backPay = Money::fromRaw(
        sqlite3_value_type(argv[2]) == SQLITE_NULL ? 0 : sqlite3_value_int64(argv[2]));
    const auto tax = data->figures->tax(textArgument(argv[0]), textArgument(argv[1]), backPay);
    if (!tax) {
        const QByteArray message = TaxRates::failureMessage(TaxRates::Kind::Annual).toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
        return;
    }
    sqlite3_result_int64(context, tax->raw());
}

void destroyData(void *data)
{
    delete static_cast<FunctionData *>(data);
}

} // namespace

std::optional<CumulativeBackPay> CumulativeBackPay::read(Database &db, const TaxRates &rates,
                                                         const BackPayMonth &payPeriod)
{
    const auto yearToDate = YearToDateStore(db).read(payPeriod.year, payPeriod.month, true);
    const auto profiles = TaxProfileStore(db).all();
    if (!yearToDate || !profiles) {
        return std::nullopt;
    }
    CumulativeBackPay c;
    c.m_annual = rates.annual();
    c.m_monthly = rates.monthly();
    c.m_period = payPeriod;
    for (const auto &[empId, profile] : *profiles) {
        Base &b = c.m_bases[EmpCodeKey(empId)];
        b.profile = profile;
        b.known = true;
    }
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
    return *method == TaxMethod::Cumulative;
}

QString CumulativeBackPayTaxSql(const QString &backPay)
{
    return QStringLiteral("CumulativeBackPayTax(%1, %2, %3)")
        .arg(QuoteIdent(BackPayText::empIdColumn()), QuoteIdent(BackPayText::typeColumn()),
             backPay);
}

bool RegisterCumulativeBackPayTax(Database &db, std::shared_ptr<const CumulativeBackPay> figures)
{
    if (!db.handle()) {
        db.setError(BackPayNeedsFileMessage());
        return false;
    }
    auto *data = new FunctionData{std::move(figures)};
    // The engine owns `data` from here on, also when it refuses the function.
    const int rc = sqlite3_create_function_v2(db.handle(), "CumulativeBackPayTax", 3, SQLITE_UTF8,
                                              data, taxFunction, nullptr, nullptr, destroyData);
    if (rc != SQLITE_OK) {
        db.setError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
        return false;
    }
    return true;
}

#include "backpay/BackPayView.h"

#include "backpay/BackPayTax.h"
#include "backpay/CumulativeBackPay.h"
#include "backpay/BackPayTexts.h"
#include "db/Database.h"
#include "db/Sql.h"

namespace {

using Kind = BackPayGridColumn::Kind;

QString sumOf(const QStringList &terms)
{
    return terms.isEmpty() ? QStringLiteral("0") : u'(' + terms.join(QStringLiteral(" + ")) + u')';
}

} // namespace

QString BackPayViewSql(const BackPayMonths &months, bool oneEmployee, bool cumulative)
{
    using namespace BackPayText;
    QStringList select{QStringLiteral("ReissueTemp.*")};
    QStringList backPay;
    QStringList taxes;
    for (const BackPayMonth &m : months) {
        select << (cumulative ? QStringLiteral("0") : BackPayTaxSql(m)) + QStringLiteral(" as ") +
                      QuoteIdent(m.taxColumn());
        backPay << QuoteIdent(m.backPayColumn());
        taxes << BackPayTaxSql(m);
    }
    const QString tax = cumulative ? CumulativeBackPayTaxSql(sumOf(backPay)) : sumOf(taxes);
    select << sumOf(backPay) + QStringLiteral(" as ") + QuoteIdent(totalColumn());
    select << tax + QStringLiteral(" as ") + QuoteIdent(taxColumn());
    select << sumOf(backPay) + QStringLiteral(" - ") + tax + QStringLiteral(" as ") +
                  QuoteIdent(netColumn());
    return QStringLiteral("select %1 from ReissueTemp%2 order by %3 collate PINYIN, %4")
        .arg(select.join(QStringLiteral(", ")),
             oneEmployee ? QStringLiteral(" where %1 = ?").arg(QuoteIdent(empIdColumn()))
                         : QString(),
             QuoteIdent(deptColumn()), QuoteIdent(empIdColumn()));
}

QList<BackPayGridColumn> BackPayViewColumns(const BackPayMonths &months)
{
    using namespace BackPayText;
    QList<BackPayGridColumn> columns{
        {deptColumn(), Kind::Text, true, {}},     {nameColumn(), Kind::Text, true, {}},
        {typeColumn(), Kind::Text, false, {}},    {yearColumn(), Kind::Number, false, {}},
        {monthColumn(), Kind::Number, false, {}}, {empIdColumn(), Kind::Text, true, {}}};
    for (const BackPayMonth &m : months) {
        columns.append({m.backPayColumn(), Kind::Money, true, m});
        columns.append({m.taxableColumn(), Kind::Money, false, {}});
        columns.append({m.deductionColumn(), Kind::Money, false, {}});
    }
    for (const BackPayMonth &m : months) {
        columns.append({m.taxColumn(), Kind::Money, false, {}});
    }
    for (const QString &total : {totalColumn(), taxColumn(), netColumn()}) {
        columns.append({total, Kind::Money, true, {}});
    }
    return columns;
}

std::optional<BackPayGrid> ReadBackPayView(Database &db, const TaxRates &rates,
                                           const BackPayMonths &months)
{
    if (!RegisterBackPayTax(db, rates)) {
        return std::nullopt;
    }
    return BackPayGrid::read(db, BackPayViewSql(months), {}, BackPayViewColumns(months));
}

std::optional<BackPayGrid> ReadBackPayView(Database &db, const BackPayMonths &months,
                                           bool cumulative)
{
    return BackPayGrid::read(db, BackPayViewSql(months, false, cumulative), {},
                             BackPayViewColumns(months));
}

std::optional<BackPayGrid> ReadBackPayViewRow(Database &db, const BackPayMonths &months,
                                              const QString &empId, bool cumulative)
{
    return BackPayGrid::read(db, BackPayViewSql(months, true, cumulative), {empId},
                             BackPayViewColumns(months));
}

std::optional<bool> RegisterBackPayFunctions(Database &db, const TaxRates &rates,
                                             const BackPayMonth &payPeriod,
                                             std::shared_ptr<const CumulativeBackPay> *figures)
{
    if (!RegisterBackPayTax(db, rates)) {
        return std::nullopt;
    }
    const auto cumulative = IsCumulativePayPeriod(db, payPeriod);
    if (!cumulative || !*cumulative) {
        return cumulative;
    }
    auto read = CumulativeBackPay::read(db, rates, payPeriod);
    if (!read) {
        return std::nullopt;
    }
    auto shared = std::make_shared<const CumulativeBackPay>(std::move(*read));
    if (!RegisterCumulativeBackPayTax(db, shared)) {
        return std::nullopt;
    }
    if (figures) {
        *figures = std::move(shared);
    }
    return true;
}

QStringList BackPayViewComputedColumns(const BackPayMonths &months)
{
    QStringList names;
    for (const BackPayMonth &m : months) {
        names << m.taxColumn();
    }
    return names << BackPayText::totalColumn() << BackPayText::taxColumn()
                 << BackPayText::netColumn();
}

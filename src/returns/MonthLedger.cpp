/*
 * Reads one month's posted ledger rows with each employee's current ID type and tax status. It
 * then joins the cumulative withholding figures onto wage and back-pay rows and the month's funds
 * onto wage rows. ReadMonthLedger returns nothing as soon as any of its three reads fails.
 * IncomeItemOf maps a ledger income type to the item name the forms print.
 */
#include "returns/MonthLedger.h"

#include "db/Database.h"
#include "org/IdType.h"
#include "tax/CumulativeLedger.h"
#include "tax/TaxStatus.h"

#include <QHash>

QString IncomeItemOf(const QString &taxType)
{
    static const QHash<QString, QString> items{
        {LedgerType::Wage, QStringLiteral("正常工资薪金所得")},
        {LedgerType::Bonus, QStringLiteral("全年一次性奖金收入")},
        {LedgerType::BackPay, QStringLiteral("正常工资薪金所得")},
        {QStringLiteral("劳务报酬收入"), QStringLiteral("劳务报酬所得")},
        {QStringLiteral("稿酬所得"), QStringLiteral("稿酬所得")},
        {QStringLiteral("特许权使用费所得"), QStringLiteral("特许权使用费所得")},
        {QStringLiteral("财产租赁所得"), QStringLiteral("财产租赁所得")},
        {QStringLiteral("利息股息偶然所得"), QStringLiteral("利息、股息、红利所得")},
        {QStringLiteral("承包经营收入"), QStringLiteral("经营所得")},
        {QStringLiteral("其他所得"), QStringLiteral("其他所得")}};
    // Types missing from the map come back unchanged because the key is its own default. Back pay
    // shares the wage item.
    return items.value(taxType, taxType);
}

std::optional<MonthLedger> ReadMonthLedger(Database &db, ReturnPeriod period)
{
    // Wages, bonus, back pay, then the rest, each employee's together.
    Statement st = db.prepare(QStringLiteral(
        "select t.ID, t.TaxType, t.EmpId, t.EmpName, t.EmpCardNo, t.EmpType, t.Income, "
        "t.MinusFare, t.TaxIncome, t.TaxRate, t.TakeOutMoney, t.TaxMoney, e.IDType, e.TaxStatus "
        "from TaxIncome t left join Employee e on e.EmpID = t.EmpId "
        "where t.TaxYear = ? and t.TaxMonth = ? "
        "order by t.EmpId, case t.TaxType when ? then 0 when ? then 1 when ? then 2 else 3 end, "
        "t.ID"));
    // Binds the five placeholders in order: year, month, and the three types that the order-by
    // ranks 0, 1 and 2.
    if (!st.isValid() || !st.bindAll({period.year, period.month, LedgerType::Wage,
                                      LedgerType::Bonus, LedgerType::BackPay})) {
        return std::nullopt;
    }
    MonthLedger ledger;
    const auto money = [&st](int c) { return Money::fromRaw(st.int64(c)); };
    while (st.next()) {
        MonthLedgerRow r;
        r.id = st.int64(0);
        r.taxType = st.text(1);
        r.empId = st.text(2);
        r.empName = st.text(3);
        r.cardNo = st.text(4);
        // Columns 12 and 13 come from the left-joined Employee row and may be NULL when no record
        // matches. The posted card number and EmpType go along with them.
        r.idType = IdTypeOf(st.text(12), r.cardNo);
        r.status = TaxStatusOf(st.text(13), st.text(5));
        r.income = money(6);
        r.minusFare = money(7);
        r.taxIncome = money(8);
        r.taxRate = money(9);
        r.quickDeduct = money(10);
        r.taxMoney = money(11);
        ledger.rows.push_back(std::move(r));
    }
    // A false ok() after the loop means a read error rather than the end of the rows, so a partial
    // ledger is not returned.
    if (!st.ok()) {
        return std::nullopt;
    }
    QHash<qint64, WithholdingFigures> figures;
    // Figures are keyed by TaxIncome ID so they can be matched to ledger rows below. Only wage and
    // back-pay types are read.
    for (const QString &type : {LedgerType::Wage, LedgerType::BackPay}) {
        const auto rows = CumulativeLedger::readMonth(db, period.year, period.month, type);
        if (!rows) {
            return std::nullopt;
        }
        for (const CumulativeLedgerRow &c : *rows) {
            figures.insert(c.taxIncomeId, c.figures);
        }
    }
    const auto funds = ReadPostedFunds(db, period.year, period.month);
    if (!funds) {
        return std::nullopt;
    }
    for (MonthLedgerRow &r : ledger.rows) {
        const auto f = figures.constFind(r.id);
        if (f != figures.constEnd()) {
            r.figures = *f;
            // A matched row takes its status from the cumulative figures, replacing the one
            // derived from the employee record.
            r.status = f->status;
        } else if (r.taxType == LedgerType::Wage) {
            // A single wage row without cumulative figures is enough to mark the whole month.
            ledger.wagesWithheldMonthly = true;
        }
        if (r.taxType == LedgerType::Wage) {
            r.funds = funds->value(r.empId);
        }
    }
    return ledger;
}

/*
 * Reads the pending back-pay sheet (ReissueTemp) into a grid and fills in its worked-out columns.
 * readView builds the select from sheetColumns, asks BackPayGrid::read to lay the result out by
 * BackPayViewColumns with workedOutColumns extra slots per row, then fillTaxes finds every slot by
 * column name and writes each row's month taxes and three totals from BackPayTaxes::of. The stored
 * part of BackPayViewColumns must list the same columns in the same order as sheetColumns, and the
 * worked-out columns must come after them and number exactly workedOutColumns. The whole view and
 * the one-employee view share this path and differ only in the where clause.
 */
#include "backpay/BackPayView.h"

#include "backpay/BackPayTax.h"
#include "backpay/BackPayTexts.h"
#include "db/Database.h"
#include "db/Sql.h"

namespace {

using Kind = BackPayGridColumn::Kind;

// The worked-out columns after the stored ones: each month's tax and the three totals.
int workedOutColumns(const BackPayMonths &months)
{
    // One tax column per month plus 合计补发工资, 扣税 and 实际补发: three months give 3 + 3 = 6 columns,
    // matching what BackPayViewColumns appends after the stored ones.
    return int(months.size()) + 3;
}

// The columns of ReissueTemp in their order: the six fixed ones, then each month's three.
QStringList sheetColumns(const BackPayMonths &months)
{
    using namespace BackPayText;
    // This order must match the stored part of BackPayViewColumns, since the grid lays the
    // selected values out by that column list.
    QStringList columns{deptColumn(), nameColumn(),  typeColumn(),
                        yearColumn(), monthColumn(), empIdColumn()};
    for (const BackPayMonth &m : months) {
        columns << m.backPayColumn() << m.taxableColumn() << m.deductionColumn();
    }
    return columns;
}

QString viewSql(const BackPayMonths &months, bool oneEmployee)
{
    using namespace BackPayText;
    // %2 is empty for the whole sheet or a where on 员工编号 bound to the single parameter; rows sort
    // by department in pinyin order, then by employee code.
    return QStringLiteral("select %1 from ReissueTemp%2 order by %3 collate PINYIN, %4")
        .arg(QuoteIdents(sheetColumns(months)),
             oneEmployee ? QStringLiteral(" where %1 = ?").arg(QuoteIdent(empIdColumn()))
                         : QString(),
             QuoteIdent(deptColumn()), QuoteIdent(empIdColumn()));
}

// Works out the taxes and totals of every row of a view read from the sheet.
bool fillTaxes(Database &db, BackPayGrid &grid, const BackPayMonths &months,
               const BackPayTaxes &taxes)
{
    using namespace BackPayText;
    // The slots are looked up once by column name before the row loop, so each row is read and
    // written by index only.
    struct MonthSlots
    {
        int backPay, taxable, deduction, tax;
    };
    QVarLengthArray<MonthSlots, 12> monthSlots;
    for (const BackPayMonth &m : months) {
        monthSlots.append({grid.slotOf(m.backPayColumn()), grid.slotOf(m.taxableColumn()),
                      grid.slotOf(m.deductionColumn()), grid.slotOf(m.taxColumn())});
    }
    const int empId = grid.slotOf(empIdColumn());
    const int empType = grid.slotOf(typeColumn());
    const int total = grid.slotOf(totalColumn());
    const int tax = grid.slotOf(taxColumn());
    const int net = grid.slotOf(netColumn());
    BackPayRowAmounts amounts;
    QString error;
    // The first row whose taxes cannot be worked out stops the whole view: its error goes to the
    // database and the rows after it stay unfilled.
    for (int r = 0; r < grid.rowCount(); ++r) {
        BackPayGridRow &row = grid.row(r);
        amounts.clear();
        for (const MonthSlots &s : monthSlots) {
            amounts.append({Money::fromRaw(row.values[size_t(s.backPay)]),
                            Money::fromRaw(row.values[size_t(s.taxable)]),
                            Money::fromRaw(row.values[size_t(s.deduction)])});
        }
        const auto worked = taxes.of(row.texts.at(empId), row.texts.at(empType), amounts, error);
        if (!worked) {
            db.setError(error);
            return false;
        }
        // worked->months is in the order the amounts were appended, which is the order of
        // monthSlots, so m indexes both.
        for (qsizetype m = 0; m < monthSlots.size(); ++m) {
            row.values[size_t(monthSlots[m].tax)] = worked->months[m].raw();
        }
        row.values[size_t(total)] = worked->total.raw();
        row.values[size_t(tax)] = worked->tax.raw();
        row.values[size_t(net)] = worked->net().raw();
    }
    return true;
}

std::optional<BackPayGrid> readView(Database &db, const BackPayMonths &months,
                                    const BackPayTaxes &taxes, const QVariantList &params)
{
    // A non-empty parameter list selects the one-employee form of the query.
    auto grid = BackPayGrid::read(db, viewSql(months, !params.isEmpty()), params,
                                  BackPayViewColumns(months), workedOutColumns(months));
    if (!grid || !fillTaxes(db, *grid, months, taxes)) {
        return std::nullopt;
    }
    return grid;
}

} // namespace

// Each column is name, kind, shown and the month it holds back pay for; only the back-pay columns
// carry a month, and that month is what makes a cell typeable (the window's writer refuses any
// column without one).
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
    // Worked out (workedOutColumns): after every stored column.
    for (const BackPayMonth &m : months) {
        // The per-month tax columns are kept but hidden; only the totals are shown.
        columns.append({m.taxColumn(), Kind::Money, false, {}});
    }
    for (const QString &total : {totalColumn(), taxColumn(), netColumn()}) {
        columns.append({total, Kind::Money, true, {}});
    }
    return columns;
}

std::optional<BackPayGrid> ReadBackPayView(Database &db, const BackPayMonths &months,
                                           const BackPayTaxes &taxes)
{
    return readView(db, months, taxes, {});
}

std::optional<BackPayGrid> ReadBackPayViewRow(Database &db, const BackPayMonths &months,
                                              const QString &empId, const BackPayTaxes &taxes)
{
    // The employee code is the one bound parameter of the where clause.
    return readView(db, months, taxes, {empId});
}

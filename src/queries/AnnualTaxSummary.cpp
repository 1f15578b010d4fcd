/*
 * Builds one employee's yearly tax statement over TaxIncome: a row per month with income and tax
 * summed per group of tax types, then a total row, once for the grid and once for an export with
 * Chinese titles. groupSums writes the sum expressions and appends their type values to params, so
 * text and params must be built in the order the placeholders appear. RunAnnualTax checks the
 * input, resolves the employee, stores the export statement and runs the grid.
 */
#include "queries/AnnualTaxSummary.h"

#include "base/Settings.h"
#include "db/Sql.h"
#include "queries/QueryTexts.h"

namespace {

// A group of tax types: the grid's income and tax column names, the TaxType values counted, and
// the export titles.
struct IncomeGroup
{
    QString income;
    QString tax;
    QStringList types; // empty: every row
    QString incomeTitle;
    QString taxTitle;
};

// In the grid's column order; the export puts wages first.
const QList<IncomeGroup> &groups()
{
    // The last group has no types, so its sums take every row: the totals.
    static const QList<IncomeGroup> all{
        {QStringLiteral("OtherIncome"),
         QStringLiteral("OtherTaxMoney"),
         {QStringLiteral("其他所得")},
         QStringLiteral("其他收入所得"),
         QStringLiteral("其他收入税金")},
        {QStringLiteral("ContingencyIncome"),
         QStringLiteral("ContingencyTaxMoney"),
         {QStringLiteral("利息股息偶然所得")},
         QStringLiteral("股息利息红利所得"),
         QStringLiteral("股息利息红利税金")},
        {QStringLiteral("ServeIncome"),
         QStringLiteral("ServeTaxMoney"),
         {QStringLiteral("劳务报酬收入")},
         QStringLiteral("劳务报酬所得"),
         QStringLiteral("劳务报酬税金")},
        {QStringLiteral("ManageIncome"),
         QStringLiteral("ManageTaxMoney"),
         {QStringLiteral("承包经营收入")},
         QStringLiteral("承包经营所得"),
         QStringLiteral("承包经营税金")},
        {QStringLiteral("wageIncome"),
         QStringLiteral("wageTaxMoney"),
         {QStringLiteral("工资所得税"), QStringLiteral("一次性奖金"), QStringLiteral("补发工资")},
         QStringLiteral("工资薪金所得"),
         QStringLiteral("工资薪金税金")},
        {QStringLiteral("SumIncome"),
         QStringLiteral("Sumtax"),
         {},
         QStringLiteral("收入合计"),
         QStringLiteral("税金合计")}};
    return all;
}

// The export's order: wages, contract, labour, interest, other, totals.
const QList<int> kExportOrder{4, 3, 2, 1, 0, 5};

// The sums of every group, as c3, c4, … ; the types go in as bound values.
QString groupSums(QVariantList &params, bool withAliases)
{
    QString list;
    // Aliases start at c3, since c0 to c2 hold month, code and name.
    int alias = 3;
    for (const IncomeGroup &g : groups()) {
        QString when;
        if (!g.types.isEmpty()) {
            when = QStringLiteral("case when TaxType in (") +
                   QStringList(g.types.size(), QStringLiteral("?")).join(u',') +
                   QStringLiteral(") then ");
            // The types are appended twice because the case appears twice, for Income and for
            // TaxMoney: the wage group's three types add six values.
            params += QVariantList(g.types.cbegin(), g.types.cend());
            params += QVariantList(g.types.cbegin(), g.types.cend());
        }
        const QString end = when.isEmpty() ? QString() : QStringLiteral(" end");
        for (const QString &column : {QStringLiteral("Income"), QStringLiteral("TaxMoney")}) {
            // A row of another type gives NULL, which sum() skips: ", sum(case when TaxType in (?)
            // then Income end)".
            list += QStringLiteral(", sum(") + when + column + end + u')';
            if (withAliases) {
                // Six groups give c3 to c14: group g's income is c(3+2g), its tax c(4+2g).
                list += QStringLiteral(" as c") + QString::number(alias++);
            }
        }
    }
    return list;
}

} // namespace

AnnualTaxStatements AnnualTaxStatement(int year, const QString &empId)
{
    const QString where =
        QStringLiteral(" from TaxIncome where TaxYear = ? and EmpId = ? collate FOLD");
    // One row per month. Its code and name are those of the month's last ledger row, so a
    // name changed within a month cannot list the month twice.
    QVariantList params;
    const QString monthSums = groupSums(params, true);
    QString sums;
    for (int c = 3; c < 3 + 2 * int(groups().size()); ++c) {
        sums += QStringLiteral(", g.c%1").arg(c);
    }
    // c0 is the month number after a space, so month 3 shows as ' 3'.
    const QString rows = QStringLiteral("' ' || g.m as c0, l.EmpId as c1, l.EmpName as c2") + sums +
                         QStringLiteral(", g.m as m, g.lastId from (select TaxMonth as m, "
                                        "max(ID) as lastId") +
                         monthSums + where +
                         QStringLiteral(" group by TaxMonth) g join TaxIncome l on l.ID = g.lastId");
    // The month subquery's type values went into params first, so its year and code follow them,
    // before the total's.
    params << year << empId;
    const QString totalSums = groupSums(params, false);
    // Grouped by the one year, so that a year without ledger rows has no total row either
    // and the result is empty.
    const QString total = QStringLiteral("'") + QueryText::AnnualTotalLabel +
                          QStringLiteral("', ' ', ' '") + totalSums + QStringLiteral(", 13, null") +
                          where + QStringLiteral(" group by TaxYear");
    params << year << empId;

    QStringList names{QStringLiteral("Smonth"), QStringLiteral("EmpId"), QStringLiteral("EmpName")};
    QStringList money;
    for (const IncomeGroup &g : groups()) {
        money << g.income << g.tax;
    }
    names += money;
    const QString orderBy = QStringLiteral("m");

    AnnualTaxStatements result;
    result.grid = {WithTotalRow(names, rows, total, orderBy), params, money};

    QStringList exportNames{QStringLiteral("月份"), QStringLiteral("职工编号"),
                            QStringLiteral("职工姓名")};
    QStringList exportMoney;
    QString select = QStringLiteral("select c0 as 月份, c1 as 职工编号, c2 as 职工姓名");
    // Each export column is read from its group's alias, so reordering moves only columns: wages,
    // group 4, come from c11 and c12.
    for (int g : kExportOrder) {
        const IncomeGroup &group = groups().at(g);
        select += QStringLiteral(", c%1 as ").arg(3 + 2 * g) + QuoteIdent(group.incomeTitle) +
                  QStringLiteral(", c%1 as ").arg(4 + 2 * g) + QuoteIdent(group.taxTitle);
        exportMoney << group.incomeTitle << group.taxTitle;
    }
    // Month rows get k 0 and the total k 1, so ordering by k, then m puts the total last.
    result.exported = {select + QStringLiteral(" from (select 0 as k, ") + rows +
                           QStringLiteral(" union all select 1, ") + total +
                           QStringLiteral(") u order by k, ") + orderBy,
                       params, exportMoney};
    return result;
}

QueryRun RunAnnualTax(Database &db, const AnnualTaxInput &input, const EmpPicker &pick)
{
    if (input.year.trimmed().isEmpty()) {
        return QueryRun::refused(QueryText::ChooseYear);
    }
    if (input.code.trimmed().isEmpty() && input.name.trimmed().isEmpty()) {
        return QueryRun::refused(QueryText::EnterEmployee);
    }
    const QString empId = ResolveEmployee(db, input.code, input.name, pick);
    if (empId.isEmpty()) {
        return QueryRun::refused(QueryText::NoSuchEmployee);
    }
    bool ok = false;
    // The year is parsed only after the employee is found; a year that is not a number ends as
    // NoData.
    const int year = input.year.trimmed().toInt(&ok);
    if (!ok) {
        return QueryRun::refused(QueryText::NoData);
    }
    const AnnualTaxStatements statements = AnnualTaxStatement(year, empId);
    // The export statement goes to sql.ini before the grid runs, so it is written even when the
    // year has no rows.
    WriteIniString(QStringLiteral("sql.ini"), QStringLiteral("sql"), QStringLiteral("sql"),
                   ReadableSql(statements.exported));
    auto grid = RunGrid(db, statements.grid);
    if (!grid || grid->isEmpty()) {
        return QueryRun::refused(QueryText::NoData);
    }
    QueryRun run;
    // The name is read from the first row's name column; year "2024" gives "2024年 " followed by
    // it.
    run.heading = input.year.trimmed() + QStringLiteral("年 ") + grid->displayText(0, 2) +
                  QStringLiteral(" 个人所得税情况一览表");
    run.grid = std::move(grid);
    run.exportStatement = statements.exported;
    return run;
}

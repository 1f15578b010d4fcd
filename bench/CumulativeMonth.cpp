// The twelfth month of a year withheld the cumulative way, for 100,000 employees in 100
// departments with 10 wage items, one in three declaring a child: generating the sheet,
// computing every row and posting it, beside the same raw-insert floors as the delivered month
// (PayrollFloors.h). Eleven posted months lie before it, so every phase reads the year so far
// (1.1 million wage and ledger rows), as posting leaves them: with the year's sums kept through
// November; each should stay within 3 times its floor (generate_x, compute_x; posting, which
// writes every wage row of the month again besides the ledger's, against both floors together,
// post_both_x, as the delivered month's benchmark judges it). MonthFromRows: the same month
// when the sums are not kept (the year read from its rows, as after a change to an earlier
// month); MonthByTheMonth: the delivered month on the same file.
//
// EditOneRow: typing one amount into a cumulative sheet of 100 and of 100,000 rows (the row
// computed from the year read when the sheet was loaded, written, the totals moved); the two
// should cost the same: the larger prints its ratio to the smaller (x_100_rows).

#include "PayrollCompany.h"
#include "PayrollFloors.h"

#include "payroll/WageItemRules.h"
#include "payroll/WageSheetModel.h"
#include "payroll/YearToDateStore.h"
#include "tax/TaxSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kMonthEmployees = 100000;
constexpr int kSmallSheet = 100;
constexpr int kYear = 2026;
using bench::Company;

// Months 1 to `months` of the year as posting leaves them, written straight in: every
// employee's wage row, his ledger row with the tax withheld, the month's items and method; the
// company on the cumulative method; a child declared by one employee in three.
void postEarlierMonths(Company &company, int months, TaxMethod method = TaxMethod::Cumulative)
{
    Database &db = company.db;
    ScriptedMessageService messages;
    Transaction tx(db);
    // The item columns, as the first generation of the year would have added them.
    bool ok = AddMissingItemColumns(db) && ChangeTaxMethod(db, messages, method) &&
              LoadTodaysLawRates(db, company.rates, messages) &&
              db.exec(QStringLiteral(
                  "insert into SpecialDeduction (EmpId, Kind, MonthlyAmount, FromMonth) select "
                  "EmpID, '子女教育', 20000000, '2026-01' from Employee where rowid % 3 = 0"));
    for (int m = 1; ok && m <= months; ++m) {
        ok = db.exec(QStringLiteral(
                 "insert into Wage (WageYear, WageMonth, WageTimes, WageState, EmpId, EmpName, "
                 "EmpType, DeptName, 基本工资, 岗位工资, 绩效工资, 交通补贴, 餐费补贴, 病假扣款, "
                 "工会会费, 养老保险金, 医疗保险金, 住房公积金, 应发工资, 应税工资, 实发工资, "
                 "减除费用, 纳税额) select ?, ?, 1, '已完成', e.EmpID, e.EmpName, e.EmpType, "
                 "d.DeptName, 200000000 + (e.rowid % 50) * 10000000, 50000000, 30000000, "
                 "20000000, 15000000, 0, 1000000, 16000000, 4000000, 20000000, 315000000, "
                 "240000000, 270000000, 50000000, 5000000 from Employee e join Department d on "
                 "d.DeptID = e.DeptID"),
                     {kYear, m}) &&
             db.exec(QStringLiteral(
                 "insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, EmpCardNo, "
                 "EmpType, DeptID, FactIncome, Income, MinusFare, TaxIncome, TaxRate, "
                 "TakeOutMoney, TaxMoney, TaxDate) select ?, ?, '工资所得税', EmpID, EmpName, "
                 "IDCardNo, EmpType, DeptID, 240000000, 240000000, 50000000, 0, 300, 0, "
                 "5000000, '2026-01-28' from Employee"),
                     {kYear, m}) &&
             db.exec(QStringLiteral("insert into WageItem (ItemYear, ItemMonth, ItemName, ItemType, "
                                    "ReadOnly) select ?, ?, ItemName, ItemType, ReadOnly from "
                                    "Dict_Item where IsInUse = 1"),
                     {kYear, m}) &&
             db.exec(QStringLiteral("insert into WageSheetMethod (WageYear, WageMonth, WageTimes, "
                                    "TaxMethod) values (?, ?, 1, ?)"),
                     {kYear, m, TaxMethodName(method)});
    }
    // Posting keeps the year's sums through the month it posts.
    ok = ok && YearToDateStore(db).remember(kYear, months);
    if (!ok || !tx.commit()) {
        qFatal("cannot write the earlier months: %s", qPrintable(db.lastError()));
    }
}

void Month(benchmark::State &state)
{
    bench::monthBenchmark(state, kMonthEmployees, kYear, 12,
                          [](Company &company) { postEarlierMonths(company, 11); });
}

void MonthFromRows(benchmark::State &state)
{
    bench::monthBenchmark(state, kMonthEmployees, kYear, 12, [](Company &company) {
        postEarlierMonths(company, 11);
        if (!company.db.exec(QStringLiteral("delete from YearToDateState"))) {
            qFatal("cannot forget the year's sums");
        }
    });
}

// The delivered month on the same file, for comparison: what writing a month into a year of a
// million rows costs whatever the method.
void MonthByTheMonth(benchmark::State &state)
{
    bench::monthBenchmark(state, kMonthEmployees, kYear, 12, [](Company &company) {
        postEarlierMonths(company, 11, TaxMethod::Monthly);
    });
}

void EditOneRow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Company company(rows);
    postEarlierMonths(company, 11);
    ScriptedMessageService messages;
    CountingProgress progress;
    GenerateWageSheet(company.db, company.rates, messages, kYear, 12, {1, false}, false, progress);
    company.fillAmounts(kYear, 12);
    WageSheet sheet(company.db, company.rates);
    sheet.load(kYear, 12, 1);
    WageSheetModel model(sheet);
    model.reload();
    if (!sheet.isCumulative()) {
        state.SkipWithError("the sheet is not withheld cumulatively");
        return;
    }
    const int column = model.columnOfMoney(sheet.layout().indexOf(QStringLiteral("岗位工资")));
    int i = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const int row = (i * 7919) % rows;
        const Money amount = Money::fromYuan(400 + i % 300);
        if (!model.setData(model.index(row, column), QVariant::fromValue(amount))) {
            state.SkipWithError("edit failed");
            break;
        }
        ++i;
    }
    const double us = double(timer.nsecsElapsed()) / 1e3 / double(std::max<qint64>(1, i));
    // The sheet of 100 rows runs first: the time of one edit there, for the larger to compare.
    static double smallSheetUs = 0;
    if (rows == kSmallSheet) {
        smallSheetUs = us;
    } else if (smallSheetUs > 0) {
        state.counters["x_100_rows"] = us / smallSheetUs;
    }
    state.counters["rows"] = rows;
    state.counters["edit_us"] = us;
}

} // namespace

BENCHMARK(Month)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MonthFromRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MonthByTheMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EditOneRow)->Arg(kSmallSheet)->Arg(kMonthEmployees)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

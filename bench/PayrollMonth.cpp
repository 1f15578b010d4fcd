// A month's wages for 100,000 employees in 100 departments with 10 wage items: generating the
// sheet, computing every row and posting it, each beside its floor measured in the same run:
// the same number of Wage rows (generate, compute) or TaxIncome rows (post) inserted through
// the raw sqlite3 API in one transaction. Each phase should stay within 3 times its floor; the
// ratios are printed as counters. Posting writes both kinds of row (the ledger rows, and every
// wage row again with its new state): post_x compares it with the ledger rows alone,
// post_both_x with both floors together.
//
// LoadSheet: a sheet of 100,000 rows read into memory and its model (with the totals) made
// ready, which is what opening it in the wage window costs before anything is drawn.
//
// EditOneRow: typing one amount into the sheet's model (recompute the row, write it, move the
// totals) on sheets of 100 and of 100,000 rows; the two should cost the same.

#include "PayrollCompany.h"
#include "PayrollFloors.h"

#include "base/MessageService.h"
#include "base/Money.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "payroll/WageGeneration.h"
#include "payroll/WagePosting.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetModel.h"
#include "payroll/WageSheetStore.h"
#include "tax/TaxRates.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMonthEmployees = 100000;
using bench::Company;

void Month(benchmark::State &state)
{
    bench::monthBenchmark(state, kMonthEmployees, 2005, 3, [](Company &) {});
}

void EditOneRow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Company company(rows);
    ScriptedMessageService messages;
    CountingProgress progress;
    GenerateWageSheet(company.db, company.rates, messages, 2005, 3, {1, false}, false, progress);
    company.fillAmounts(2005, 3);
    WageSheet sheet(company.db, company.rates);
    sheet.load(2005, 3, 1);
    WageSheetModel model(sheet);
    model.reload();
    const int column = model.columnOfMoney(sheet.layout().indexOf(QStringLiteral("岗位工资")));
    int i = 0;
    for (auto _ : state) {
        const int row = (i * 7919) % rows;
        const Money amount = Money::fromYuan(400 + i % 300);
        if (!model.setData(model.index(row, column), QVariant::fromValue(amount))) {
            state.SkipWithError("edit failed");
            break;
        }
        ++i;
    }
    state.counters["rows"] = rows;
}

void LoadSheet(benchmark::State &state)
{
    Company company(kMonthEmployees);
    ScriptedMessageService messages;
    CountingProgress progress;
    GenerateWageSheet(company.db, company.rates, messages, 2005, 3, {1, false}, false, progress);
    company.fillAmounts(2005, 3);
    for (auto _ : state) {
        WageSheet sheet(company.db, company.rates);
        WageSheetModel model(sheet);
        if (!sheet.load(2005, 3, 1)) {
            state.SkipWithError("load failed");
            break;
        }
        model.reload();
        benchmark::DoNotOptimize(model.total(0));
    }
    state.SetItemsProcessed(state.iterations() * kMonthEmployees);
}

} // namespace

BENCHMARK(Month)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EditOneRow)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

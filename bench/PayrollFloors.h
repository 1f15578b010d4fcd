#pragma once

// The floors a month's wages are measured against: the same number of Wage rows (generate,
// compute) or TaxIncome rows (post) inserted through the raw sqlite3 API in one transaction,
// into fresh files of the same schema, in the same run.

#include "PayrollCompany.h"
#include "RawConnection.h"

#include "base/Progress.h"
#include "payroll/WageGeneration.h"
#include "payroll/WagePosting.h"
#include "payroll/WageSheet.h"

#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// `rows` rows inserted through the raw API into a fresh file: the year and month, then `texts`
// text values (the first one a distinct code), then amounts up to `columns`.
inline double rawInsertMs(const QString &path, const char *sql, int texts, int columns, int rows)
{
    RawConnection db(path);
    QElapsedTimer timer;
    timer.start();
    const std::string text = "部门";
    const bool inserted = db.insertRows(sql, rows, [&](sqlite3_stmt *st, int i) {
        sqlite3_bind_int(st, 1, 2005);
        sqlite3_bind_int(st, 2, 3);
        bindText(st, 3, "E" + std::to_string(100000 + i));
        for (int c = 4; c < 3 + texts; ++c) {
            bindText(st, c, text);
        }
        for (int c = 3 + texts; c <= columns; ++c) {
            sqlite3_bind_int64(st, c, qint64(1000 + i % 5000) * 10000);
        }
    });
    if (!inserted) {
        qFatal("raw insert failed: %s", db.error());
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// A wage row as generation writes it: period, state, employee, department and 19 amounts.
inline const char *const kRawWage =
    "insert into Wage (WageYear, WageMonth, EmpId, EmpName, DeptName, EmpType, WageTimes, "
    "基本工资, 岗位工资, 绩效工资, 交通补贴, 餐费补贴, 病假扣款, 应发工资, 应税工资, 工会会费, "
    "养老保险金, 医疗保险金, 住房公积金, 实发工资, 减除费用, 应纳税所得额, 适用税率, 速算扣除数, "
    "纳税额, 一次性奖金) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?)";
// A ledger row as posting writes it.
inline const char *const kRawLedger =
    "insert into TaxIncome (TaxYear, TaxMonth, EmpId, EmpName, TaxDate, EmpType, TaxType, "
    "EmpCardNo, DeptID, Address, FactIncome, Income, MinusFare, TaxIncome, TaxRate, "
    "TakeOutMoney, TaxMoney) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The three phases of a month, timed: generating the sheet (fresh), computing it (loaded and
// computed in full, after every item was given an amount) and posting it.
struct MonthTimes
{
    double generateMs = 0;
    double computeMs = 0;
    double postMs = 0;
    int ledgerRows = 0;
    QString error; // the message of a phase that failed
};

inline MonthTimes runMonth(Company &company, int year, int month)
{
    Database &db = company.db;
    ScriptedMessageService messages;
    CountingProgress progress;
    MonthTimes t;
    QElapsedTimer timer;
    timer.start();
    const auto run =
        GenerateWageSheet(db, company.rates, messages, year, month, {1, false}, false, progress);
    t.generateMs = double(timer.nsecsElapsed()) / 1e6;
    if (!run) {
        t.error = messages.lastText();
        return t;
    }
    company.fillAmounts(year, month);
    timer.restart();
    {
        WageSheet sheet(db, company.rates);
        if (!sheet.load(year, month, 1) || !sheet.computeAll(messages, progress)) {
            t.error = sheet.lastError() + messages.lastText();
            return t;
        }
    }
    t.computeMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    if (!PostWageSheet(db, company.rates, messages,
                       QDate(year, month, 28).toString(Qt::ISODate), year, month, 1, progress)) {
        t.error = messages.lastText();
        return t;
    }
    t.postMs = double(timer.nsecsElapsed()) / 1e6;
    t.ledgerRows = db.scalar(QStringLiteral("select count(*) from TaxIncome where TaxYear = ? and "
                                            "TaxMonth = ?"),
                             {year, month})
                       .value_or(0)
                       .toInt();
    return t;
}

struct MonthFloors
{
    double wageMs = 0;
    double ledgerMs = 0;

    // The phases' times and their ratios to the floors, as counters: generate_x and compute_x
    // against the wage rows, post_x against the ledger rows, post_both_x against both (posting
    // writes both kinds).
    void report(benchmark::State &state, const MonthTimes &t) const
    {
        state.counters["generate_ms"] = t.generateMs;
        state.counters["compute_ms"] = t.computeMs;
        state.counters["post_ms"] = t.postMs;
        state.counters["floor_wage_ms"] = wageMs;
        state.counters["floor_ledger_ms"] = ledgerMs;
        state.counters["generate_x"] = t.generateMs / wageMs;
        state.counters["compute_x"] = t.computeMs / wageMs;
        state.counters["post_x"] = t.postMs / ledgerMs;
        state.counters["post_both_x"] = t.postMs / (wageMs + ledgerMs);
    }
};

inline MonthFloors measureMonthFloors(int wageRows, int ledgerRows)
{
    MonthFloors f;
    Company floorWage(0, "floor-wage.mdb");
    const QString wagePath = floorWage.db.path();
    for (const auto &item : kExtraItems) {
        floorWage.db.addColumn(QStringLiteral("Wage"), QString::fromUtf8(item[0]),
                               QStringLiteral("MONEY"));
    }
    floorWage.db.close();
    f.wageMs = rawInsertMs(wagePath, kRawWage, 4, 26, wageRows);
    Company floorLedger(0, "floor-ledger.mdb");
    const QString ledgerPath = floorLedger.db.path();
    floorLedger.db.close();
    f.ledgerMs = rawInsertMs(ledgerPath, kRawLedger, 8, 17, ledgerRows);
    return f;
}

// The month's benchmark: a company of `employees`, made ready by `prepare`, its month run and
// set beside the floors; the figures as counters.
template <typename Prepare>
void monthBenchmark(benchmark::State &state, int employees, int year, int month,
                    Prepare &&prepare)
{
    for (auto _ : state) {
        state.PauseTiming();
        Company company(employees);
        prepare(company);
        const MonthTimes times = runMonth(company, year, month);
        if (!times.error.isEmpty()) {
            state.SkipWithError(qPrintable(times.error));
            break;
        }
        const MonthFloors floors = measureMonthFloors(employees, times.ledgerRows);
        state.ResumeTiming();
        state.counters["ledger_rows"] = times.ledgerRows;
        floors.report(state, times);
    }
}

} // namespace bench

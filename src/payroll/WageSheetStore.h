#pragma once

#include "base/Money.h"
#include "payroll/WageRow.h"
#include "tax/TaxLedgerWriter.h"
#include "tax/TaxMethod.h"

#include <QHash>
#include <QString>

#include <QSet>

#include <optional>
#include <vector>

class Database;
class WageSheetLayout;

// The period and state of one wage row: what the month rule and posting look at.
struct WageRowPeriod
{
    int year = 0;
    int month = 0;
    int times = 0;
    QString state;
};

// An employee a new sheet gets a row for.
struct SheetEmployee
{
    QString empName;
    QString empId;
    QString empType;
    QString deptName;
    QString deptId;
};

// What posting reads of one row: the employee, the stored amounts the ledger rows are computed
// from afresh (a fund column the table lacks reads as 0), and the employee's fields the ledger
// copies when Employee has his code exactly (otherwise the ledger looks him up itself).
struct PostingRow
{
    QString empId;
    QString empType;
    Money taxablePay; // 应税工资
    Money grossPay;   // 应发工资
    Money pension;    // 养老保险金
    Money medical;    // 医疗保险金
    Money housing;    // 住房公积金
    Money bonus;      // 一次性奖金
    std::optional<LedgerEmployee> employee;
    // False for a row that holds amounts but was never computed: gross, net, tax and the
    // deduction all still 0 (an import that stopped before its computation, in an older
    // version). Posting it would put wages without their tax into the ledger.
    bool computed = true;
};

// The SQL of the wage sheets' rows in Wage. Every query returns nothing (std::nullopt) when
// the engine failed; callers report it. Rows named "合计" are never written; readers of the
// latest row still pass over them, as every reader of Wage does.
class WageSheetStore
{
public:
    explicit WageSheetStore(Database &db) : m_db(db) {}

    Database &database() { return m_db; }

    // Some row of the month is posted.
    std::optional<bool> isMonthPosted(int year, int month);
    // The posted months up to and including the one given, of one year or of all years, in
    // time order (the months back pay can be paid for), as year and month.
    std::optional<std::vector<std::pair<int, int>>> postedMonths(int upToYear, int upToMonth,
                                                                 std::optional<int> year);
    // The row with the highest WageID (the latest sheet), or none when Wage is empty.
    std::optional<std::optional<WageRowPeriod>> latestRow();
    // The latest draft row, or none.
    std::optional<std::optional<WageRowPeriod>> latestDraft();
    // Any row of the month, or none.
    std::optional<std::optional<WageRowPeriod>> anyRowOf(int year, int month);
    // The sheet has a row for the employee code (as stored).
    std::optional<bool> hasRow(int year, int month, int run, const QString &empId);
    // Some employee exists.
    std::optional<bool> hasEmployees();
    // The rows of one sheet (run 0: every run of the month).
    std::optional<int> rowCount(int year, int month, int run);
    // Some row of the month pays a non-zero one-off bonus.
    std::optional<bool> bonusPaid(int year, int month);

    // The rows of one sheet (run 0: every run of the month), by department name and employee
    // code (`byCode`: by employee code alone), with the amounts of the layout's columns (a
    // column the table lacks reads as 0).
    std::optional<std::vector<WageRow>> readRows(const WageSheetLayout &layout, int year, int month,
                                                 int run, bool byCode = false);
    // One row by its WageID as it is stored now; none when it is gone.
    std::optional<std::optional<WageRow>> readRow(const WageSheetLayout &layout, qint64 wageId);
    // The employees in service and not flagged deleted, with their department's name, by
    // department name and employee name; the temporary staff only when asked for.
    // `byCode`: in the order of the codes instead of department and name.
    std::optional<std::vector<SheetEmployee>> sheetEmployees(bool withTempStaff,
                                                             bool byCode = false);
    // The amounts of a sheet's rows by employee code, for the columns asked for (a column the
    // table lacks reads as 0): the copy's source.
    std::optional<std::vector<std::pair<QString, std::vector<Money>>>>
    amountsByEmployee(const QStringList &columns, int year, int month, int run);
    std::optional<std::vector<PostingRow>> postingRows(int year, int month, int run);
    // The sums of some columns over every posted row of a month, by the employee code as the
    // rows hold it (the ledger's codes are the same): what the 2019 return and the e-filing
    // workbook list of the funds.
    std::optional<QHash<QString, std::vector<Money>>> postedSums(const QStringList &columns,
                                                                 int year, int month);

    // The method a sheet was generated with (the delivered one when none is recorded).
    std::optional<TaxMethod> sheetMethod(int year, int month, int run);
    bool setSheetMethod(int year, int month, int run, TaxMethod method);
    // The sheet's rows whose bonus is merged into the month's income (by WageID).
    std::optional<QSet<qint64>> mergedBonusRows(int year, int month, int run);
    bool setBonusMerged(qint64 wageId, bool merged);

    // A draft row; a posted one stays.
    bool deleteDraftRow(qint64 wageId);
    // The draft rows of one sheet; posted rows stay.
    bool deleteDraftSheet(int year, int month, int run);
    // Every draft row of every month (with what is recorded of them).
    bool clearDrafts();
    bool markPosted(int year, int month);

private:
    std::optional<std::optional<WageRowPeriod>> period(const QString &sql,
                                                       const QVariantList &params);
    // The column as a select expression: quoted, or NULL under that name when Wage lacks it.
    QString selectColumn(const QStringList &wageColumns, const QString &name) const;
    std::optional<std::vector<WageRow>>
    rowsWhere(const WageSheetLayout &layout, const QString &condition, const QVariantList &params);

    Database &m_db;
};

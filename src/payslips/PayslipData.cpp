/*
 * Builds one month's payslips from the wage sheet. LoadPayslips turns the department code into a
 * name, loads the month through loadMonth (a draft run, or the posted month), and finds the one
 * employee if one was asked for. It then picks the columns once with slipColumns, so every slip
 * shares them. Each kept row becomes a Payslip whose amounts follow those columns: sheet amounts
 * by column, and the year's figures from the row's withholding. Refusals come back in PayslipLoad,
 * and `failed` separates a read or load error from a request that nothing matches.
 */
#include "payslips/PayslipData.h"

#include "org/DepartmentStore.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemRules.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetStore.h"
#include "tax/CumulativeWithholding.h"

namespace {

// A column of the payslip: a money column of the sheet, or one of the year's figures.
struct SlipColumn
{
    QString title;
    // -1 marks a column read through `figure` from the row's cumulative figures instead of from a
    // sheet column.
    int sheetColumn = -1; // -1: a cumulative figure
    Money CumulativeFigures::*figure = nullptr;
};

// True when some row has a non-zero amount in the column; a sheet with no rows gives false, so its
// item columns are dropped.
bool paidToAnyone(const WageSheet &sheet, int column)
{
    for (const WageRow &row : sheet.rows()) {
        if (!row.amount(column).isZero()) {
            return true;
        }
    }
    return false;
}

// Item groups keep only the columns paid to someone, and the bonus appears only when paid. Gross,
// tax and net are always present, even when zero for everyone, and the three cumulative figures
// come last on a cumulative sheet only.
std::vector<SlipColumn> slipColumns(const WageSheet &sheet)
{
    const WageSheetLayout &layout = sheet.layout();
    std::vector<SlipColumn> columns;
    const auto items = [&](ItemGroup group) {
        for (int c : layout.groupColumns(group)) {
            if (paidToAnyone(sheet, c)) {
                columns.push_back({layout.name(c), c});
            }
        }
    };
    const auto result = [&](WageResult r) {
        columns.push_back({layout.name(layout.column(r)), layout.column(r)});
    };
    items(ItemGroup::Taxable);
    items(ItemGroup::TaxFree);
    items(ItemGroup::PreTax);
    if (paidToAnyone(sheet, layout.column(WageResult::Bonus))) {
        result(WageResult::Bonus);
    }
    result(WageResult::Gross);
    items(ItemGroup::Exempt);
    items(ItemGroup::AfterTax);
    result(WageResult::Tax);
    result(WageResult::Net);
    if (sheet.isCumulative()) {
        columns.push_back({QStringLiteral("累计收入"), -1, &CumulativeFigures::income});
        columns.push_back(
            {QStringLiteral("累计专项附加扣除"), -1, &CumulativeFigures::additionalTotal});
        columns.push_back({QStringLiteral("累计已预扣税额"), -1, &CumulativeFigures::withheld});
    }
    return columns;
}

// The month's sheet as the wage window would show it: its draft, or every run once posted.
bool loadMonth(Database &db, WageSheet &sheet, int year, int month, PayslipLoad &load)
{
    // Failing to add the missing item columns stops the load as a failure before any row is read.
    if (!AddMissingItemColumns(db)) {
        load.refusal = WageText::UpdateWageFailed;
        load.failed = true;
        return false;
    }
    // A failed query counts as a failure, while a month with no rows is only a refusal.
    const auto any = WageSheetStore(db).anyRowOf(year, month);
    if (!any || !*any) {
        load.refusal = any ? WageText::NoSheetData(year, month) : WageText::DbQueryFailed;
        load.failed = !any;
        return false;
    }
    // A draft row names the run to load by its `times`; any other state loads the posted month.
    const bool ok = (*any)->state == WageText::Draft ? sheet.load(year, month, (*any)->times)
                                                     : sheet.loadPosted(year, month);
    if (!ok) {
        load.refusal = sheet.lastError();
        load.failed = true;
    }
    return ok;
}

} // namespace

QString PayslipSet::periodText() const
{
    return QStringLiteral("%1年%2月").arg(year).arg(month);
}

PayslipLoad LoadPayslips(Database &db, const TaxRates &rates, const QString &company,
                         const PayslipRequest &request)
{
    PayslipLoad load;
    QString deptName;
    // The department code is trimmed before the lookup; no match refuses with NoSuchDept, and a
    // failed read sets `failed`.
    if (!request.deptCode.isEmpty()) {
        const auto dept = DepartmentStore(db).byCode(request.deptCode.trimmed());
        if (!dept || dept->isEmpty()) {
            load.refusal = dept ? PayslipText::NoSuchDept : WageText::DbQueryFailed;
            load.failed = !dept;
            return load;
        }
        deptName = dept->first().deptName;
    }
    WageSheet sheet(db, rates);
    if (!loadMonth(db, sheet, request.year, request.month, load)) {
        return load;
    }
    // `only` is -1 when every row is wanted; a named employee missing from the sheet refuses
    // without marking a failure.
    const int only = request.empCode.isEmpty() ? -1 : sheet.findEmployee(request.empCode.trimmed());
    if (!request.empCode.isEmpty() && only < 0) {
        load.refusal = PayslipText::NoSuchEmployee;
        return load;
    }
    PayslipSet set;
    set.company = company;
    set.year = request.year;
    set.month = request.month;
    const std::vector<SlipColumn> columns = slipColumns(sheet);
    for (const SlipColumn &c : columns) {
        set.columns << c.title;
    }
    for (int i = 0; i < sheet.rowCount(); ++i) {
        const WageRow &row = sheet.row(i);
        // Rows are matched by department name, since the sheet's rows carry names and not codes.
        if ((only >= 0 && i != only) || (!deptName.isEmpty() && row.view(WageRow::DeptName) != deptName)) {
            continue;
        }
        Payslip slip{row.empId(), row.empName(), row.deptName(), {}};
        slip.amounts.reserve(columns.size());
        const WithholdingFigures *figures = sheet.withholdingOf(i);
        // Cumulative figures fill in only for a resident; a non-resident, or a row without
        // withholding figures, gets nullopt and prints an empty cell.
        const bool resident = figures && figures->status == TaxStatus::Resident;
        for (const SlipColumn &c : columns) {
            if (c.sheetColumn >= 0) {
                slip.amounts.emplace_back(row.amount(c.sheetColumn));
            } else if (resident) {
                slip.amounts.emplace_back(figures->cumulative.*(c.figure));
            } else {
                slip.amounts.emplace_back(std::nullopt);
            }
        }
        set.slips.push_back(std::move(slip));
    }
    // This also covers a named employee whose row is not in the named department: nothing is kept,
    // so the refusal is NoneInDept.
    if (set.slips.empty()) {
        load.refusal = PayslipText::NoneInDept;
        return load;
    }
    load.set = std::move(set);
    return load;
}

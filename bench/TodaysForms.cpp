// Today's forms for a large company, each whole job timed beside a floor measured in the same
// run:
//   Payslips     the payslips of 100,000 employees (a month posted the cumulative way): read,
//                laid out and written as one PDF; under 20 s and 500 MB of peak memory. The
//                floor: Qt's PDF writer putting the same texts on as many pages, one run per
//                strip line, without any layout. pdf_draw_s and pdf_maps_s split the file's
//                writing into the drawing (on the writer, the runs recorded) and the text maps
//                (the file read back); draw_once_s is the form drawn on a bare writer, no maps.
//   Return2019   个人所得税扣缴申报表 of a month with 10,000 ledger rows: read, laid out, PDF;
//                under 10 s. The floor: reading the month's ledger and its cumulative figures
//                raw, without making any text of them.
//   EFiling      the e-filing workbook of 100,000 employees: read and written; under 10 s.
//                The floor: writing the same number of rows of as many cells straight through
//                the workbook writer.
// Peak memory is the process's high-water mark during the job (VmHWM, reset before it).

#include "PayrollCompany.h"

#include "base/Progress.h"
#include "base/WorkbookWriter.h"
#include "payroll/WageItemRules.h"
#include "payslips/PayslipData.h"
#include "payslips/PayslipForm.h"
#include "returns/EFilingWorkbook.h"
#include "returns/FormOutput.h"
#include "returns/Withholding2019Data.h"
#include "returns/Withholding2019Form.h"
#include "tax/TaxSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr int kEmployees = 100000;
constexpr int kReturnEmployees = 9091; // and a bonus for one in ten: 10,001 ledger rows
constexpr int kYear = 2026;
constexpr int kSlipMonth = 1;
constexpr int kReturnMonth = 2;
using bench::Company;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A month posted the cumulative way, as posting leaves it, written straight in for the first
// `employees` staff: the wage rows with their funds and a bonus of 30,000 for one in ten, the
// ledger's wage and bonus rows, the cumulative figures beside each wage row, the month's items
// and method.
void postMonth(Company &company, int month, int employees)
{
    Database &db = company.db;
    const QVariantList period{kYear, month, employees};
    Transaction tx(db);
    const bool ok =
        db.exec(QStringLiteral(
                    "insert into Wage (WageYear, WageMonth, WageTimes, WageState, EmpId, "
                    "EmpName, EmpType, DeptName, 基本工资, 岗位工资, 绩效工资, 交通补贴, 餐费补贴, "
                    "病假扣款, 工会会费, 养老保险金, 医疗保险金, 住房公积金, 一次性奖金, 应发工资, "
                    "应税工资, 实发工资, 减除费用, 应纳税所得额, 适用税率, 纳税额) select ?, ?, 1, "
                    "'已完成', e.EmpID, e.EmpName, e.EmpType, d.DeptName, 200000000 + (e.rowid % "
                    "50) * 10000000, 50000000, 30000000, 20000000, 15000000, 0, 1000000, "
                    "16000000, 4000000, 20000000, case when e.rowid % 10 = 0 then 300000000 else "
                    "0 end, 315000000, 240000000, 270000000, 50000000, 190000000, 300, 5700000 "
                    "from Employee e join Department d on d.DeptID = e.DeptID where e.rowid <= ?"),
                period) &&
        db.exec(QStringLiteral(
                    "insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                    "EmpCardNo, EmpType, DeptID, FactIncome, Income, MinusFare, TaxIncome, "
                    "TaxRate, TakeOutMoney, TaxMoney, TaxDate) select ?, ?, '工资所得税', EmpID, "
                    "EmpName, IDCardNo, EmpType, DeptID, 240000000, 240000000, 50000000, "
                    "190000000, 300, 0, 5700000, '2026-02-28' from Employee where rowid <= ?"),
                period) &&
        db.exec(QStringLiteral(
                    "insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                    "EmpCardNo, EmpType, DeptID, FactIncome, Income, MinusFare, TaxIncome, "
                    "TaxRate, TakeOutMoney, TaxMoney, TaxDate) select ?, ?, '一次性奖金', EmpID, "
                    "EmpName, IDCardNo, EmpType, DeptID, 300000000, 300000000, 0, 300000000, "
                    "300, 0, 9000000, '2026-02-28' from Employee where rowid <= ? and rowid % "
                    "10 = 0"),
                period) &&
        db.exec(QStringLiteral(
                    "insert into CumulativeWithholding (TaxIncomeID, TaxYear, TaxMonth, EmpId, "
                    "TaxStatus, Income, TaxFree, Special, CumIncome, CumTaxFree, "
                    "CumBaseDeduction, CumSpecial, CumChildEducation, CumContinuingEducation, "
                    "CumHousingLoan, CumHousingRent, CumElderlyCare, CumInfantCare, "
                    "CumPrivatePension, CumAdditional, CumTaxable, TaxRate, QuickDeduct, CumTax, "
                    "CumWithheld, CurrentTax) select ID, TaxYear, TaxMonth, EmpId, case EmpType "
                    "when '中方' then '居民个人' else '非居民个人' end, 280000000, 35000000, "
                    "40000000, 280000000 * TaxMonth, 35000000 * TaxMonth, 50000000 * TaxMonth, "
                    "40000000 * TaxMonth, 20000000 * TaxMonth, 0, 10000000 * TaxMonth, 0, "
                    "20000000 * TaxMonth, 0, 0, 50000000 * TaxMonth, 105000000 * TaxMonth, 300, "
                    "0, 3150000 * TaxMonth, 3150000 * (TaxMonth - 1), 3150000 from TaxIncome "
                    "where TaxYear = ? and TaxMonth = ? and TaxType = '工资所得税'"),
                {kYear, month}) &&
        db.exec(QStringLiteral("insert into WageItem (ItemYear, ItemMonth, ItemName, ItemType, "
                               "ReadOnly) select ?, ?, ItemName, ItemType, ReadOnly from "
                               "Dict_Item where IsInUse = 1"),
                {kYear, month}) &&
        db.exec(QStringLiteral("insert into WageSheetMethod (WageYear, WageMonth, WageTimes, "
                               "TaxMethod) values (?, ?, 1, ?)"),
                {kYear, month, TaxMethodName(TaxMethod::Cumulative)});
    if (!ok || !tx.commit()) {
        qFatal("cannot write the month: %s", qPrintable(db.lastError()));
    }
}

Company &company()
{
    static Company *c = [] {
        auto *made = new Company(kEmployees);
        ScriptedMessageService messages;
        if (!AddMissingItemColumns(made->db) ||
            !ChangeTaxMethod(made->db, messages, TaxMethod::Cumulative) ||
            !LoadTodaysLawRates(made->db, made->rates, messages)) {
            qFatal("cannot switch to the cumulative method: %s", qPrintable(messages.lastText()));
        }
        postMonth(*made, kSlipMonth, kEmployees);
        postMonth(*made, kReturnMonth, kReturnEmployees);
        made->db.exec(QStringLiteral("analyze"));
        return made;
    }();
    return *c;
}

long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Notes when the last page was drawn and when the file was finished (its text maps written), so
// that the job's time splits into the drawing and the maps.
class PhaseTimes final : public Progress
{
public:
    void begin(const QString &, const QString &, int, int) override { last = start = now(); }
    void advance() override { last = now(); }
    void finish() override { end = now(); }

    double drawS() const { return std::chrono::duration<double>(last - start).count(); }
    double mapsS() const { return std::chrono::duration<double>(end - last).count(); }

private:
    static std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::time_point start, last, end;
};

// Whether the file ends with the update that gives its fonts the maps of the characters drawn.
bool hasTextMaps(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qMax<qint64>(0, file.size() - 4096))) {
        return false;
    }
    const QByteArray tail = file.readAll();
    return tail.contains("/Prev") && tail.endsWith("%%EOF\n");
}

// The PDF floor: the slips' texts, one run per line of a strip, on as many pages.
double pdfFloor(const PayslipSet &set, int perPage, const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    const QString titles = set.columns.join(u' ');
    int onPage = 0;
    int y = 0;
    for (const Payslip &slip : set.slips) {
        if (onPage == perPage) {
            writer.newPage();
            onPage = 0;
            y = 0;
        }
        QString figures;
        for (const auto &a : slip.amounts) {
            figures += (a ? a->toString(2) : QString()) + u' ';
        }
        painter.drawText(0, y += 300, set.company + slip.empId + slip.empName + slip.deptName);
        painter.drawText(0, y += 300, titles);
        painter.drawText(0, y += 300, figures);
        ++onPage;
    }
    painter.end();
    return secondsSince(start);
}

void Payslips(benchmark::State &state)
{
    Company &c = company();
    const QString pdf = c.dir.path() + QStringLiteral("/slips.pdf");
    const QString floorPdf = c.dir.path() + QStringLiteral("/floor.pdf");
    double job = 0;
    double floor = 0;
    long peak = 0;
    int pages = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakKb();
        const auto start = std::chrono::steady_clock::now();
        PayslipLoad load = LoadPayslips(c.db, c.rates, QStringLiteral("北方机械有限公司"),
                                        {kYear, kSlipMonth, {}, {}});
        if (!load.set) {
            state.SkipWithError(qPrintable(load.refusal));
            return;
        }
        const double loadS = secondsSince(start);
        const PayslipForm form(std::move(*load.set));
        const double layoutS = secondsSince(start) - loadS;
        state.counters["load_s"] = loadS;
        state.counters["layout_s"] = layoutS;
        PhaseTimes phases;
        if (!WriteFormPdf(form, pdf, &phases)) {
            state.SkipWithError("cannot write the payslips");
            return;
        }
        if (!hasTextMaps(pdf)) {
            // A job that skipped its maps would be quick for nothing.
            state.SkipWithError("the payslips' text maps were not written");
            return;
        }
        state.counters["pdf_draw_s"] = phases.drawS();
        state.counters["pdf_maps_s"] = phases.mapsS();
        job += secondsSince(start);
        peak = peakKb();
        pages = form.pageCount();
        state.counters["peak_growth_MB"] = double(peak - before) / 1024;
        state.PauseTiming();
        {
            const auto drawOnly = std::chrono::steady_clock::now();
            QPdfWriter writer(floorPdf);
            writer.setResolution(600);
            PrintForm(form, writer);
            state.counters["draw_once_s"] = secondsSince(drawOnly);
        }
        floor += pdfFloor(form.set(), form.stripsPerPage(), floorPdf);
        state.ResumeTiming();
    }
    state.counters["slips"] = kEmployees;
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / 1e6;
    state.counters["job_s"] = job / double(state.iterations());
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["x_floor"] = job / floor;
}

// The return's floor: the month's ledger rows and their figures read without making text.
double rawLedger(Database &db)
{
    const auto start = std::chrono::steady_clock::now();
    Statement s = db.prepare(QStringLiteral(
        "select * from TaxIncome t left join CumulativeWithholding c on c.TaxIncomeID = t.ID "
        "where t.TaxYear = ? and t.TaxMonth = ? order by t.EmpId"));
    s.bindAll({kYear, kReturnMonth});
    qint64 sum = 0;
    while (s.next()) {
        sum += s.int64(0);
    }
    benchmark::DoNotOptimize(sum);
    return secondsSince(start);
}

void Return2019(benchmark::State &state)
{
    Company &c = company();
    const QString pdf = c.dir.path() + QStringLiteral("/return.pdf");
    double job = 0;
    double floor = 0;
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakKb();
        const auto start = std::chrono::steady_clock::now();
        Withholding2019::Rows loaded = Withholding2019::load(c.db, {kYear, kReturnMonth});
        if (!loaded.table) {
            state.SkipWithError(qPrintable(loaded.refusal));
            return;
        }
        rows = loaded.table->dataRowCount();
        const Withholding2019Form form(
            Withholding2019Heading({QStringLiteral("北方机械有限公司"), QStringLiteral("110101"),
                                    QStringLiteral("91110105MA01ABCD2X")},
                                   {kYear, kReturnMonth}),
            std::move(*loaded.table));
        if (!WriteFormPdf(form, pdf)) {
            state.SkipWithError("cannot write the return");
            return;
        }
        job += secondsSince(start);
        pages = form.pageCount();
        state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024;
        state.PauseTiming();
        floor += rawLedger(c.db);
        state.ResumeTiming();
    }
    state.counters["lines"] = rows;
    state.counters["pages"] = pages;
    state.counters["job_s"] = job / double(state.iterations());
    state.counters["floor_ms"] = floor * 1000 / double(state.iterations());
    state.counters["x_floor"] = job / floor;
}

// The workbook's floor: as many rows of as many cells (an ID as text, the rest numbers)
// written straight through the writer.
double workbookFloor(const QString &path, int rows, int columns)
{
    const auto start = std::chrono::steady_clock::now();
    WorkbookWriter writer(path, EFiling::WageSheet, WorkbookWriter::Options{true});
    writer.writeHeader(EFiling::wageHeadings());
    QVariantList row(columns);
    for (int r = 0; r < rows; ++r) {
        row[0] = QStringLiteral("E%1").arg(r, 6, 10, QLatin1Char('0'));
        row[3] = QStringLiteral("1101011980%1").arg(r, 8, 10, QLatin1Char('0'));
        for (int col = 4; col < columns; ++col) {
            row[col] = QVariant::fromValue(Money::fromCents(r + col));
        }
        writer.writeRow(row);
    }
    writer.close();
    return secondsSince(start);
}

void EFilingWorkbook(benchmark::State &state)
{
    Company &c = company();
    const QString path = c.dir.path() + QStringLiteral("/efile.xlsx");
    double job = 0;
    double floor = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakKb();
        const auto start = std::chrono::steady_clock::now();
        const QString failure = EFiling::writeWorkbook(c.db, {kYear, kSlipMonth}, path);
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
        job += secondsSince(start);
        state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024;
        state.PauseTiming();
        floor += workbookFloor(c.dir.path() + QStringLiteral("/floor.xlsx"), kEmployees,
                               int(EFiling::wageHeadings().size()));
        state.ResumeTiming();
    }
    state.counters["rows"] = kEmployees;
    state.counters["xlsx_MB"] = double(QFile(path).size()) / 1e6;
    state.counters["job_s"] = job / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["x_floor"] = job / floor;
}

} // namespace

BENCHMARK(Payslips)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Return2019)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EFilingWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // The forms are drawn with the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

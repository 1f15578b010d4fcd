/*
 * Builds the rows of the wage and bonus sheets for one month from the month ledger, and writes
 * them into a workbook. `load` reads the ledger and refuses a month that is empty, unreadable or
 * withheld monthly. It then folds each employee's back-pay rows into his first wage row and
 * collects bonus rows on their own. `writeWorkbook` runs `load` and then `writeSheets`, which
 * always writes the wage sheet and adds the bonus sheet only when there are bonus rows. Both
 * return an empty string on success and a message otherwise.
 */
#include "returns/EFilingWorkbook.h"

#include "base/WorkbookWriter.h"
#include "returns/MonthLedger.h"
#include "returns/ReturnTexts.h"

#include <QHash>

namespace EFiling {

namespace {

// Amounts go into rows as Money inside a QVariant, so `addBackPay` can read them back with
// `value<Money>()`.
QVariant amount(Money m)
{
    return QVariant::fromValue(m);
}

// Indexes into a wage row, in the same order as `wageHeadings`; `WageColumnCount` is the row
// length, so a column added here needs its heading added at the same place.
enum WageColumn {
    Code,
    Name,
    IdType,
    IdNumber,
    Income,
    TaxFree,
    Pension,
    Medical,
    Unemployment,
    Housing,
    ChildEducation,
    ContinuingEducation,
    HousingLoan,
    HousingRent,
    ElderlyCare,
    InfantCare,
    PrivatePension,
    Annuity,
    HealthInsurance,
    DeferredPension,
    Other,
    Donation,
    Relief,
    Remark,
    WageColumnCount
};

// The row of an employee's wages, with the back pay of the month added to its income.
QVariantList wageRow(const MonthLedgerRow &r)
{
    // Annuity, HealthInsurance, DeferredPension, Donation and Relief are never assigned and stay
    // null QVariants.
    QVariantList row(WageColumnCount);
    row[Code] = r.empId;
    row[Name] = r.empName;
    row[IdType] = r.idType;
    row[IdNumber] = r.cardNo;
    // Dereferenced unchecked: `load` calls this only for rows whose figures are set.
    const WithholdingFigures &f = *r.figures;
    row[Income] = amount(f.period.income);
    row[TaxFree] = amount(f.period.taxFree);
    // Only a Wage row carries the funds; a BackPay row that opens an employee's row leaves those
    // columns null.
    if (r.taxType == LedgerType::Wage) {
        row[Pension] = amount(r.funds.pension);
        row[Medical] = amount(r.funds.medical);
        row[Unemployment] = amount(r.funds.unemployment);
        row[Housing] = amount(r.funds.housing);
        row[Other] = amount(r.funds.other);
    }
    // The cumulative deductions are indexed by the DeductionKind value.
    const auto kind = [&f](DeductionKind k) { return amount(f.cumulative.additional[std::size_t(k)]); };
    row[ChildEducation] = kind(DeductionKind::ChildEducation);
    row[ContinuingEducation] = kind(DeductionKind::ContinuingEducation);
    row[HousingLoan] = kind(DeductionKind::HousingLoan);
    row[HousingRent] = kind(DeductionKind::HousingRent);
    row[ElderlyCare] = kind(DeductionKind::ElderlyCare);
    row[InfantCare] = kind(DeductionKind::InfantCare);
    row[PrivatePension] = kind(DeductionKind::PrivatePension);
    if (f.status == TaxStatus::NonResident) {
        row[Remark] = QStringLiteral("非居民个人");
    }
    return row;
}

void addBackPay(QVariantList &row, const MonthLedgerRow &backPay)
{
    // For example, a row with income 5000 and a back pay of 800 becomes 5800. The note is appended
    // after any existing remark, such as the non-resident one, joined by a full-width semicolon.
    row[Income] = amount(row[Income].value<Money>() + backPay.figures->period.income);
    const QString note = QStringLiteral("含补发工资");
    const QString remark = row[Remark].toString();
    row[Remark] = remark.isEmpty() ? note : remark + u'；' + note;
}

} // namespace

QStringList wageHeadings()
{
    return {QStringLiteral("工号"),
            QStringLiteral("*姓名"),
            QStringLiteral("*证件类型"),
            QStringLiteral("*证件号码"),
            QStringLiteral("*本期收入"),
            QStringLiteral("本期免税收入"),
            QStringLiteral("基本养老保险费"),
            QStringLiteral("基本医疗保险费"),
            QStringLiteral("失业保险费"),
            QStringLiteral("住房公积金"),
            QStringLiteral("累计子女教育"),
            QStringLiteral("累计继续教育"),
            QStringLiteral("累计住房贷款利息"),
            QStringLiteral("累计住房租金"),
            QStringLiteral("累计赡养老人"),
            QStringLiteral("累计3岁以下婴幼儿照护"),
            QStringLiteral("累计个人养老金"),
            QStringLiteral("企业(职业)年金"),
            QStringLiteral("商业健康保险"),
            QStringLiteral("税延养老保险"),
            QStringLiteral("其他"),
            QStringLiteral("准予扣除的捐赠额"),
            QStringLiteral("减免税额"),
            QStringLiteral("备注")};
}

QStringList bonusHeadings()
{
    return {QStringLiteral("工号"),         QStringLiteral("*姓名"),
            QStringLiteral("*证件类型"),     QStringLiteral("*证件号码"),
            QStringLiteral("*全年一次性奖金额"), QStringLiteral("免税收入"),
            QStringLiteral("其他"),         QStringLiteral("准予扣除的捐赠额"),
            QStringLiteral("减免税额"),     QStringLiteral("备注")};
}

Sheets load(Database &db, ReturnPeriod period)
{
    Sheets sheets;
    // A failed read and a month with no rows get the same refusal.
    const auto ledger = ReadMonthLedger(db, period);
    if (!ledger || ledger->rows.empty()) {
        sheets.refusal = ReturnText::noData();
        return sheets;
    }
    if (ledger->wagesWithheldMonthly) {
        sheets.refusal = QStringLiteral("%1年%2月的工资是按月计税过账的，不能导出扣缴申报数据！")
                             .arg(period.year)
                             .arg(period.month);
        return sheets;
    }
    // The ledger lists each employee's wages before his back pay.
    QHash<QString, std::size_t> rowOf;
    // `rowOf` maps employee code to row index. The first wage or back-pay row for a code opens
    // that employee's row, and any later one for the same code is added into it. Rows without
    // figures are skipped.
    for (const MonthLedgerRow &r : ledger->rows) {
        const bool wage = r.taxType == LedgerType::Wage || r.taxType == LedgerType::BackPay;
        if (wage && r.figures) {
            const auto at = rowOf.constFind(r.empId);
            if (at == rowOf.constEnd()) {
                rowOf.insert(r.empId, sheets.wages.size());
                sheets.wages.push_back(wageRow(r));
            } else {
                addBackPay(sheets.wages[*at], r);
            }
        } else if (r.taxType == LedgerType::Bonus) {
            // Only the first five bonus columns are filled; the rest stay null.
            QVariantList row(bonusHeadings().size());
            row[0] = r.empId;
            row[1] = r.empName;
            row[2] = r.idType;
            row[3] = r.cardNo;
            row[4] = amount(r.income);
            sheets.bonuses.push_back(row);
        }
    }
    // The ledger had rows, but none were wage, back-pay or bonus rows with the data needed.
    if (sheets.wages.empty() && sheets.bonuses.empty()) {
        sheets.refusal = QStringLiteral("%1年%2月没有按累计预扣法过账的工资数据！")
                             .arg(period.year)
                             .arg(period.month);
    }
    return sheets;
}

QString writeWorkbook(Database &db, ReturnPeriod period, const QString &path)
{
    const Sheets sheets = load(db, period);
    return sheets.refusal.isEmpty() ? writeSheets(sheets, path) : sheets.refusal;
}

QString writeSheets(const Sheets &sheets, const QString &path)
{
    // The wage sheet comes first and is written even when empty, as in a month with only bonuses.
    WorkbookWriter writer(path, WageSheet, WorkbookWriter::Options{true});
    writer.setColumnWidths({10, 10, 12, 21});
    writer.writeHeader(wageHeadings());
    for (const QVariantList &row : sheets.wages) {
        writer.writeRow(row);
    }
    if (!sheets.bonuses.empty()) {
        writer.addSheet(BonusSheet);
        writer.setColumnWidths({10, 10, 12, 21, 16});
        writer.writeHeader(bonusHeadings());
        for (const QVariantList &row : sheets.bonuses) {
            writer.writeRow(row);
        }
    }
    // Errors from the writes surface only here, as `close()` failing.
    return writer.close() ? QString() : WriteFailed;
}

} // namespace EFiling

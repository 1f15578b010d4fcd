#include "payroll/CumulativePosting.h"

#include "base/Progress.h"
#include "db/Database.h"
#include "payroll/CumulativeWageTax.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/PayrollTexts.h"
#include "payroll/SheetWithholding.h"
#include "payroll/WageComputation.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageRowWriter.h"
#include "payroll/WageSheetLayout.h"
#include "payroll/YearToDateStore.h"
#include "tax/CumulativeLedger.h"
#include "tax/TaxLedgerWriter.h"

#include <QHash>

namespace {

PostResult failed(const QString &cause)
{
    return {false, false, cause};
}

Money amountOf(const WageSheetLayout &layout, const WageRow &row, const QString &column)
{
    const int c = layout.indexOf(column);
    return c < 0 ? Money() : row.amount(c);
}

class CumulativePosting
{
public:
    CumulativePosting(Database &db, const TaxRates &rates, const QString &date, int year,
                      int month)
        : m_db(db), m_rates(rates), m_date(date), m_year(year), m_month(month), m_ledger(db),
          m_cumulative(db)
    {
    }

    bool prepare(int run, const std::vector<PostingRow> &employees, QString &error);
    // Writes the ledger rows of one sheet row (and the row again when its figures moved).
    bool post(WageRow row, QString &error);
    bool bonusPaid() const { return m_bonusPaid; }
    // Keeps the year's sums through the month, now posted.
    bool rememberYear(int run);
    const std::vector<WageRow> &rows() const { return m_rows; }

private:
    bool insertLedger(const RdTaxIncome &row, const WageRow &wageRow, qint64 &id);

    Database &m_db;
    const TaxRates &m_rates;
    QString m_date;
    int m_year;
    int m_month;
    WageSheetLayout m_layout;
    std::vector<WageRow> m_rows;
    std::unique_ptr<WageRowWriter> m_writer;
    SheetWithholding m_withholding;
    QHash<QString, LedgerEmployee> m_employees;
    TaxLedgerWriter m_ledger;
    CumulativeLedger m_cumulative;
    bool m_bonusPaid = false;
    // What the month's rows add to the year, by EmpCodeKey, as the year's sums count it.
    QHash<QString, YearToDate> m_added;
};

bool CumulativePosting::prepare(int run, const std::vector<PostingRow> &employees,
                                QString &error)
{
    WageSheetStore store(m_db);
    const auto items = WageItemStore(m_db).itemsInUse();
    if (!items) {
        error = m_db.lastError();
        return false;
    }
    m_layout = WageSheetLayout(*items);
    // In the order of the codes: the ledger's index of codes then takes the month's rows in one
    // pass over its pages instead of 100,000 jumps across a year of them.
    auto rows = store.readRows(m_layout, m_year, m_month, run, true);
    if (!rows || !m_withholding.read(m_db, m_year, m_month, run, TaxMethod::Cumulative)) {
        error = m_db.lastError();
        return false;
    }
    m_rows = std::move(*rows);
    for (const PostingRow &p : employees) {
        if (p.employee) {
            m_employees.insert(EmpCodeKey(p.empId), *p.employee);
        }
    }
    m_writer = std::make_unique<WageRowWriter>(m_db, m_layout);
    return true;
}

bool CumulativePosting::insertLedger(const RdTaxIncome &row, const WageRow &wageRow, qint64 &id)
{
    const auto employee = m_employees.constFind(EmpCodeKey(wageRow.empId()));
    if (!m_ledger.insert(row, employee != m_employees.constEnd() ? &*employee : nullptr)) {
        return false;
    }
    id = m_db.lastInsertId();
    return true;
}

bool CumulativePosting::post(WageRow row, QString &error)
{
    const WageTaxContext context = m_withholding.contextOf(row);
    const Money bonus = row.amount(m_layout.column(WageResult::Bonus));
    if (!bonus.isZero() && context.bonusSeparate() && context.yearToDate.separateBonusTaken) {
        error = WageText::SecondSeparateBonus(row.empName());
        return false;
    }
    const std::vector<Money> stored = row.amounts();
    CumulativeWageOutcome out;
    if (!ComputeWageRow(m_layout, m_rates, context, row, &out)) {
        error = MissingRatesMessage(row.empType(), m_rates, context);
        return false;
    }
    if (row.amounts() != stored && !m_writer->update(row)) {
        error = m_db.lastError();
        return false;
    }
    // A bonus paid once the separate way has ended is income of its month: recorded as merged
    // with the row, so that the later months count it in the year so far as this one did.
    if (!bonus.isZero() && !context.bonusMerged && !context.separateBonusAllowed &&
        !WageSheetStore(m_db).setBonusMerged(row.wageId, true)) {
        error = m_db.lastError();
        return false;
    }
    const WithholdingFigures &w = out.withholding;
    const bool separate = !bonus.isZero() && context.bonusSeparate();
    m_bonusPaid |= !bonus.isZero();
    m_added[EmpCodeKey(row.empId())] +=
        YearToDate{w.period.income, w.period.taxFree, w.period.special, w.cumulative.current,
                   separate};

    RdTaxIncome wage;
    wage.TaxYear = m_year;
    wage.TaxMonth = m_month;
    wage.TaxType = WageText::WageTaxType;
    wage.EmpId = row.empId();
    wage.TaxDate = m_date;
    const Money taxable = w.period.income - w.period.taxFree - w.period.special;
    wage.Income = taxable < Money() ? Money() : taxable;
    wage.FactIncome = row.amount(m_layout.column(WageResult::Gross)) -
                      amountOf(m_layout, row, WageText::Pension) -
                      amountOf(m_layout, row, WageText::Medical) -
                      amountOf(m_layout, row, WageText::Housing) - (separate ? bonus : Money());
    wage.MinusFare = out.monthDeduction;
    wage.TaxIncome = row.amount(m_layout.column(WageResult::TaxableIncome));
    wage.TaxRate = w.cumulative.rate;
    wage.TakeOutMoney = w.cumulative.quickDeduct;
    wage.TaxMoney = w.cumulative.current;
    qint64 id = 0;
    if (!insertLedger(wage, row, id) ||
        !m_cumulative.insert({id, m_year, m_month, row.empId(), w})) {
        error = m_db.lastError();
        return false;
    }
    if (!separate) {
        return true;
    }
    RdTaxIncome b = wage;
    b.TaxType = WageText::BonusTaxType;
    b.Income = bonus;
    b.FactIncome = bonus;
    b.MinusFare = Money();
    b.TaxIncome = out.bonusTax.TaxableIncome;
    b.TaxRate = out.bonusTax.TaxRate;
    b.TakeOutMoney = out.bonusTax.QuickDeduct;
    b.TaxMoney = out.bonusTax.TaxMoney;
    if (!insertLedger(b, row, id)) {
        error = m_db.lastError();
        return false;
    }
    return true;
}

bool CumulativePosting::rememberYear(int run)
{
    // The month adds what its rows were posted with (a merged bonus is in their income); the
    // year's sums are read again from the rows when anything else of the month counts too.
    YearToDateStore store(m_db);
    const auto oneSheet = store.monthIsOneSheet(m_year, m_month, run);
    if (!oneSheet) {
        return false;
    }
    return *oneSheet ? store.remember(m_year, m_month, m_withholding.yearToDate(), m_added)
                     : store.remember(m_year, m_month);
}

} // namespace

PostResult PostCumulativeSheet(Database &db, const TaxRates &rates, const QString &postingDate,
                               int year, int month, int run,
                               const std::vector<PostingRow> &employees, Progress &progress)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return failed(db.lastError());
    }
    WageSheetStore store(db);
    const auto posted = store.isMonthPosted(year, month);
    if (!posted) {
        return failed(db.lastError());
    }
    if (*posted) {
        return {false, true, WageText::AlreadyPosted};
    }
    CumulativePosting posting(db, rates, postingDate, year, month);
    QString error;
    if (!posting.prepare(run, employees, error)) {
        return failed(error);
    }
    progress.begin(WageText::PostCaption, WageText::PostHint, int(posting.rows().size()));
    for (const WageRow &row : posting.rows()) {
        progress.advance();
        if (!posting.post(row, error)) {
            break;
        }
    }
    progress.finish();
    // The next month withheld the cumulative way starts from the year's sums kept here.
    if (error.isEmpty() &&
        (!MarkMonthPosted(db, year, month, int(posting.rows().size()), posting.bonusPaid(),
                          postingDate, u'，' + TaxMethodName(TaxMethod::Cumulative)) ||
         !posting.rememberYear(run) || !tx.commit())) {
        error = db.lastError();
    }
    if (!error.isEmpty()) {
        return failed(error);
    }
    return {true, false, {}};
}

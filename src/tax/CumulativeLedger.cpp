/*
 * Writes and reads rows of the CumulativeWithholding table, each keyed by a tax income ID, year
 * and month, with one column per money figure. kMoneyColumns gives the column names and fields
 * gives pointers to the matching figures in the same order. One loop therefore binds every column
 * on insert, and one loop fills every figure on read. The two lists must stay in step.
 */
#include "tax/CumulativeLedger.h"

namespace {

// The money columns in the order of the table, and how each maps onto the figures.
const char *const kMoneyColumns[] = {
    "Income",         "TaxFree",          "Special",         "CumIncome",
    "CumTaxFree",     "CumBaseDeduction", "CumSpecial",      "CumChildEducation",
    "CumContinuingEducation", "CumHousingLoan", "CumHousingRent", "CumElderlyCare",
    "CumInfantCare",  "CumPrivatePension", "CumAdditional",  "CumTaxable",
    "TaxRate",        "QuickDeduct",      "CumTax",          "CumWithheld",
    "CurrentTax"};
constexpr int kMoneyCount = int(sizeof kMoneyColumns / sizeof *kMoneyColumns);

// The pointers point into f and are valid only while f lives. Additional deductions are indexed by
// DeductionKind.
std::array<Money *, kMoneyCount> fields(WithholdingFigures &f)
{
    CumulativeFigures &c = f.cumulative;
    auto &a = c.additional;
    const auto k = [&](DeductionKind kind) { return &a[std::size_t(kind)]; };
    return {&f.period.income,
            &f.period.taxFree,
            &f.period.special,
            &c.income,
            &c.taxFree,
            &c.baseDeduction,
            &c.special,
            k(DeductionKind::ChildEducation),
            k(DeductionKind::ContinuingEducation),
            k(DeductionKind::HousingLoan),
            k(DeductionKind::HousingRent),
            k(DeductionKind::ElderlyCare),
            k(DeductionKind::InfantCare),
            k(DeductionKind::PrivatePension),
            &c.additionalTotal,
            &c.taxable,
            &c.rate,
            &c.quickDeduct,
            &c.tax,
            &c.withheld,
            &c.current};
}

QString moneyColumnList()
{
    QStringList names;
    for (const char *name : kMoneyColumns) {
        names << QString::fromLatin1(name);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

CumulativeLedger::CumulativeLedger(Database &db) : m_db(db)
{
    QString marks;
    for (int i = 0; i < kMoneyCount; ++i) {
        marks += QStringLiteral(", ?");
    }
    // The statement is prepared once, with five fixed parameters followed by one per money column.
    // marks begins with ", ?", so it continues the list after the fifth "?".
    m_insert = db.prepare(QStringLiteral("insert into CumulativeWithholding (TaxIncomeID, TaxYear, "
                                         "TaxMonth, EmpId, TaxStatus, %1) values (?, ?, ?, ?, ?%2)")
                              .arg(moneyColumnList(), marks));
}

bool CumulativeLedger::insert(const CumulativeLedgerRow &row)
{
    if (!m_insert.isValid()) {
        return false;
    }
    // The one prepared statement is reused for every row, so it is reset before new values are
    // bound. The result is false when preparing failed or when binding or executing fails.
    m_insert.reset();
    QVariantList values{row.taxIncomeId, row.year, row.month, row.empId,
                        TaxStatusName(row.figures.status)};
    // A copy is taken because fields needs non-const figures.
    WithholdingFigures f = row.figures;
    for (Money *m : fields(f)) {
        values << QVariant::fromValue(*m);
    }
    return m_insert.bindAll(values) && m_insert.exec();
}

std::optional<std::vector<CumulativeLedgerRow>>
CumulativeLedger::readMonth(Database &db, int year, int month, const QString &taxType)
{
    // Every money column gets the c. prefix, both before the list and after each separator.
    Statement st = db.prepare(
        QStringLiteral("select c.TaxIncomeID, c.EmpId, c.TaxStatus, %1 from CumulativeWithholding c "
                       "join TaxIncome t on t.ID = c.TaxIncomeID where c.TaxYear = ? and "
                       "c.TaxMonth = ? and t.TaxType = ? order by c.TaxIncomeID")
            .arg(QStringLiteral("c.") +
                 moneyColumnList().replace(QStringLiteral(", "), QStringLiteral(", c."))));
    if (!st.isValid() || !st.bindAll({year, month, taxType})) {
        return std::nullopt;
    }
    std::vector<CumulativeLedgerRow> rows;
    while (st.next()) {
        CumulativeLedgerRow row;
        row.taxIncomeId = st.int64(0);
        row.year = year;
        row.month = month;
        row.empId = st.text(1);
        // Unrecognised status text reads as resident. The money columns follow from index 3, in
        // fields order.
        row.figures.status = ParseTaxStatus(st.text(2)).value_or(TaxStatus::Resident);
        int column = 3;
        for (Money *m : fields(row.figures)) {
            *m = Money::fromRaw(st.int64(column++));
        }
        rows.push_back(std::move(row));
    }
    // An error while stepping gives nothing rather than a partial list. No matching rows give an
    // empty list.
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}

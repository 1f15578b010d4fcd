/*
 * Carries out the pending back-pay sheet's checks and changes on top of BackPaySheetStore, showing
 * refusals with showInfo and failures with showError plus the database's last error. A caller
 * checks the pay period and months, calls start, then adds staff, edits amounts, views, exports or
 * discards. The steps of add and syncMonths run inside one Transaction each. The tax figures are
 * kept in m_taxes: view() reads them afresh, while viewRow() reuses the last ones read.
 */
#include "backpay/BackPaySheet.h"

#include "backpay/BackPayTexts.h"
#include "backpay/BackPayView.h"
#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/ExportToExcel.h"
#include "db/OperationLog.h"
#include "org/DepartmentStore.h"
#include "org/DeptRules.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "org/OrgTypes.h"
#include "payroll/WageSheetStore.h"
#include "tax/TaxTexts.h"

namespace {
// The most back-pay months one sheet may hold; CheckMonthChoice enforces it.
constexpr int kMostMonths = 12;
} // namespace

// For example, 0 gives the no-month text, 13 gives the too-many text, and 1 to 12 give empty text,
// which callers treat as "accepted".
QString CheckMonthChoice(int chosen)
{
    if (chosen <= 0) {
        return BackPayText::noMonthChosen();
    }
    if (chosen > kMostMonths) {
        return BackPayText::tooManyMonths();
    }
    return {};
}

BackPaySheet::BackPaySheet(Database &db, const TaxRates &rates, MessageService &messages)
    : m_db(db), m_rates(rates), m_messages(messages), m_store(db)
{
}

// Always returns false, so "return ok || failed();" yields false and shows the error only when ok
// is false.
bool BackPaySheet::failed()
{
    m_messages.showError(BackPayText::sheetFailed() + u'\n' + m_db.lastError());
    return false;
}

// No sheet, an unreadable count or zero rows all give none; otherwise the period comes from
// sheetPeriod, which can still be none.
std::optional<BackPayMonth> BackPaySheet::pending()
{
    if (!m_store.exists()) {
        return std::nullopt;
    }
    const auto rows = m_store.rowCount();
    if (!rows || *rows <= 0) {
        return std::nullopt;
    }
    return sheetPeriod();
}

// The store's outer none (read failed) and inner none (no sheet) both collapse to none here.
std::optional<BackPayMonth> BackPaySheet::sheetPeriod()
{
    const auto period = m_store.payPeriod();
    return period ? *period : std::nullopt;
}

// A bad column layout is shown as a failure, but the empty result is still returned to the caller.
std::optional<BackPayMonths> BackPaySheet::months()
{
    const auto months = m_store.months();
    if (!months) {
        failed();
    }
    return months;
}

// Only a definite "not posted" refuses; when isMonthPosted itself fails, posted is empty and true
// is returned.
bool BackPaySheet::checkWagesPosted(const BackPayMonth &payPeriod)
{
    const auto posted = WageSheetStore(m_db).isMonthPosted(payPeriod.year, payPeriod.month);
    if (posted && !*posted) {
        m_messages.showInfo(BackPayText::wagesNotPosted(payPeriod.year, payPeriod.month));
        return false;
    }
    return true;
}

std::optional<BackPayMonths> BackPaySheet::postedMonths(const BackPayMonth &payPeriod,
                                                        std::optional<int> year)
{
    // An empty year is passed through as is, so the store decides between one year and all; the
    // pairs keep the store's order.
    const auto posted = WageSheetStore(m_db).postedMonths(payPeriod.year, payPeriod.month, year);
    if (!posted) {
        return std::nullopt;
    }
    BackPayMonths months;
    for (const auto &[y, m] : *posted) {
        months << BackPayMonth{y, m};
    }
    return months;
}

bool BackPaySheet::checkMonths(const BackPayMonth &payPeriod, const BackPayMonths &months)
{
    // The count is checked before any database read, so 0 or 13 months never reach postedMonths.
    const QString refusal = CheckMonthChoice(int(months.size()));
    if (!refusal.isEmpty()) {
        m_messages.showInfo(refusal);
        return false;
    }
    const auto offered = postedMonths(payPeriod, std::nullopt);
    if (!offered) {
        return failed();
    }
    for (int i = 0; i < months.size(); ++i) {
        // A month twice would make its three columns twice.
        if (!offered->contains(months.at(i)) || months.indexOf(months.at(i)) != i) {
            m_messages.showInfo(QStringLiteral("不能补发%1的工资！").arg(months.at(i).key()));
            return false;
        }
    }
    return true;
}

bool BackPaySheet::start(const BackPayMonth &payPeriod, const BackPayMonths &months)
{
    // create drops any existing sheet first, so its rows and amounts are lost.
    return m_store.create(payPeriod, months) || failed();
}

std::optional<BackPayMonths> BackPaySheet::syncMonths(const BackPayMonths &wanted)
{
    // The added months are worked out before reshape, because after it every wanted month is
    // already a column.
    const auto before = m_store.months();
    if (!before) {
        failed();
        return std::nullopt;
    }
    BackPayMonths added;
    for (const BackPayMonth &m : wanted) {
        if (!before->contains(m)) {
            added << m;
        }
    }
    Transaction tx(m_db);
    const auto after = tx.isActive() ? m_store.reshape(wanted) : std::nullopt;
    // BackPayStaff::sheet() has no staff condition, so the new months get bases for every row. The
    // kept months are left as they were.
    if (!after || !m_store.fillBases(added, BackPayStaff::sheet()) || !tx.commit()) {
        failed();
        return std::nullopt;
    }
    return after;
}

std::optional<BackPaySheet::Added> BackPaySheet::add(const BackPayStaff &requested)
{
    BackPayStaff staff = requested;
    // The root department stands for the whole company, which insertStaff takes as everyone in
    // service outside the temporary department.
    if (staff.kind == BackPayStaff::Kind::Department && staff.code == kRootDeptId) {
        staff = BackPayStaff::company();
    }
    Added added;
    if (staff.kind == BackPayStaff::Kind::Department) {
        const auto dept = DepartmentStore(m_db).byCode(staff.code);
        if (!dept) {
            failed();
            return std::nullopt;
        }
        // A department lookup that succeeds but finds nothing means an unknown code, not a
        // database failure.
        if (dept->isEmpty()) {
            m_messages.showInfo(DeptText::NotFound);
            return std::nullopt;
        }
    } else if (staff.kind == BackPayStaff::Kind::Employee) {
        const auto onSheet = m_store.storedCode(staff.code);
        const auto exists = EmployeeStore(m_db).idExists(staff.code);
        if (!onSheet || !exists) {
            failed();
            return std::nullopt;
        }
        // The employee is already on the sheet, so nothing is inserted; rows stays 0 and empId is
        // the code as stored.
        if (!onSheet->isEmpty()) {
            added.alreadyOnSheet = true;
            added.empId = *onSheet;
            return added;
        }
        if (!*exists) {
            m_messages.showInfo(EmpText::NotFound);
            return std::nullopt;
        }
    }

    const auto period = sheetPeriod();
    const auto months = m_store.months();
    if (!period || !months) {
        failed();
        return std::nullopt;
    }
    Transaction tx(m_db);
    const auto rows = tx.isActive() ? m_store.insertStaff(staff, *period) : std::nullopt;
    // Bases are filled for every sheet month, for every row matching staff, including rows that
    // were there before.
    if (!rows || !m_store.fillBases(*months, staff) || !tx.commit()) {
        failed();
        return std::nullopt;
    }
    added.rows = *rows;
    if (staff.kind == BackPayStaff::Kind::Employee) {
        // This re-reads the code as the sheet holds it, because setBackPay and remove match it
        // exactly. It is empty if the read fails.
        added.empId = m_store.storedCode(staff.code).value_or(QString());
    }
    return added;
}

std::optional<Money> BackPaySheet::readAmount(const QString &text)
{
    const QString t = text.trimmed();
    // Only digits and '.' pass, so a minus sign or a thousands separator is refused before any
    // conversion.
    for (QChar c : t) {
        if (!c.isDigit() && c != u'.') {
            m_messages.showInfo(TaxText::notAnAmount(t));
            return std::nullopt;
        }
    }
    if (!MoneyTextFits(t)) {
        m_messages.showInfo(BackPayText::amountTooLarge());
        return std::nullopt;
    }
    const auto amount = TextToMoney(t);
    if (!amount) {
        m_messages.showInfo(TaxText::notAnAmount(t));
        return std::nullopt;
    }
    // Cents, as the sheet shows them: what is stored, taxed and posted is what the clerk sees.
    return RoundMoney(*amount);
}

bool BackPaySheet::setBackPay(const QString &empId, const BackPayMonth &month, Money amount)
{
    return m_store.setBackPay(empId, month, amount) || failed();
}

bool BackPaySheet::changeColumn(const BackPayMonth &month, ColumnChange change, Money amount)
{
    return m_store.changeColumn(month, change, amount) || failed();
}

bool BackPaySheet::remove(const QString &empId)
{
    return m_store.remove(empId) || failed();
}

bool BackPaySheet::discard()
{
    // With no table there is nothing to give up, and this counts as success.
    if (!m_store.exists()) {
        return true;
    }
    const auto period = m_store.payPeriod();
    const auto staff = m_store.rowCount();
    // The log detail is left empty when the period or the row count cannot be read, or when there
    // is no period.
    const QString detail = period && *period && staff ? QStringLiteral("%1年%2月，%3人")
                                                            .arg((*period)->year)
                                                            .arg((*period)->month)
                                                            .arg(*staff)
                                                      : QString();
    Transaction tx(m_db);
    // clear empties the rows but keeps the table, so pending() then reports nothing while
    // sheetPeriod() still finds the period. The clear and the log entry are committed together.
    return (tx.isActive() && m_store.clear() &&
            LogOperation(m_db, LogKind::BackPayDiscarded, detail) && tx.commit()) ||
           failed();
}

const BackPayTaxes *BackPaySheet::taxes(bool refresh)
{
    // Without a sheet period the cache is emptied and nullptr is returned. A returned pointer
    // stays valid only until the next refreshing call reassigns m_taxes.
    if (refresh || !m_taxes) {
        const auto period = sheetPeriod();
        m_taxes = period ? BackPayTaxes::read(m_db, m_rates, *period) : std::nullopt;
    }
    return m_taxes ? &*m_taxes : nullptr;
}

std::optional<BackPayGrid> BackPaySheet::view()
{
    const auto months = this->months();
    if (!months) {
        return std::nullopt;
    }
    const BackPayTaxes *taxes = this->taxes(true);
    auto grid = taxes ? ReadBackPayView(m_db, *months, *taxes) : std::nullopt;
    if (!grid) {
        failed();
    }
    return grid;
}

std::optional<BackPayGrid> BackPaySheet::viewRow(const QString &empId)
{
    const auto months = this->months();
    if (!months) {
        return std::nullopt;
    }
    // If no taxes have been read yet, m_taxes is empty and this reads them anyway.
    const BackPayTaxes *taxes = this->taxes(false);
    auto grid = taxes ? ReadBackPayViewRow(m_db, *months, empId, *taxes) : std::nullopt;
    if (!grid) {
        failed();
    }
    return grid;
}

QString BackPaySheet::exportView(FileOpener &opener)
{
    const auto grid = view();
    // The failure was already shown by view(), so only the empty path is returned.
    if (!grid) {
        return {};
    }
    return ExportToExcel(
        grid->columnNames(), grid->rowCount(), [&](int r) { return grid->rowValues(r); },
        BackPayText::exportName(), opener, m_messages);
}

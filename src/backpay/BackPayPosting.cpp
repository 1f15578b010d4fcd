#include "backpay/BackPayPosting.h"

#include "backpay/BackPaySheetStore.h"
#include "backpay/BackPayTax.h"
#include "backpay/BackPayTexts.h"
#include "backpay/CumulativeBackPay.h"
#include "base/MessageService.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "db/Sql.h"
#include "payroll/YearToDateStore.h"
#include "tax/CumulativeLedger.h"
#include "tax/TaxRates.h"

#include <vector>

namespace {

// The sheet's pay period when it has rows.
std::optional<BackPayMonth> pendingPeriod(BackPaySheetStore &store)
{
    const auto rows = store.exists() ? store.rowCount() : std::optional<int>(0);
    if (!rows || *rows <= 0) {
        return std::nullopt;
    }
    const auto period = store.payPeriod();
    return period ? *period : std::nullopt;
}

bool writeMonths(Database &db, const BackPayMonth &period, const BackPayMonths &months,
                 Progress &progress)
{
    for (const BackPayMonth &m : months) {
        const QString sql =
            QStringLiteral("insert into ReissueMonth (CurrYear, CurrMonth, ReissueYear, "
                           "ReissueMonth, EmpId, ReissueMoney) select ?, ?, ?, ?, %1, %2 "
                           "from ReissueTemp where %2 > 0")
                .arg(QuoteIdent(BackPayText::empIdColumn()), QuoteIdent(m.backPayColumn()));
        if (!db.exec(sql, {period.year, period.month, m.year, m.month})) {
            return false;
        }
        progress.advance();
    }
    return true;
}

// One ledger row to write: an employee on the sheet still in Employee, with back pay above 0.
struct LedgerRow
{
    QString empId;
    QVariantList employee; // EmpName, IDCardNo, EmpType, DeptID, Address as Employee holds them
    Money total;
    Money tax;
};

// The ledger rows of the sheet, by employee code, with the taxes the sheet's view shows
// (BackPayTaxes, from the stored amounts and the employee's code and type on the sheet).
std::optional<std::vector<LedgerRow>> ledgerRows(Database &db, const BackPayMonths &months,
                                                 const BackPayTaxes &taxes)
{
    using namespace BackPayText;
    // 0: the code, 1: the type, from 2 on each month's back pay, taxable wage and deduction,
    // then the employee's fields.
    QStringList columns{empIdColumn(), typeColumn()};
    for (const BackPayMonth &m : months) {
        columns << m.backPayColumn() << m.taxableColumn() << m.deductionColumn();
    }
    const int employeeAt = int(columns.size());
    const QString id = QStringLiteral("r.") + QuoteIdent(empIdColumn());
    Statement st = db.prepare(
        QStringLiteral("select r.%1, e.EmpName, e.IDCardNo, e.EmpType, e.DeptID, e.Address from "
                       "ReissueTemp r join Employee e on e.EmpID = %2 order by %2")
            .arg(QuoteIdents(columns, QStringLiteral(", r.")), id));
    if (!st.isValid()) {
        return std::nullopt;
    }
    std::vector<LedgerRow> rows;
    BackPayRowAmounts amounts;
    QString error;
    while (st.next()) {
        amounts.clear();
        Money total;
        for (int at = 2; at < employeeAt; at += 3) {
            amounts.append({Money::fromRaw(st.int64(at)), Money::fromRaw(st.int64(at + 1)),
                            Money::fromRaw(st.int64(at + 2))});
            total += amounts.back().backPay;
        }
        if (total <= Money()) {
            continue;
        }
        const QString empId = st.text(0);
        const auto worked = taxes.of(empId, st.text(1), amounts, error);
        if (!worked) {
            db.setError(error);
            return std::nullopt;
        }
        QVariantList employee;
        for (int c = employeeAt; c < employeeAt + 5; ++c) {
            employee << st.value(c);
        }
        rows.push_back({empId, std::move(employee), worked->total, worked->tax});
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}

// One "补发工资" ledger row per employee: Income and FactIncome his total, TaxMoney its tax.
bool writeLedger(Database &db, const BackPayMonth &period, const std::vector<LedgerRow> &rows,
                 const QDate &postingDate)
{
    Statement insert = db.prepare(
        QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                       "EmpCardNo, EmpType, DeptID, Address, FactIncome, Income, TaxMoney, "
                       "TaxRate, TaxDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
    if (!insert.isValid()) {
        return false;
    }
    // What every row shares is bound once: a run keeps the values bound (Statement::exec).
    if (!insert.bind(0, period.year) || !insert.bind(1, period.month) ||
        !insert.bind(2, BackPayText::taxType()) || !insert.bind(12, postingDate)) {
        return false;
    }
    for (const LedgerRow &row : rows) {
        const QVariant total = QVariant::fromValue(row.total);
        bool bound = insert.bind(3, row.empId);
        for (int c = 0; c < 5; ++c) {
            bound = bound && insert.bind(4 + c, row.employee.at(c));
        }
        if (!bound || !insert.bind(9, total) || !insert.bind(10, total) ||
            !insert.bind(11, QVariant::fromValue(row.tax)) || !insert.exec()) {
            return false;
        }
    }
    return true;
}

// Beside each ledger row of a cumulative pay period: the year's figures with the back pay.
bool writeCumulativeRows(Database &db, const BackPayMonth &period, const CumulativeBackPay &figures,
                         qint64 lastIdBefore)
{
    const auto rows = db.query(QStringLiteral("select ID, EmpId, EmpType, Income from TaxIncome "
                                              "where ID > ? and TaxYear = ? and TaxMonth = ? and "
                                              "TaxType = ? order by ID"),
                               {lastIdBefore, period.year, period.month, BackPayText::taxType()});
    if (!rows) {
        return false;
    }
    CumulativeLedger ledger(db);
    for (int r = 0; r < rows->rowCount(); ++r) {
        const auto f = figures.figures(rows->text(r, 1), rows->text(r, 2), rows->money(r, 3));
        if (!f) {
            db.setError(TaxRates::failureMessage(TaxRates::Kind::Annual));
            return false;
        }
        if (!ledger.insert({rows->value(r, 0).toLongLong(), period.year, period.month,
                            rows->text(r, 1), *f})) {
            return false;
        }
    }
    return true;
}

std::optional<qint64> lastLedgerId(Database &db)
{
    const auto id = db.scalar(QStringLiteral("select coalesce(max(ID), 0) from TaxIncome"));
    return id ? std::optional<qint64>(id->toLongLong()) : std::nullopt;
}

} // namespace

BackPayPostResult PostBackPay(Database &db, const TaxRates &rates, const QDate &postingDate,
                              Progress &progress)
{
    BackPaySheetStore store(db);
    BackPayPostResult result;
    const auto period = pendingPeriod(store);
    if (!period) {
        result.outcome = BackPayPostResult::Outcome::NothingToPost;
        return result;
    }
    result.payPeriod = *period;
    const auto months = store.months();
    if (!months || months->isEmpty()) {
        result.error = db.lastError();
        return result;
    }

    progress.begin(BackPayText::postCaption(), BackPayText::postHint(), int(months->size()) + 1);
    progress.advance();
    bool ok = false;
    {
        WideCache cache(db);
        Transaction tx(db);
        // The pay period's figures and the sheet are read under the write lock: nobody posts
        // meanwhile, and what is posted is what the sheet holds now.
        const auto taxes =
            tx.isActive() ? BackPayTaxes::read(db, rates, *period) : std::nullopt;
        const auto rows = taxes ? ledgerRows(db, *months, *taxes) : std::nullopt;
        // The ledger's rows of a cumulative pay period get theirs beside them: those after it.
        const auto lastId = !rows                ? std::nullopt
                            : taxes->cumulative() ? lastLedgerId(db)
                                                  : std::optional<qint64>(0);
        const auto staff = rows && lastId ? store.rowCount() : std::nullopt;
        // The year's sums kept for cumulative withholding no longer hold the pay period.
        ok = staff && YearToDateStore(db).forget(period->year, period->month) &&
             writeMonths(db, *period, *months, progress) &&
             writeLedger(db, *period, *rows, postingDate) &&
             (!taxes->cumulative() ||
              writeCumulativeRows(db, *period, *taxes->cumulativeFigures(), *lastId)) &&
             store.clear() &&
             LogOperation(db, LogKind::BackPayPosted,
                          QStringLiteral("%1年%2月，%3人，补发%4个月，过账日期%5")
                              .arg(period->year)
                              .arg(period->month)
                              .arg(*staff)
                              .arg(months->size())
                              .arg(postingDate.toString(QStringLiteral("yyyy-MM-dd")))) &&
             tx.commit();
    }
    progress.finish();
    if (ok) {
        result.outcome = BackPayPostResult::Outcome::Posted;
    } else {
        result.error = db.lastError();
    }
    return result;
}

std::optional<BackPayMonth> PostPendingBackPay(Database &db, const TaxRates &rates,
                                               MessageService &messages,
                                               const ChoosePostingDateHook &chooseDate,
                                               Progress &progress)
{
    BackPaySheetStore store(db);
    const auto period = pendingPeriod(store);
    if (!period) {
        messages.showInfo(BackPayText::nothingToPost());
        return std::nullopt;
    }
    const auto date = chooseDate(BackPayText::postTitle(), period->year, period->month);
    if (!date) {
        return std::nullopt;
    }
    const BackPayPostResult result = PostBackPay(db, rates, *date, progress);
    switch (result.outcome) {
    case BackPayPostResult::Outcome::Posted:
        messages.showInfo(BackPayText::postDone());
        return result.payPeriod;
    case BackPayPostResult::Outcome::NothingToPost:
        messages.showInfo(BackPayText::nothingToPost());
        return std::nullopt;
    case BackPayPostResult::Outcome::Failed:
        break;
    }
    // The fixed words, and what went wrong, so that the clerk can do something about it.
    messages.showInfo(result.error.isEmpty() ? BackPayText::postFailed()
                                             : BackPayText::postFailed() + u'\n' + result.error);
    return std::nullopt;
}

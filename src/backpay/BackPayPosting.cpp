#include "backpay/BackPayPosting.h"

#include "backpay/BackPaySheetStore.h"
#include "backpay/BackPayTax.h"
#include "backpay/BackPayTexts.h"
#include "backpay/BackPayView.h"
#include "backpay/CumulativeBackPay.h"
#include "base/MessageService.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "db/Sql.h"
#include "tax/CumulativeLedger.h"
#include "tax/TaxRates.h"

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

bool writeLedger(Database &db, const BackPayMonth &period, const BackPayMonths &months,
                 const QDate &postingDate, bool cumulative)
{
    QStringList backPay;
    QStringList taxes;
    for (const BackPayMonth &m : months) {
        backPay << QStringLiteral("r.") + QuoteIdent(m.backPayColumn());
        taxes << BackPayTaxSql(m);
    }
    const QString total = u'(' + backPay.join(QStringLiteral(" + ")) + u')';
    const QString tax = cumulative ? CumulativeBackPayTaxSql(total)
                                   : u'(' + taxes.join(QStringLiteral(" + ")) + u')';
    const QString sql =
        QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                       "EmpCardNo, EmpType, DeptID, Address, FactIncome, Income, TaxMoney, "
                       "TaxRate, TaxDate) select ?, ?, ?, r.%1, e.EmpName, e.IDCardNo, "
                       "e.EmpType, e.DeptID, e.Address, %2, %2, %3, 0, ? from ReissueTemp r "
                       "join Employee e on e.EmpID = r.%1 where %2 > 0")
            .arg(QuoteIdent(BackPayText::empIdColumn()), total, tax);
    return db.exec(sql, {period.year, period.month, BackPayText::taxType(), postingDate});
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
        Transaction tx(db);
        // The pay period's figures are read under the write lock: nobody posts meanwhile.
        std::shared_ptr<const CumulativeBackPay> figures;
        const auto cumulative =
            tx.isActive() ? RegisterBackPayFunctions(db, rates, *period, &figures) : std::nullopt;
        const auto lastId = cumulative ? lastLedgerId(db) : std::nullopt;
        const auto staff = lastId ? store.rowCount() : std::nullopt;
        ok = staff && writeMonths(db, *period, *months, progress) &&
             writeLedger(db, *period, *months, postingDate, *cumulative) &&
             (!*cumulative || writeCumulativeRows(db, *period, *figures, *lastId)) &&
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

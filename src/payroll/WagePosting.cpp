/*
 * Posts a wage month. Each sheet row becomes tax ledger rows, and then the month is marked posted,
 * its items are snapshotted and the operations log gets a line, all in one write transaction.
 * PostLatestDraft finds the latest draft, asks for a posting date through its hooks, and calls
 * PostWageSheet. PostWageSheet reads the month's state and rows inside its transaction, requires
 * every row to be computed, and then chooses cumulative posting or PostWageRows according to the
 * sheet's tax method.
 */
#include "payroll/WagePosting.h"

#include "base/MessageService.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "payroll/CumulativePosting.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageComputation.h"
#include "payroll/WageItemStore.h"
#include "tax/TaxLedgerWriter.h"
#include "tax/TaxRates.h"
#include "tax/TaxRoutines.h"

std::optional<QList<RdTaxIncome>> LedgerRowsFor(const PostingRow &row, const TaxRates &rates,
                                                int year, int month, const QString &postingDate)
{
    // The rate set is chosen by the row's employee type.
    const RateSet &set = rates.wageFor(row.empType);
    const Money w = row.taxablePay;
    const Money b = row.bonus;
    const auto wageTax = CalcWageTaxDetail(set, w);
    if (!wageTax) {
        return std::nullopt;
    }
    RdTaxIncome wage;
    wage.TaxYear = year;
    wage.TaxMonth = month;
    wage.TaxType = WageText::WageTaxType;
    wage.EmpId = row.empId;
    wage.TaxDate = postingDate;
    wage.Income = w;
    // FactIncome is gross pay minus pension, medical, housing and bonus: 10000 - 800 - 200 - 500 -
    // 1000 gives 7500.
    wage.FactIncome = row.grossPay - row.pension - row.medical - row.housing - b;
    wage.MinusFare = wageTax->BaseMoney;
    wage.TaxIncome = wageTax->TaxableIncome;
    wage.TaxRate = wageTax->TaxRate;
    wage.TakeOutMoney = wageTax->QuickDeduct;
    wage.TaxMoney = wageTax->TaxMoney;

    QList<RdTaxIncome> rows;
    // The wage row is kept when there is no bonus or when taxable pay reaches the deduction. With
    // a deduction of 5000, taxable pay of 3000 and a bonus of 2000, only the bonus row is written,
    // with Income 5000 and MinusFare 5000.
    if (b.isZero() || w >= wage.MinusFare) {
        rows << wage;
    }
    if (b.isZero()) {
        return rows;
    }
    // The bonus tax receives the taxable pay as well as the bonus.
    const auto bonusTax = CalcBonusTaxDetail(set, b, w);
    if (!bonusTax) {
        return std::nullopt;
    }
    const Money d = set.baseMoney();
    // Copying the wage row gives the bonus row the same year, month, employee and posting date.
    RdTaxIncome bonus = wage;
    bonus.TaxType = WageText::BonusTaxType;
    // When pay falls short of the deduction, the bonus row carries both the wage and the bonus,
    // together with the deduction. Otherwise the wage row has already used the deduction, so the
    // bonus row's MinusFare is zero.
    if (w < d) {
        bonus.MinusFare = d;
        bonus.Income = w + b;
    } else {
        bonus.MinusFare = Money();
        bonus.Income = b;
    }
    bonus.FactIncome = bonus.Income;
    bonus.TaxIncome = bonusTax->TaxableIncome;
    bonus.TaxRate = bonusTax->TaxRate;
    bonus.TakeOutMoney = bonusTax->QuickDeduct;
    bonus.TaxMoney = bonusTax->TaxMoney;
    rows << bonus;
    return rows;
}

namespace {

PostResult failed(const QString &cause)
{
    return {false, false, cause};
}

} // namespace

bool MarkMonthPosted(Database &db, int year, int month, int staff, bool bonusPaid,
                     const QString &postingDate, const QString &note)
{
    // Opens no transaction of its own. The three steps stop at the first failure.
    return WageSheetStore(db).markPosted(year, month) &&
           WageItemStore(db).writeSnapshot(year, month, bonusPaid) &&
           LogOperation(db, LogKind::MonthPosted,
                        QStringLiteral("%1年%2月，%3人，过账日期%4")
                                .arg(year)
                                .arg(month)
                                .arg(staff)
                                .arg(postingDate) +
                            note);
}

PostResult PostWageRows(Database &db, const TaxRates &rates, const QString &postingDate,
                        const std::vector<PostingRow> &rows, int year, int month,
                        Progress &progress)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return failed(db.lastError());
    }
    WageSheetStore store(db);
    // The posted state is checked again inside this transaction, so a month posted between the
    // caller's check and this write is refused.
    const auto posted = store.isMonthPosted(year, month);
    if (!posted) {
        return failed(db.lastError());
    }
    if (*posted) {
        return {false, true, WageText::AlreadyPosted};
    }
    TaxLedgerWriter ledger(db);
    bool bonusPaid = false;
    progress.begin(WageText::PostCaption, WageText::PostHint, int(rows.size()));
    QString error;
    for (const PostingRow &row : rows) {
        // Progress advances before each row is handled, so the step count equals the number of
        // rows.
        progress.advance();
        // bonusPaid becomes true as soon as any row has a nonzero bonus. It decides whether the
        // snapshot includes the bonus row.
        bonusPaid |= !row.bonus.isZero();
        const auto ledgerRows = LedgerRowsFor(row, rates, year, month, postingDate);
        if (!ledgerRows) {
            // LedgerRowsFor fails only when a tax detail cannot be computed, so the message names
            // the row's employee type.
            error = MissingRatesMessage(row.empType, rates);
            break;
        }
        for (const RdTaxIncome &r : *ledgerRows) {
            // The employee's record is passed when the row has one, and null otherwise.
            if (!ledger.insert(r, row.employee ? &*row.employee : nullptr)) {
                error = db.lastError();
                break;
            }
        }
        // The inner break leaves only the loop over ledger rows. This break also stops the loop
        // over sheet rows.
        if (!error.isEmpty()) {
            break;
        }
    }
    progress.finish();
    // The month is marked and the transaction committed only when every ledger row was written.
    // Any error returns without a commit.
    if (error.isEmpty() &&
        (!MarkMonthPosted(db, year, month, int(rows.size()), bonusPaid, postingDate) ||
         !tx.commit())) {
        error = db.lastError();
    }
    if (!error.isEmpty()) {
        return failed(error);
    }
    return {true, false, {}};
}

bool PostWageSheet(Database &db, const TaxRates &rates, MessageService &messages,
                   const QString &postingDate, int year, int month, int run, Progress &progress)
{
    // The rows are read under the write lock: an amount another program saves meanwhile is
    // either in them or saved after the month is posted (and then refused), never beside a
    // ledger computed without it.
    WideCache cache(db);
    // The transaction is opened before the reads, so the state and rows come from the same locked
    // view as the write.
    Transaction tx(db);
    WageSheetStore store(db);
    // Each read runs only when the one before it succeeded. Checking method alone therefore covers
    // a failed transaction and every failed query.
    const auto posted = tx.isActive() ? store.isMonthPosted(year, month) : std::nullopt;
    const auto rows = posted ? store.postingRows(year, month, run) : std::nullopt;
    const auto method = rows ? store.sheetMethod(year, month, run) : std::nullopt;
    if (!method) {
        messages.showError(WageText::PostFailed + u'\n' + db.lastError());
        return false;
    }
    if (*posted) {
        messages.showInfo(WageText::AlreadyPosted);
        return false;
    }
    if (rows->empty()) {
        messages.showInfo(WageText::NothingToPost);
        return false;
    }
    QStringList uncomputed;
    for (const PostingRow &row : *rows) {
        if (!row.computed) {
            uncomputed << row.empId;
        }
    }
    if (!uncomputed.isEmpty()) {
        // Up to ten employee numbers are listed. With twelve uncomputed rows, the first ten are
        // shown followed by "…".
        messages.showInfo(WageText::NotComputed + u'\n' + uncomputed.mid(0, 10).join(u'、') +
                          (uncomputed.size() > 10 ? QStringLiteral("…") : QString()));
        return false;
    }
    PostResult result =
        *method == TaxMethod::Cumulative
            ? PostCumulativeSheet(db, rates, postingDate, year, month, run, *rows, progress)
            : PostWageRows(db, rates, postingDate, *rows, year, month, progress);
    // The outer commit happens only when posting succeeded. A failed commit turns the result into
    // a failure with the database's error.
    if (result.ok && !tx.commit()) {
        result = failed(db.lastError());
    }
    if (result.alreadyPosted) {
        messages.showInfo(WageText::AlreadyPosted);
    } else if (!result.ok) {
        messages.showError(WageText::PostFailed + u'\n' + result.error);
    }
    return result.ok;
}

bool PostLatestDraft(Database &db, const TaxRates &rates, MessageService &messages,
                     const PostLatestDraftHooks &hooks, Progress &progress)
{
    // The outer empty value means the query failed. The inner empty value means there is no draft.
    const auto draft = WageSheetStore(db).latestDraft();
    if (!draft) {
        messages.showError(WageText::DbQueryFailed);
        return false;
    }
    if (!*draft) {
        messages.showInfo(WageText::NothingToPost);
        return false;
    }
    // The wageWindowOpen hook is optional. When it reports the wage window open, posting is
    // refused and, if showWageWindow is set, the window is brought forward.
    if (hooks.wageWindowOpen && hooks.wageWindowOpen()) {
        messages.showInfo(WageText::PostInWageWindow);
        if (hooks.showWageWindow) {
            hooks.showWageWindow();
        }
        return false;
    }
    const WageRowPeriod &p = **draft;
    const auto date = hooks.choosePostingDate(WageText::PostTitle, p.year, p.month);
    // A cancelled posting dialog ends the call quietly, with no message.
    if (!date) {
        return false;
    }
    return PostWageSheet(db, rates, messages, *date, p.year, p.month, p.times, progress);
}

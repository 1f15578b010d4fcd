/*
 * Builds the year-end bonus plan of a loaded sheet and applies the chosen ways back to it.
 * PlanBonuses walks the sheet's rows, keeps residents with a non-zero bonus, and pairs each one
 * with CompareBonusWays' result and the way the sheet takes now. BonusPlanHeader and
 * BonusPlanTexts turn those rows into displayed columns. CheaperWays reduces rows to (sheet row,
 * cheaper way) pairs. ApplyBonusWays takes such pairs and, in one transaction, re-reads whether
 * the month is posted, switches each row that differs, logs one line and commits; otherwise it
 * rolls back and reloads the sheet.
 */
#include "payroll/BonusPlanner.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageComputation.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetStore.h"

namespace {

// Caps the names written into the log line for each way; beyond the cap, the full count is
// appended instead.
constexpr int kNamesLogged = 10;

QString namesOf(const QStringList &names)
{
    if (names.size() <= kNamesLogged) {
        return names.join(u'、');
    }
    // For example, 12 names give the first 10 joined by 、 followed by 等12人.
    return names.mid(0, kNamesLogged).join(u'、') + QStringLiteral("等%1人").arg(names.size());
}

} // namespace

QString BonusPlanText::TrapWarning(const BonusTrap &trap)
{
    // Built from the trap's range, the bound to lower the bonus to, and the after-tax gain. A zero
    // gain says the net stays the same instead of naming an amount.
    const QString range = QStringLiteral("奖金在%1至%2元之间，多发反而少得；降至%3元，")
                              .arg(FormatMoney(trap.from), FormatMoney(trap.to),
                                   FormatMoney(trap.bound));
    return range + (trap.netGain.isZero()
                        ? QStringLiteral("税后所得不变")
                        : QStringLiteral("税后可多得%1元").arg(FormatMoney(trap.netGain)));
}

QStringList BonusPlanHeader()
{
    return {QStringLiteral("员工编号"),   QStringLiteral("姓名"),
            QStringLiteral("部门"),       QStringLiteral("一次性奖金"),
            QStringLiteral("单独计税税额"), QStringLiteral("并入综合所得税额"),
            QStringLiteral("较优方式"),   QStringLiteral("节税金额"),
            QStringLiteral("当前方式"),   QStringLiteral("提示")};
}

QStringList BonusPlanTexts(const BonusPlanRow &r)
{
    const BonusComparison &c = r.comparison;
    // The ten texts follow BonusPlanHeader's order. The separate tax shows — when that way is
    // closed, and the warning is empty when there is no trap.
    return {r.empId,
            r.empName,
            r.deptName,
            FormatMoney(r.bonus),
            c.separateTax ? FormatMoney(*c.separateTax) : QStringLiteral("—"),
            FormatMoney(c.mergedTax),
            BonusWayName(c.cheaper),
            FormatMoney(c.saving),
            BonusWayName(r.current),
            c.trap ? BonusPlanText::TrapWarning(*c.trap) : QString()};
}

BonusPlan PlanBonuses(const WageSheet &sheet)
{
    BonusPlan plan;
    // A closed sheet, a sheet not withheld the cumulative way, or a posted month gets no plan.
    if (!sheet.isOpen() || !sheet.isCumulative() || sheet.period().posted) {
        plan.refusal = BonusPlanText::NotCumulative;
        return plan;
    }
    const WageSheetLayout &layout = sheet.layout();
    for (int i = 0; i < sheet.rowCount(); ++i) {
        const WageRow &row = sheet.row(i);
        const WageInputs in = WageInputsOf(layout, row);
        const WageTaxContext context = sheet.taxContextOf(i);
        // Rows without a bonus and non-residents are left out, so the comparison is made only for
        // residents.
        if (in.bonus.isZero() || context.profile.status != TaxStatus::Resident) {
            continue;
        }
        const auto comparison = CompareBonusWays(in, context, sheet.rates());
        if (!comparison) {
            // A missing table for any row discards the whole plan, and the refusal names the
            // missing rates instead of giving a partial list.
            plan.rows.clear();
            plan.refusal = MissingRatesMessage(row.empType(), sheet.rates(), context);
            return plan;
        }
        plan.rows.push_back({i, row.empId(), row.empName(), row.deptName(), in.bonus,
                             sheet.isBonusMerged(i) ? BonusWay::Merged : BonusWay::Separate,
                             *comparison});
    }
    if (plan.rows.empty()) {
        // An empty plan also carries a refusal, so ok() is false when no row qualifies.
        plan.refusal = BonusPlanText::NoBonus;
    }
    return plan;
}

QList<std::pair<int, BonusWay>> CheaperWays(const std::vector<BonusPlanRow> &rows)
{
    QList<std::pair<int, BonusWay>> choices;
    for (const BonusPlanRow &r : rows) {
        // Keeps each row's sheet index with its cheaper way, in the order of the rows given.
        choices.append({r.index, r.comparison.cheaper});
    }
    return choices;
}

bool ApplyBonusWays(WageSheet &sheet, MessageService &messages,
                    const QList<std::pair<int, BonusWay>> &choices)
{
    if (!sheet.isOpen() || !sheet.isCumulative() || sheet.period().posted) {
        messages.showInfo(BonusPlanText::NotCumulative);
        return false;
    }
    Database &db = sheet.database();
    const SheetPeriod period = sheet.period();
    Transaction tx(db);
    // The posted flag is read again inside the transaction, so a month posted after the sheet was
    // loaded is refused. A transaction that did not start, or a failed read, leaves posted empty.
    const auto posted =
        tx.isActive() ? WageSheetStore(db).isMonthPosted(period.year, period.month) : std::nullopt;
    if (!posted) {
        messages.showError(db.failureText(BonusPlanText::ApplyFailed));
        return false;
    }
    if (*posted) {
        messages.showInfo(WageText::AlreadyPosted);
        return false;
    }
    QStringList merged;
    QStringList separate;
    bool ok = true;
    for (const auto &[index, way] : choices) {
        // Out-of-range indexes and rows already on the chosen way are skipped, so they are neither
        // changed nor logged.
        if (index < 0 || index >= sheet.rowCount()) {
            continue;
        }
        const bool merge = way == BonusWay::Merged;
        if (sheet.isBonusMerged(index) == merge) {
            continue;
        }
        const WageRow &row = sheet.row(index);
        (merge ? merged : separate) << row.empId() + u' ' + row.empName();
        // Each row's own refusal (a second bonus on its own this year) is shown by the sheet.
        if (!sheet.setBonusMerged(messages, index, merge)) {
            ok = false;
            // The first row that fails stops the loop, and later choices are not attempted.
            break;
        }
    }
    // When nothing changed and nothing failed, no log line is written and nothing is committed.
    if (ok && (merged.isEmpty() && separate.isEmpty())) {
        return true;
    }
    // The log detail is the month, then each way followed by the employees who moved to it.
    QStringList detail{QStringLiteral("%1年%2月").arg(period.year).arg(period.month)};
    if (!merged.isEmpty()) {
        detail << BonusWayName(BonusWay::Merged) + u'：' + namesOf(merged);
    }
    if (!separate.isEmpty()) {
        detail << BonusWayName(BonusWay::Separate) + u'：' + namesOf(separate);
    }
    // Logging and commit run only when every row succeeded. If either fails, the result becomes a
    // failure with the database's message.
    if (ok && (!LogOperation(db, LogKind::BonusWaysChosen, detail.join(u'，')) || !tx.commit())) {
        messages.showError(db.failureText(BonusPlanText::ApplyFailed));
        ok = false;
    }
    if (!ok) {
        // The rows taken in memory before the failure are not stored: show what is.
        tx.rollback();
        // Reloading the same year, month and run replaces the in-memory changes made by
        // setBonusMerged.
        sheet.load(period.year, period.month, period.run);
    }
    return ok;
}

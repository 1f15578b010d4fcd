/*
 * Saves, deletes and switches an employee's additional deductions, each inside one Transaction on
 * the store's database. Every change writes through AdditionalDeductionStore, then writes an
 * EmpChanged log line, then commits. If any step fails, the engine's failure text is shown and
 * Failed is returned. When a rule refuses the change, an information box is shown and Refused is
 * returned.
 */
#include "org/AdditionalDeductionRules.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/AdditionalDeductionStore.h"

#include <algorithm>

namespace {

// Passes the message through the database's failureText before showing it; callers return the
// result directly.
DeductionOutcome failed(AdditionalDeductionStore &store, MessageService &messages,
                        const QString &text)
{
    messages.showError(store.database().failureText(text));
    return DeductionOutcome::Failed;
}

} // namespace

DeductionOutcome SaveAdditionalDeduction(AdditionalDeductionStore &store, MessageService &messages,
                                         AdditionalDeductionEntry &entry)
{
    Transaction tx(store.database());
    // The entries are read only after the transaction has started, so the check works on the rows
    // as they are under the lock. An inactive transaction and a failed read both end as a save
    // failure.
    const auto entries = tx.isActive() ? store.entriesOf(entry.empId) : std::nullopt;
    if (!entries) {
        return failed(store, messages, DeductionText::SaveFailed);
    }
    // An edit whose id no longer belongs to this employee is refused rather than written, for
    // example when the entry was deleted in the meantime.
    if (entry.id != 0) {
        const bool exists = std::any_of(entries->begin(), entries->end(),
                                        [&](const auto &e) { return e.id == entry.id; });
        if (!exists) {
            messages.showInfo(DeductionText::EntryGone);
            return DeductionOutcome::Refused;
        }
    }
    // The check receives every stored entry of the employee, including the stored version of the
    // entry being edited.
    const DeductionCheckResult checked = CheckAdditionalDeduction(entry, *entries);
    if (!checked.ok()) {
        messages.showInfo(checked.message);
        return DeductionOutcome::Refused;
    }
    const bool adding = entry.id == 0;
    const bool written = adding ? store.insert(entry) : store.update(entry);
    // %1 to %6 are the code, add or change, the kind, the monthly amount, the first month and the
    // end. With no end month, %6 is empty and the line ends in 起.
    const QString detail =
        QStringLiteral("%1：%2专项附加扣除 %3 每月%4元 %5起%6")
            .arg(entry.empId, adding ? QStringLiteral("添加") : QStringLiteral("修改"),
                 DeductionKindName(entry.kind), FormatMoney(entry.monthly), entry.from.text(),
                 entry.to ? QStringLiteral("至") + entry.to->text() : QString());
    // The log line is written before the commit, so the entry and its log line go in together.
    // insert has already set entry.id by the time a later step fails.
    if (!written || !LogOperation(store.database(), LogKind::EmpChanged, detail) || !tx.commit()) {
        return failed(store, messages, DeductionText::SaveFailed);
    }
    return DeductionOutcome::Done;
}

DeductionOutcome DeleteAdditionalDeduction(AdditionalDeductionStore &store,
                                           MessageService &messages, const QString &empId,
                                           qint64 id)
{
    Transaction tx(store.database());
    if (!tx.isActive()) {
        return failed(store, messages, DeductionText::DeleteFailed);
    }
    const auto removed = store.remove(empId, id);
    // remove separates a failed statement (empty) from no matching row (false); only the second is
    // a refusal.
    if (removed && !*removed) {
        messages.showInfo(DeductionText::EntryGone);
        return DeductionOutcome::Refused;
    }
    if (!removed ||
        !LogOperation(store.database(), LogKind::EmpChanged,
                      QStringLiteral("%1：删除专项附加扣除（编号%2）").arg(empId).arg(id)) ||
        !tx.commit()) {
        return failed(store, messages, DeductionText::DeleteFailed);
    }
    return DeductionOutcome::Done;
}

DeductionOutcome SetFullYearDeduction(AdditionalDeductionStore &store, MessageService &messages,
                                      const QString &empId, int year, bool on)
{
    Transaction tx(store.database());
    // setFullYearDeduction deletes before it inserts, so switching a year on twice still leaves
    // one row.
    if (!tx.isActive() || !store.setFullYearDeduction(empId, year, on) ||
        !LogOperation(store.database(), LogKind::EmpChanged,
                      QStringLiteral("%1：%2年全年6万元减除%3")
                          .arg(empId)
                          .arg(year)
                          .arg(on ? QStringLiteral("是") : QStringLiteral("否"))) ||
        !tx.commit()) {
        return failed(store, messages, DeductionText::SaveFailed);
    }
    return DeductionOutcome::Done;
}

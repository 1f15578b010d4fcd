/*
 * Saves, deletes and toggles special deductions, each in its own transaction through
 * SpecialDeductionStore, and reports through MessageService. Outcomes are Done; Refused, for a
 * rule or a vanished entry, shown as info; and Failed, for an engine error, shown as an error with
 * the database's failure text. Refused and failed calls return without committing.
 */
#include "org/SpecialDeductionRules.h"

#include "base/MessageService.h"
#include "db/Database.h"
#include "org/SpecialDeductionStore.h"

#include <algorithm>

namespace {

// Wraps the text in the database's failure text, shows it as an error and returns Failed.
DeductionOutcome failed(SpecialDeductionStore &store, MessageService &messages,
                        const QString &text)
{
    messages.showError(store.database().failureText(text));
    return DeductionOutcome::Failed;
}

} // namespace

DeductionOutcome SaveSpecialDeduction(SpecialDeductionStore &store, MessageService &messages,
                                      SpecialDeductionEntry &entry)
{
    Transaction tx(store.database());
    // Reading the employee's entries inside the transaction lets the checks and the write see the
    // same rows. A failed begin skips the read and counts as failure.
    const auto entries = tx.isActive() ? store.entriesOf(entry.empId) : std::nullopt;
    if (!entries) {
        return failed(store, messages, DeductionText::SaveFailed);
    }
    // Id 0 marks a new entry; any other id must still be among this employee's entries, or the
    // entry counts as gone.
    if (entry.id != 0) {
        const bool exists = std::any_of(entries->begin(), entries->end(),
                                        [&](const auto &e) { return e.id == entry.id; });
        if (!exists) {
            messages.showInfo(DeductionText::EntryGone);
            return DeductionOutcome::Refused;
        }
    }
    const DeductionCheckResult checked = CheckSpecialDeduction(entry, *entries);
    if (!checked.ok()) {
        messages.showInfo(checked.message);
        return DeductionOutcome::Refused;
    }
    // The id chooses between insert and update.
    const bool written = entry.id == 0 ? store.insert(entry) : store.update(entry);
    if (!written || !tx.commit()) {
        return failed(store, messages, DeductionText::SaveFailed);
    }
    return DeductionOutcome::Done;
}

DeductionOutcome DeleteSpecialDeduction(SpecialDeductionStore &store, MessageService &messages,
                                        const QString &empId, qint64 id)
{
    Transaction tx(store.database());
    if (!tx.isActive()) {
        return failed(store, messages, DeductionText::DeleteFailed);
    }
    const auto removed = store.remove(empId, id);
    // remove gives null on failure and false when no entry matched; the second case is a refusal,
    // not an error.
    if (removed && !*removed) {
        messages.showInfo(DeductionText::EntryGone);
        return DeductionOutcome::Refused;
    }
    if (!removed || !tx.commit()) {
        return failed(store, messages, DeductionText::DeleteFailed);
    }
    return DeductionOutcome::Done;
}

DeductionOutcome SetFullYearDeduction(SpecialDeductionStore &store, MessageService &messages,
                                      const QString &empId, int year, bool on)
{
    Transaction tx(store.database());
    // A failed begin or write short-circuits past the commit.
    if (!tx.isActive() || !store.setFullYearDeduction(empId, year, on) || !tx.commit()) {
        return failed(store, messages, DeductionText::SaveFailed);
    }
    return DeductionOutcome::Done;
}

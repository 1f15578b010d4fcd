/*
 * Validates and writes departments. CheckDeptInput runs its checks in order and stops at the first
 * failure, showing its message and returning which check failed and which field to focus. SaveDept
 * repeats the uniqueness checks inside the write transaction, then inserts or updates and logs.
 * IsDeptUnused and HasNoDeptEmployees turn a failed query into an error box and false, so callers
 * treat an unknown answer like a refusal. DeleteDept runs both before it starts its transaction.
 */
#include "org/DeptRules.h"

#include "base/MessageService.h"
#include "base/SafeText.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/DepartmentStore.h"
#include "org/OrgTypes.h"

namespace {

// A result carrying the check and the focus field with no message shown; used directly when the
// user declines a question.
DeptCheckResult fail(DeptCheck check, DeptField focus)
{
    return {check, focus};
}

DeptCheckResult info(MessageService &messages, const QString &text, DeptCheck check,
                     DeptField focus)
{
    messages.showInfo(text);
    return fail(check, focus);
}

DeptCheckResult queryFailed(MessageService &messages, DeptField focus)
{
    messages.showError(DeptText::QueryFailed);
    return fail(DeptCheck::QueryFailed, focus);
}

} // namespace

// Measured in GBK bytes, not characters. A code of two Chinese characters counts four bytes.
bool DeptCodeLengthOk(const QString &trimmedCode)
{
    return GbkLength(trimmedCode) == kDeptCodeBytes;
}

DeptCheckResult CheckDeptInput(DepartmentStore &store, MessageService &messages,
                               const DeptInput &input, const DeptEditState &state)
{
    const QString code = input.code.trimmed();
    const QString name = input.name.trimmed();

    if (code.isEmpty()) {
        return info(messages, DeptText::CodeEmpty, DeptCheck::CodeEmpty, DeptField::Code);
    }
    // A line break or a direction override in a code or name would break the listings and
    // reach the terminal of whoever prints them. The code is only typed when adding.
    if (code != state.editedCode && FindForbiddenChar(code) >= 0) {
        return info(messages, DeptText::CodeBadChar, DeptCheck::CodeBadChar, DeptField::Code);
    }
    // Runs for edits too, so an unchanged stored code of another length still blocks the save.
    if (!DeptCodeLengthOk(code)) {
        return info(messages, DeptText::CodeLength, DeptCheck::CodeLength, DeptField::Code);
    }
    if (code != state.editedCode) {
        // codeExists also receives the edited code. An empty optional means the query failed.
        const auto exists = store.codeExists(code, state.editedCode);
        if (!exists) {
            return queryFailed(messages, DeptField::Code);
        }
        if (*exists) {
            return info(messages, DeptText::CodeExists, DeptCheck::CodeExists, DeptField::Code);
        }
    }
    if (name.isEmpty()) {
        return info(messages, DeptText::NameEmpty, DeptCheck::NameEmpty, DeptField::Name);
    }
    if (FindForbiddenChar(name) >= 0) {
        return info(messages, DeptText::NameBadChar, DeptCheck::NameBadChar, DeptField::Name);
    }
    if (name == kTotalRowName) {
        return info(messages, DeptText::NameTotal, DeptCheck::NameTotal, DeptField::Name);
    }
    // Counted in UTF-16 units, unlike the code's GBK bytes.
    if (name.size() > kMaxDeptNameLength) {
        return info(messages, DeptText::NameTooLong, DeptCheck::NameTooLong, DeptField::Name);
    }
    // Renaming a department that is in use asks first. IsDeptUnused also returns false after a
    // failed query, so that case asks as well, after an error box.
    if (!state.adding && name != state.loadedName
        && !IsDeptUnused(store, messages, state.editedCode)
        && !messages.askYesNo(DeptText::RenameInUse)) {
        return fail(DeptCheck::RenameDeclined, DeptField::None);
    }
    // The name check runs for both adding and editing, with the edited code passed along.
    const auto taken = store.nameExists(name, state.editedCode);
    if (!taken) {
        return queryFailed(messages, DeptField::Name);
    }
    if (*taken) {
        return info(messages, DeptText::NameExists, DeptCheck::NameExists, DeptField::Name);
    }
    return {};
}

DeptCheckResult SaveDept(DepartmentStore &store, MessageService &messages, const DeptInput &input,
                         const DeptEditState &state)
{
    const DeptCheckResult checked = CheckDeptInput(store, messages, input, state);
    if (!checked.ok()) {
        return checked;
    }
    // The checks above may have asked a question; meanwhile another program may have taken
    // the code or the name. Asked again inside the write transaction, nobody else can.
    Transaction tx(store.database());
    if (!tx.isActive()) {
        messages.showError(store.database().failureText(DeptText::SaveFailed));
        return fail(DeptCheck::SaveFailed, DeptField::None);
    }
    const QString code = input.code.trimmed();
    const QString name = input.name.trimmed();
    // An unchanged code counts as not taken, so on edit the name is the only thing asked again.
    const auto codeTaken = code != state.editedCode ? store.codeExists(code, state.editedCode)
                                                    : std::optional<bool>(false);
    const auto nameTaken = store.nameExists(name, state.editedCode);
    if (!codeTaken || !nameTaken) {
        return queryFailed(messages, DeptField::None);
    }
    if (*codeTaken) {
        return info(messages, DeptText::CodeExists, DeptCheck::CodeExists, DeptField::Code);
    }
    if (*nameTaken) {
        return info(messages, DeptText::NameExists, DeptCheck::NameExists, DeptField::Name);
    }
    bool saved = false;
    if (state.adding) {
        DeptRecord d;
        // Code, name and remark are stored trimmed, the same way they were checked.
        d.deptId = input.code.trimmed();
        d.deptName = input.name.trimmed();
        d.remark = input.remark.trimmed();
        // One level below the given parent: parentLevel 1 gives level 2.
        d.deptLevel = state.parentLevel + 1;
        d.fatherId = state.parentCode;
        // Every department made here hangs below the company, whatever parent was given.
        d.deptLevelId = kRootDeptId + d.deptId;
        saved = store.insert(d);
    } else {
        // On edit, only name and remark are passed, keyed by the stored code.
        saved = store.update(state.editedCode, input.name.trimmed(), input.remark.trimmed());
    }
    saved = saved &&
            LogOperation(store.database(), state.adding ? LogKind::DeptAdded : LogKind::DeptChanged,
                         (state.adding ? code : state.editedCode) + u' ' + name) &&
            tx.commit();
    if (!saved) {
        messages.showError(store.database().failureText(DeptText::SaveFailed));
        return fail(DeptCheck::SaveFailed, DeptField::None);
    }
    return {};
}

bool IsDeptUnused(DepartmentStore &store, MessageService &messages, const QString &code)
{
    const auto used = store.isUsed(code);
    if (!used) {
        messages.showError(DeptText::QueryFailed);
        return false;
    }
    return !*used;
}

bool HasNoDeptEmployees(DepartmentStore &store, MessageService &messages, const QString &code)
{
    const auto has = store.hasEmployees(code);
    if (!has) {
        messages.showError(DeptText::QueryFailed);
        return false;
    }
    return !*has;
}

DeptDeleteResult DeleteDept(DepartmentStore &store, MessageService &messages, const QString &code)
{
    // A failed query here shows its error box and then this warning as well, and nothing is
    // deleted.
    if (!HasNoDeptEmployees(store, messages, code)) {
        messages.showWarning(DeptText::HasEmployees);
        return DeptDeleteResult::HasEmployees;
    }
    if (!IsDeptUnused(store, messages, code)) {
        messages.showWarning(DeptText::InUse);
        return DeptDeleteResult::InUse;
    }
    Transaction tx(store.database());
    const auto named = store.byCode(code);
    // The name is read inside the transaction, before the remove. If it cannot be read, the log
    // gets the code alone.
    const QString label = named && !named->isEmpty() ? code + u' ' + named->first().deptName : code;
    if (!tx.isActive() || !store.remove(code) ||
        !LogOperation(store.database(), LogKind::DeptDeleted, label) || !tx.commit()) {
        messages.showError(DeptText::DeleteFailed);
        return DeptDeleteResult::Failed;
    }
    return DeptDeleteResult::Deleted;
}

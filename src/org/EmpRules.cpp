/*
 * Validates and writes employees: checking input, building the row to store, saving, deleting and
 * moving an employee to another department. Each write runs in one Transaction: the store call,
 * then a log line labelled with code and name, then the commit. Any failed step shows an error and
 * returns the failure result. The check function takes the code lookup as a callable, so it can
 * run against the store or against anything else that answers whether a code exists.
 */
#include "org/EmpRules.h"

#include "base/MessageService.h"
#include "base/SafeText.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/AdditionalDeductionStore.h"
#include "org/EmployeeStore.h"

namespace {

EmpCheckResult info(MessageService &messages, const QString &text, EmpCheck check, EmpField focus)
{
    messages.showInfo(text);
    return {check, focus};
}

// "E1 张三" for the log: the code as stored and the name, or the code alone when the row
// cannot be read.
QString EmpLabel(EmployeeStore &store, const QString &empId)
{
    const auto found = store.byId(empId);
    return found && !found->isEmpty() ? found->first().empId + u' ' + found->first().empName
                                      : empId;
}

} // namespace

QString NationalityDefault(const QString &empType)
{
    // Domestic employees default to kChina; any other type gets an empty nationality.
    return empType == kDomestic ? kChina : QString();
}

EmpCheckResult CheckEmpInput(EmployeeStore &store, MessageService &messages, const EmpInput &input,
                             const EmpEditState &state)
{
    // Adapts the store to the callable form. idExists returns an empty optional when its query
    // fails.
    return CheckEmpInput([&](const QString &code) { return store.idExists(code); }, messages, input,
                         state);
}

EmpCheckResult CheckEmpInput(const EmpCodeTaken &codeTaken, MessageService &messages,
                             const EmpInput &input, const EmpEditState &state)
{
    const QString code = input.fields.empId.trimmed();
    const QString name = input.fields.empName.trimmed();

    if (code.isEmpty()) {
        return info(messages, EmpText::CodeEmpty, EmpCheck::CodeEmpty, EmpField::Code);
    }
    // A line break or a direction override in a code or name would break the listings and
    // reach the terminal of whoever prints them. The code is only typed when adding.
    if (state.adding && FindForbiddenChar(code) >= 0) {
        return info(messages, EmpText::CodeBadChar, EmpCheck::CodeBadChar, EmpField::Code);
    }
    // The length and uniqueness checks apply only when adding; an edit keeps its stored code
    // unchecked.
    if (state.adding) {
        // Counted in UTF-16 units.
        if (code.size() > kMaxEmpIdLength) {
            return info(messages, EmpText::CodeTooLong, EmpCheck::CodeTooLong, EmpField::Code);
        }
        const auto exists = codeTaken(code);
        if (!exists) {
            messages.showError(EmpText::QueryFailed);
            return {EmpCheck::QueryFailed, EmpField::Code};
        }
        if (*exists) {
            return info(messages, EmpText::CodeExists, EmpCheck::CodeExists, EmpField::Code);
        }
    }
    if (name.isEmpty()) {
        return info(messages, EmpText::NameEmpty, EmpCheck::NameEmpty, EmpField::Name);
    }
    if (FindForbiddenChar(name) >= 0) {
        return info(messages, EmpText::NameBadChar, EmpCheck::NameBadChar, EmpField::Name);
    }
    if (name.size() > kMaxEmpNameLength) {
        return info(messages, EmpText::NameTooLong, EmpCheck::NameTooLong, EmpField::Name);
    }
    // Any rename on edit asks for confirmation. Declining returns with focus on the name and no
    // further message.
    if (!state.adding && name != state.loadedName && !messages.askYesNo(EmpText::RenameAsk)) {
        return {EmpCheck::RenameDeclined, EmpField::Name};
    }
    // Only emptiness of the ID card number is checked.
    if (input.fields.idCardNo.trimmed().isEmpty()) {
        return info(messages, EmpText::IdCardEmpty, EmpCheck::IdCardEmpty, EmpField::IdCard);
    }
    // Applies even to someone still in service, although EmpRecordToSave does not store the
    // departure date for them.
    if (input.entryDate > input.departureDate) {
        return info(messages, EmpText::DatesReversed, EmpCheck::DatesReversed, EmpField::EndDate);
    }
    return {};
}

EmployeeRecord EmpRecordToSave(const EmpInput &input, const EmpEditState &state)
{
    // Every text field is trimmed to match the checks. The department comes from the edit state,
    // not from the form.
    const EmployeeRecord &f = input.fields;
    EmployeeRecord e;
    e.empId = f.empId.trimmed();
    e.empName = f.empName.trimmed();
    e.deptId = state.deptId.trimmed();
    e.idCardNo = f.idCardNo.trimmed();
    e.sex = f.sex.trimmed();
    e.empType = f.empType.trimmed();
    e.nationality = f.nationality.trimmed();
    e.tel = f.tel.trimmed();
    e.address = f.address.trimmed();
    e.remark = f.remark.trimmed();
    e.bankName = f.bankName.trimmed();
    e.cardNo = f.cardNo.trimmed();
    e.empState = input.inService ? 1 : 0;
    e.startDate = input.entryDate;
    // In service keeps the end date already stored; only a departed employee gets the typed
    // departure date.
    e.endDate = input.inService ? state.storedEndDate : input.departureDate;
    e.deleted = f.deleted;
    e.taxStatus = f.taxStatus.trimmed();
    e.idType = f.idType.trimmed();
    return e;
}

EmpCheckResult SaveEmp(EmployeeStore &store, MessageService &messages, const EmpInput &input,
                       const EmpEditState &state)
{
    const EmpCheckResult checked = CheckEmpInput(store, messages, input, state);
    if (!checked.ok()) {
        return checked;
    }
    const EmployeeRecord row = EmpRecordToSave(input, state);
    // The checks above may have asked a question; meanwhile another program may have added
    // the same code. Asked again inside the write transaction, nobody else can.
    Transaction tx(store.database());
    // saved starts as whether the transaction began. When adding, it then becomes whether the code
    // lookup succeeded.
    bool saved = tx.isActive();
    if (saved && state.adding) {
        const auto exists = store.idExists(row.empId);
        // A code taken in the meantime is a refusal with focus on the code, not a failure.
        if (exists && *exists) {
            return info(messages, EmpText::CodeExists, EmpCheck::CodeExists, EmpField::Code);
        }
        saved = exists.has_value();
    }
    if (!saved || !(state.adding ? store.insert(row) : store.update(row)) ||
        !LogOperation(store.database(), state.adding ? LogKind::EmpAdded : LogKind::EmpChanged,
                      row.empId + u' ' + row.empName) ||
        !tx.commit()) {
        messages.showError(store.database().failureText(EmpText::SaveFailed));
        return {EmpCheck::SaveFailed, EmpField::None};
    }
    return {};
}

bool IsEmpUnused(EmployeeStore &store, MessageService &messages, const QString &empId)
{
    const auto used = store.isUsed(empId);
    if (!used) {
        messages.showError(EmpText::QueryFailed);
        return false;
    }
    return !*used;
}

EmpDeleteResult DeleteEmp(EmployeeStore &store, MessageService &messages, const QString &empId)
{
    // The check holds the write lock: a back pay or posting of another program cannot slip in
    // between it and the delete.
    Transaction tx(store.database());
    if (!tx.isActive()) {
        messages.showError(EmpText::DeleteFailed);
        return EmpDeleteResult::Failed;
    }
    // A failed usage query shows its error box and then also this warning, and nothing is deleted.
    if (!IsEmpUnused(store, messages, empId)) {
        messages.showWarning(EmpText::InUse);
        return EmpDeleteResult::InUse;
    }
    // His declared deductions go with him.
    const QString label = EmpLabel(store, empId);
    // The employee row goes first, then his deduction rows and years through a second store on the
    // same database, then the log line. The commit is reached only when every step succeeded.
    if (!store.remove(empId) || !AdditionalDeductionStore(store.database()).removeAllOf(empId) ||
        !LogOperation(store.database(), LogKind::EmpDeleted, label) || !tx.commit()) {
        messages.showError(EmpText::DeleteFailed);
        return EmpDeleteResult::Failed;
    }
    return EmpDeleteResult::Deleted;
}

EmpMoveResult TransferEmp(EmployeeStore &store, MessageService &messages, const QString &empId,
                          const QString &targetDeptId)
{
    // Only an empty target is refused here, before any transaction.
    if (targetDeptId.isEmpty()) {
        messages.showInfo(EmpText::NoTarget);
        return EmpMoveResult::NoTarget;
    }
    Transaction tx(store.database());
    if (!tx.isActive() || !store.move(empId, targetDeptId) ||
        !LogOperation(store.database(), LogKind::EmpMoved,
                      EmpLabel(store, empId) + QStringLiteral(" 调入 ") + targetDeptId) ||
        !tx.commit()) {
        messages.showError(EmpText::MoveFailed);
        return EmpMoveResult::Failed;
    }
    return EmpMoveResult::Moved;
}

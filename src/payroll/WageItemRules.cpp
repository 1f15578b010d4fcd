/*
 * Applies the rules for adding, changing and deleting wage items, which are columns of Wage, and
 * shows a message for each refusal. Column changes are refused while a draft sheet exists or when
 * that cannot be known. Input is checked in a fixed order that stops at the first failure and
 * names the field to focus. Each save writes the catalogue row and its operations-log line in one
 * transaction. AddMissingItemColumns adds a Wage column for each catalogue item that lacks one,
 * and SnapshotWageItems writes a month's item snapshot.
 */
#include "payroll/WageItemRules.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageSheetLayout.h"

namespace {

// Shows the text as information and returns the check with its focus field, so each refusal below
// takes one line.
ItemCheckResult info(MessageService &messages, const QString &text, ItemCheck check,
                     ItemField focus)
{
    messages.showInfo(text);
    return {check, focus};
}

} // namespace

bool GuardNoDraft(WageItemStore &store, MessageService &messages)
{
    const auto draft = store.draftExists();
    if (!draft) {
        // Not knowing whether a draft exists is no permission to change its columns.
        messages.showError(WageText::QueryFailed);
        return false;
    }
    if (*draft) {
        messages.showWarning(WageText::DraftExists);
        return false;
    }
    return true;
}

bool BeginAddWageItem(WageItemStore &store, MessageService &messages)
{
    return GuardNoDraft(store, messages);
}

// The draft guard runs before the selection check, so with a draft open and nothing selected, the
// draft warning is the one shown.
bool BeginEditWageItem(WageItemStore &store, MessageService &messages, const RdWageItem *current)
{
    if (!GuardNoDraft(store, messages)) {
        return false;
    }
    if (!current) {
        messages.showInfo(WageText::NothingToEdit);
        return false;
    }
    if (current->ReadOnly) {
        messages.showInfo(WageText::BasicNoEdit);
        return false;
    }
    return true;
}

ItemCheckResult CheckWageItemInput(WageItemStore &store, MessageService &messages,
                                   const RdWageItem &typed, const QString &rememberedName)
{
    // The trimmed name is used for the empty check, the length check and the lookup. ValidateName
    // receives the untrimmed text.
    const QString name = typed.ItemName.trimmed();
    if (name.isEmpty()) {
        return info(messages, WageText::EnterItemName, ItemCheck::NameEmpty, ItemField::Name);
    }
    if (!ValidateName(typed.ItemName, WageText::ItemNameLabel, messages)) {
        return {ItemCheck::NameInvalid, ItemField::Name};
    }
    if (name.size() > kMaxItemNameLength) {
        return info(messages, WageText::ItemNameTooLong, ItemCheck::NameTooLong, ItemField::Name);
    }
    // An empty ItemType stops the check here, before the name lookup runs.
    if (typed.ItemType.isEmpty()) {
        return info(messages, WageText::ChooseItemType, ItemCheck::TypeMissing, ItemField::Type);
    }
    // When an edit keeps its name, the taken check is skipped so the item may keep that name. When
    // adding, rememberedName is empty, and an empty name was already refused, so the check always
    // runs.
    if (name != rememberedName) {
        // A name that a fixed column of Wage already has would make the item that column.
        // A failed lookup counts as no such item; the insert itself cannot alias anything.
        const bool taken = IsReservedWageColumn(name) || store.nameExists(name).value_or(false);
        if (taken) {
            return info(messages, WageText::ItemExists, ItemCheck::NameExists, ItemField::Name);
        }
    }
    if (typed.Remark.trimmed().size() > kMaxItemRemarkLength) {
        return info(messages, WageText::RemarkTooLong, ItemCheck::RemarkTooLong, ItemField::Remark);
    }
    return {};
}

// The saved copy is trimmed the same way the checks were, so what is stored is what passed.
RdWageItem WageItemToSave(const RdWageItem &typed)
{
    RdWageItem item = typed;
    item.ItemName = typed.ItemName.trimmed();
    item.Remark = typed.Remark.trimmed();
    return item;
}

ItemCheckResult AddWageItem(WageItemStore &store, MessageService &messages, const RdWageItem &typed)
{
    const ItemCheckResult checked = CheckWageItemInput(store, messages, typed, QString());
    if (!checked.ok()) {
        return checked;
    }
    RdWageItem item = WageItemToSave(typed);
    // Added items are never read-only. Read-only items are refused for edit and delete.
    item.ReadOnly = false;
    // If any step fails, from starting the transaction through the commit, nothing is committed
    // and SaveItemFailed is shown.
    Transaction tx(store.database());
    if (!tx.isActive() || !store.insert(item) ||
        !LogOperation(store.database(), LogKind::ItemAdded, item.ItemName + u' ' + item.ItemType) ||
        !tx.commit()) {
        messages.showError(WageText::SaveItemFailed);
        return {ItemCheck::SaveFailed, ItemField::None};
    }
    return {};
}

ItemCheckResult ChangeWageItem(WageItemStore &store, MessageService &messages,
                               const RdWageItem &edited, const RdWageItem &typed)
{
    const ItemCheckResult checked = CheckWageItemInput(store, messages, typed, edited.ItemName);
    if (!checked.ok()) {
        return checked;
    }
    const RdWageItem item = WageItemToSave(typed);
    // A rename is logged with both names: editing "A" into "B" logs "A 改名为 B". An unchanged name
    // is logged alone.
    const QString label = edited.ItemName == item.ItemName
                              ? item.ItemName
                              : edited.ItemName + QStringLiteral(" 改名为 ") + item.ItemName;
    Transaction tx(store.database());
    // The update finds the row by its old name, which lets the name itself change.
    if (!tx.isActive() || !store.update(edited.ItemName, item) ||
        !LogOperation(store.database(), LogKind::ItemChanged, label) || !tx.commit()) {
        messages.showError(WageText::SaveItemFailed);
        return {ItemCheck::SaveFailed, ItemField::None};
    }
    return {};
}

ItemDeleteResult DeleteWageItem(WageItemStore &store, MessageService &messages,
                                const RdWageItem *current)
{
    // Refusals come in this order: draft, no selection, read-only item, amounts stored, then the
    // clerk's confirmation.
    if (!GuardNoDraft(store, messages)) {
        return ItemDeleteResult::Refused;
    }
    if (!current) {
        messages.showInfo(WageText::NothingToDelete);
        return ItemDeleteResult::Refused;
    }
    if (current->ReadOnly) {
        messages.showInfo(WageText::BasicNoDelete);
        return ItemDeleteResult::Refused;
    }
    const QString name = current->ItemName;
    const auto hasData = store.itemHasData(name);
    if (!hasData) {
        // Whether some month holds an amount in it is unknown: the column stays.
        messages.showError(WageText::QueryFailed);
        return ItemDeleteResult::Failed;
    }
    if (*hasData) {
        messages.showWarning(WageText::ItemHasData);
        return ItemDeleteResult::Refused;
    }
    if (!messages.askYesNo(WageText::ConfirmDeleteItem)) {
        return ItemDeleteResult::Declined;
    }
    Database &db = store.database();
    Transaction tx(db);
    // The column is dropped only when Wage has it, so an item whose column is missing can still be
    // deleted.
    const bool hasColumn = ContainsColumn(store.wageColumns(), name);
    // The steps run in order: column, snapshot rows, catalogue row, log line, commit. The && stops
    // at the first failure, and the database's last error is then shown.
    const bool done = tx.isActive() && (!hasColumn || store.dropItemColumn(name)) &&
                      store.deleteSnapshotRows(name) && store.remove(name) &&
                      LogOperation(db, LogKind::ItemDeleted, name) && tx.commit();
    if (!done) {
        messages.showError(WageText::DeleteItemFailed + u'\n' + db.lastError());
        return ItemDeleteResult::Failed;
    }
    return ItemDeleteResult::Deleted;
}

bool AddMissingItemColumns(Database &db)
{
    WageItemStore store(db);
    const auto items = store.items();
    const QStringList columns = store.wageColumns();
    // An empty column list means Wage could not be read, so it counts as a failure.
    if (!items || columns.isEmpty()) {
        return false;
    }
    bool ok = true;
    // have grows with each column added, so a second item of the same name is not added twice. A
    // failed add sets ok to false but the remaining items are still tried.
    QStringList have = columns;
    for (const RdWageItem &item : *items) {
        if (item.ItemName.isEmpty() || ContainsColumn(have, item.ItemName)) {
            continue;
        }
        if (store.addItemColumn(item.ItemName)) {
            have << item.ItemName;
        } else {
            ok = false;
        }
    }
    return ok;
}

bool SnapshotWageItems(Database &db, int year, int month)
{
    return WageItemStore(db).writeSnapshot(year, month);
}

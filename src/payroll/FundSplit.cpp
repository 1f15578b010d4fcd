/*
 * Sorts a posted month's fund items, the ones its snapshot types as 免税扣除项, into the five kinds of
 * FundSplit, and totals each employee's posted amounts by kind. FundKindOf maps an item name to a
 * kind. FundSplit::of returns the field for a kind. ReadPostedFunds ties these to the two stores.
 */
#include "payroll/FundSplit.h"

#include "payroll/PayrollTexts.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageSheetStore.h"

FundKind FundKindOf(const QString &itemName)
{
    if (itemName == WageText::Pension) {
        return FundKind::Pension;
    }
    if (itemName == WageText::Medical) {
        return FundKind::Medical;
    }
    if (itemName == WageText::Housing) {
        return FundKind::Housing;
    }
    // Both spellings of the unemployment fund go to one kind. A name that matches none of the
    // tests is counted as Other.
    if (itemName == QStringLiteral("失业保险金") || itemName == QStringLiteral("失业保险费")) {
        return FundKind::Unemployment;
    }
    return FundKind::Other;
}

Money &FundSplit::of(FundKind kind)
{
    switch (kind) {
    case FundKind::Pension:
        return pension;
    case FundKind::Medical:
        return medical;
    case FundKind::Unemployment:
        return unemployment;
    case FundKind::Housing:
        return housing;
    case FundKind::Other:
        break;
    }
    return other;
}

std::optional<QHash<QString, FundSplit>> ReadPostedFunds(Database &db, int year, int month)
{
    const auto items = WageItemStore(db).snapshot(year, month);
    if (!items) {
        return std::nullopt;
    }
    QStringList funds;
    for (const RdWageItem &item : *items) {
        if (item.ItemType == WageText::ExemptDeduction) {
            funds << item.ItemName;
        }
    }
    QHash<QString, FundSplit> split;
    // A snapshot with no fund items gives an empty map and is not a failure. The sheet is not
    // queried.
    if (funds.isEmpty()) {
        return split;
    }
    const auto sums = WageSheetStore(db).postedSums(funds, year, month);
    if (!sums) {
        return std::nullopt;
    }
    for (auto it = sums->constBegin(); it != sums->constEnd(); ++it) {
        FundSplit &f = split[it.key()];
        for (int i = 0; i < funds.size(); ++i) {
            // Column i of each employee's sums is added under the kind of funds[i], so the sums
            // must follow the order of `funds`. Two items of the same kind add into one field.
            f.of(FundKindOf(funds.at(i))) += it.value()[std::size_t(i)];
        }
    }
    return split;
}

/*
 * Presents a WageSheet as a Qt table model. m_visible maps each row in view to a sheet index in
 * ascending order, optionally narrowed to one department name, and one extra row after them shows
 * totals kept in m_totals and m_cumulativeTotals. An edit either goes straight to saveEdited or
 * waits in m_pending until submitRow. saveEdited asks the sheet to save one row and then shifts
 * the totals by that row's old and new values. Operations that change which rows exist save the
 * held row first, then reset or insert rows so that views stay in step. When a save finds the
 * sheet was read again, rebuildAfterReading replaces the incremental update.
 */
#include "payroll/WageSheetModel.h"

#include "base/TextHelpers.h"
#include "payroll/CumulativeColumns.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetStore.h"
#include "tax/CumulativeWithholding.h"
#include "tax/TaxTexts.h"

#include <QFont>

#include <algorithm>
#include <utility>

WageSheetModel::WageSheetModel(WageSheet &sheet, QObject *parent)
    : QAbstractTableModel(parent), m_sheet(sheet)
{
    // The visible list is built first because rebuildTotals sums only the rows listed in it.
    rebuildVisible();
    rebuildTotals();
}

int WageSheetModel::rowCount(const QModelIndex &parent) const
{
    // A closed sheet shows no rows at all, not even the totals row.
    if (parent.isValid() || !m_sheet.isOpen()) {
        return 0;
    }
    // The extra row is the totals row, which always sits after the last row in view.
    return int(m_visible.size()) + 1;
}

int WageSheetModel::columnCount(const QModelIndex &parent) const
{
    // The last column is wageid, so the count is always wageIdColumn() + 1.
    return parent.isValid() ? 0 : FixedCount + m_sheet.layout().columnCount() + cumulativeCount() + 1;
}

int WageSheetModel::cumulativeCount() const
{
    return m_sheet.isCumulative() ? kCumulativeColumnCount : 0;
}

int WageSheetModel::cumulativeIndex(int column) const
{
    // Example: FixedCount is 9. With 20 money columns on a cumulative sheet, column 29 gives 0
    // (the first cumulative column), while column 28 gives -20 and so -1.
    const int i = column - FixedCount - m_sheet.layout().columnCount();
    return (i >= 0 && i < cumulativeCount()) ? i : -1;
}

int WageSheetModel::moneyIndex(int column) const
{
    const int i = column - FixedCount;
    // Example: column 9 is money index 0, and columns before the tenth give -1.
    return (i >= 0 && i < m_sheet.layout().columnCount()) ? i : -1;
}

int WageSheetModel::wageIdColumn() const
{
    return FixedCount + m_sheet.layout().columnCount() + cumulativeCount();
}

bool WageSheetModel::isHiddenColumn(int column) const
{
    if (column == WageType || column == WageTimes || column == wageIdColumn()) {
        return true;
    }
    return !m_showBonus && moneyIndex(column) == m_sheet.layout().column(WageResult::Bonus);
}

void WageSheetModel::showBonusColumn()
{
    if (!m_showBonus) {
        m_showBonus = true;
        // Only that one column's header is reported changed, so views can show it again without a
        // reset.
        const int c = columnOfMoney(m_sheet.layout().column(WageResult::Bonus));
        emit headerDataChanged(Qt::Horizontal, c, c);
    }
}

bool WageSheetModel::isTotalsRow(int row) const
{
    // Without an open sheet there is no totals row, which matches totalsRow() returning -1.
    return m_sheet.isOpen() && row == int(m_visible.size());
}

int WageSheetModel::totalsRow() const
{
    return m_sheet.isOpen() ? int(m_visible.size()) : -1;
}

int WageSheetModel::sheetIndex(int row) const
{
    // Any row past the rows in view, such as the totals row, gives -1.
    return (row >= 0 && row < int(m_visible.size())) ? m_visible[std::size_t(row)] : -1;
}

int WageSheetModel::rowOfWageId(qint64 wageId) const
{
    // This is a linear scan over the rows in view, so a wage id outside the current filter gives
    // -1.
    for (std::size_t r = 0; r < m_visible.size(); ++r) {
        if (m_sheet.row(m_visible[r]).wageId == wageId) {
            return int(r);
        }
    }
    return -1;
}

QString WageSheetModel::moneyText(int moneyIndex, Money value) const
{
    Q_UNUSED(moneyIndex);
    return FormatMoney(value);
}

QVariant WageSheetModel::data(const QModelIndex &index, int role) const
{
    // The bounds are checked against the model's own counts, so a stale index from a view returns
    // nothing.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const int column = index.column();
    const int money = moneyIndex(column);
    if (role == Qt::TextAlignmentRole) {
        // Columns from the tenth on are figures.
        return column >= FixedCount ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    if (role == Qt::FontRole && isTotalsRow(index.row())) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    const int cumulative = cumulativeIndex(column);
    // On the totals row, the department column carries the total label and the other fixed columns
    // stay empty.
    if (isTotalsRow(index.row())) {
        if (column == DeptName) {
            return WageText::TotalRow;
        }
        if (cumulative >= 0) {
            // A cumulative column gets a total only when IsCumulativeColumnSummed allows it.
            return IsCumulativeColumnSummed(cumulative)
                       ? QVariant(FormatMoney(m_cumulativeTotals[std::size_t(cumulative)]))
                       : QVariant();
        }
        // The layout may mark a money column as blank in totals, and such a column shows no sum.
        if (money < 0 || m_sheet.layout().isBlankInTotals(money)) {
            return {};
        }
        return moneyText(money, total(money));
    }
    const int i = sheetIndex(index.row());
    // The held row shows the amounts typed into m_pending, not the stored ones, until it is saved
    // or reverted.
    const WageRow &row = i == m_pendingIndex ? m_pending : m_sheet.row(i);
    if (money >= 0) {
        return moneyText(money, row.amount(money));
    }
    if (cumulative >= 0) {
        const WithholdingFigures *figures = m_sheet.withholdingOf(i);
        // If the row has no figures, or the figures hold no value for this column, the cell is
        // empty.
        const auto value = figures ? CumulativeColumnValue(*figures, cumulative) : std::nullopt;
        return value ? QVariant(FormatMoney(*value)) : QVariant();
    }
    switch (column) {
    case DeptName:
        return row.text(WageRow::DeptName);
    case EmpName:
        return row.text(WageRow::EmpName);
    case WageYear:
        return row.wageYear;
    case WageMonth:
        return row.wageMonth;
    case WageType:
        return row.text(WageRow::WageType);
    case WageTimes:
        return row.wageTimes;
    case EmpId:
        return row.text(WageRow::EmpId);
    case EmpType:
        return row.text(WageRow::EmpType);
    case WageState:
        return row.text(WageRow::WageState);
    default:
        // Money and cumulative columns have returned already above, so only wageid reaches the
        // default case.
        return row.wageId; // wageid
    }
}

QVariant WageSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Vertical headers number the rows from 1, and the totals row is numbered too.
        return section + 1;
    }
    if (section >= 0 && section < FixedCount) {
        return SheetFixedTitles().at(section);
    }
    const int money = moneyIndex(section);
    if (money >= 0) {
        return m_sheet.layout().name(money);
    }
    if (const int c = cumulativeIndex(section); c >= 0) {
        return CumulativeColumnTitle(c);
    }
    return section == wageIdColumn() ? QVariant(QStringLiteral("wageid")) : QVariant();
}

Qt::ItemFlags WageSheetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int i = sheetIndex(index.row());
    // The totals row is never editable because sheetIndex gives -1; otherwise the sheet decides
    // per row and money column.
    if (i >= 0 && m_sheet.isEditable(i, moneyIndex(index.column()))) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool WageSheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) {
        return false;
    }
    const int i = sheetIndex(index.row());
    const int money = moneyIndex(index.column());
    if (i < 0 || !m_sheet.isEditable(i, money)) {
        return false; // typing is ignored on the totals row and on posted rows
    }
    Money amount;
    // A Money value is used as it is; any other value is read as text and parsed.
    if (value.metaType() == QMetaType::fromType<Money>()) {
        amount = value.value<Money>();
    } else {
        const QString text = value.toString();
        // The size is checked before parsing, so an amount that is too large gets its own message
        // instead of the generic one.
        if (!MoneyTextFits(text)) {
            emit saveFailed(TaxText::amountTooLarge());
            return false;
        }
        const auto parsed = TextToMoney(text);
        if (!parsed) {
            emit saveFailed(TaxText::notAnAmount(text));
            return false;
        }
        amount = *parsed;
    }
    // In direct mode, a copy of the stored row gets the one amount changed and is then saved at
    // once.
    if (!m_holdEdits) {
        WageRow edited = m_sheet.row(i);
        edited.setAmount(money, amount);
        return saveEdited(i, std::move(edited));
    }
    if (m_pendingIndex != i) {
        // One row is held at a time: a row left without the grid saying so is saved now.
        if (!submitRow()) {
            return false;
        }
        // The held copy starts from the stored row, so untouched columns keep their saved amounts.
        m_pending = m_sheet.row(i);
        m_pendingIndex = i;
    }
    m_pending.setAmount(money, amount);
    // Only the edited cell is signalled, because the totals move only once the row is saved.
    emit dataChanged(index, index);
    return true;
}

bool WageSheetModel::saveEdited(int i, WageRow edited)
{
    WageRow before;
    // The figures are copied before saving, since saving may change what withholdingOf returns for
    // this row.
    const WithholdingFigures *figures = m_sheet.withholdingOf(i);
    const std::optional<WithholdingFigures> figuresBefore =
        figures ? std::optional(*figures) : std::nullopt;
    // The flag is cleared here so that afterwards it tells whether this save triggered
    // rebuildAfterReading.
    m_rebuilt = false;
    const bool saved = m_sheet.saveRow(i, std::move(edited), &before);
    // A reread is handled even when the save failed, so the view still matches the rows read
    // again.
    if (m_sheet.takeReloaded()) {
        // Another program changed the sheet: its rows, totals and perhaps columns were read
        // again.
        rebuildAfterReading();
    }
    if (!saved) {
        emit saveFailed(m_sheet.lastError());
        return false;
    }
    // The totals were already summed afresh by the rebuild, so applying the row's change again
    // would count it twice.
    if (m_rebuilt) {
        return true;
    }
    // Totals move by the difference between old and new values. Example: an amount of 1000 saved
    // as 1200 subtracts 1000 and adds 1200, a net change of +200.
    addToTotals(before.amounts(), -1);
    addToTotals(m_sheet.row(i).amounts(), +1);
    addToTotals(figuresBefore ? &*figuresBefore : nullptr, -1);
    addToTotals(m_sheet.withholdingOf(i), +1);
    // rowOfSheetIndex gives -1 for a row that is not in view, and rowChanged then does nothing.
    rowChanged(rowOfSheetIndex(i));
    rowChanged(totalsRow());
    return true;
}

int WageSheetModel::pendingRow() const
{
    return m_pendingIndex >= 0 ? rowOfSheetIndex(m_pendingIndex) : -1;
}

bool WageSheetModel::submitRow()
{
    if (m_pendingIndex < 0) {
        return true;
    }
    // The held index is cleared before saving, so data() stops reading m_pending and the
    // moved-from row is never used again.
    const int i = std::exchange(m_pendingIndex, -1);
    if (!saveEdited(i, std::move(m_pending))) {
        // A failed save drops the held amounts; refreshing the row shows the stored amounts again.
        rowChanged(rowOfSheetIndex(i)); // the stored amounts again
        return false;
    }
    return true;
}

void WageSheetModel::revertRow()
{
    if (m_pendingIndex >= 0) {
        // Nothing is written: the row is simply repainted from the stored data.
        rowChanged(rowOfSheetIndex(std::exchange(m_pendingIndex, -1)));
    }
}

int WageSheetModel::rowOfSheetIndex(int i) const
{
    // The rows in view keep the sheet's order.
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), i);
    // The binary search relies on m_visible being ascending. rebuildVisible builds it in order,
    // and addTempEmployee appends the highest index.
    return (it != m_visible.end() && *it == i) ? int(it - m_visible.begin()) : -1;
}

void WageSheetModel::rowChanged(int row)
{
    // This ignores -1 and any row beyond the table, so callers may pass unchecked results.
    if (row >= 0 && row < rowCount()) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void WageSheetModel::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(std::size_t(m_sheet.rowCount()));
    for (int i = 0; i < m_sheet.rowCount(); ++i) {
        // An empty filter keeps every row; otherwise the department name must match exactly.
        if (m_filter.isEmpty() || m_sheet.row(i).view(WageRow::DeptName) == m_filter) {
            m_visible.push_back(i);
        }
    }
}

void WageSheetModel::rebuildTotals()
{
    // The totals are sized to the layout's current column count, so a layout that has changed
    // since is picked up here.
    m_totals.assign(std::size_t(m_sheet.layout().columnCount()), Money());
    m_cumulativeTotals.assign(std::size_t(kCumulativeColumnCount), Money());
    for (int i : m_visible) {
        addToTotals(m_sheet.row(i).amounts(), +1);
        addToTotals(m_sheet.withholdingOf(i), +1);
    }
}

void WageSheetModel::addToTotals(const WithholdingFigures *figures, int sign)
{
    if (!figures) {
        return;
    }
    for (int c = 0; c < kCumulativeColumnCount; ++c) {
        if (const auto value = CumulativeColumnValue(*figures, c)) {
            // A positive sign adds each present value and any other sign subtracts it; absent
            // values leave their total unchanged.
            m_cumulativeTotals[std::size_t(c)] += sign > 0 ? *value : -*value;
        }
    }
}

bool WageSheetModel::setBonusMerged(MessageService &messages, int row, bool merged)
{
    // The held row is saved first, and if that fails the bonus change is not attempted.
    if (!submitRow()) {
        return false;
    }
    const int i = sheetIndex(row);
    if (i < 0) {
        return false;
    }
    // A copy of the row is taken before the change, so the totals can later remove its old
    // amounts.
    const WageRow before = m_sheet.row(i);
    const WithholdingFigures *figures = m_sheet.withholdingOf(i);
    const std::optional<WithholdingFigures> figuresBefore =
        figures ? std::optional(*figures) : std::nullopt;
    if (!m_sheet.setBonusMerged(messages, i, merged)) {
        return false;
    }
    addToTotals(before.amounts(), -1);
    addToTotals(m_sheet.row(i).amounts(), +1);
    addToTotals(figuresBefore ? &*figuresBefore : nullptr, -1);
    addToTotals(m_sheet.withholdingOf(i), +1);
    rowChanged(row);
    rowChanged(totalsRow());
    return true;
}

void WageSheetModel::addToTotals(const std::vector<Money> &amounts, int sign)
{
    // The loop is bounded by both sizes, so a row whose amount vector has a different length
    // cannot overrun the totals.
    for (std::size_t c = 0; c < m_totals.size() && c < amounts.size(); ++c) {
        m_totals[c] += sign > 0 ? amounts[c] : -amounts[c];
    }
}

void WageSheetModel::reload()
{
    beginResetModel();
    m_pendingIndex = -1; // the rows were read again: the held row is gone
    // Unlike rebuildAfterReading, a reload shows every row again.
    m_filter.clear();
    rebuildVisible();
    rebuildTotals();
    const SheetPeriod &p = m_sheet.period();
    // The bonus column is shown only when the store finds a nonzero bonus in the period; a failed
    // query counts as no bonus.
    m_showBonus = m_sheet.isOpen() &&
                  WageSheetStore(m_sheet.database()).bonusPaid(p.year, p.month).value_or(false);
    endResetModel();
}

void WageSheetModel::rebuildAfterReading()
{
    beginResetModel();
    m_pendingIndex = -1;
    rebuildVisible();
    rebuildTotals();
    const SheetPeriod &p = m_sheet.period();
    // Once the bonus column has been shown it stays shown, even after the sheet is read again.
    m_showBonus = m_showBonus ||
                  (m_sheet.isOpen() &&
                   WageSheetStore(m_sheet.database()).bonusPaid(p.year, p.month).value_or(false));
    // This tells the saveEdited call in progress that the totals were rebuilt and must not be
    // shifted again.
    m_rebuilt = true;
    endResetModel();
}

void WageSheetModel::setDeptFilter(const QString &deptName)
{
    // The result is ignored here; a failed save still clears the held row, so the reset never
    // shows unsaved amounts.
    submitRow();
    beginResetModel();
    m_filter = deptName;
    rebuildVisible();
    rebuildTotals();
    endResetModel();
}

bool WageSheetModel::addTempEmployee(MessageService &messages, const RdEmployee &emp)
{
    submitRow();
    if (!m_filter.isEmpty()) {
        // The filter is cleared so that the new row is in view whatever its department.
        setDeptFilter(QString());
    }
    // The new row goes in before the totals row.
    const int row = int(m_visible.size());
    // The sheet is taken to append the new row, so its sheet index equals the old row count.
    const int before = m_sheet.rowCount();
    if (!m_sheet.addTempEmployee(messages, emp)) {
        return false;
    }
    beginInsertRows({}, row, row);
    m_visible.push_back(before);
    addToTotals(m_sheet.row(before).amounts(), +1);
    addToTotals(m_sheet.withholdingOf(before), +1);
    endInsertRows();
    const int t = totalsRow();
    // The totals row has moved down by one and now includes the new row, so all of its cells are
    // reported changed.
    emit dataChanged(index(t, 0), index(t, columnCount() - 1));
    return true;
}

bool WageSheetModel::removeTempEmployee(MessageService &messages, int row)
{
    submitRow();
    const int i = sheetIndex(row);
    if (i < 0) {
        return false; // the totals row has no employee
    }
    WageRow removed;
    // The figures are copied before removal, since the removed row's figures are no longer
    // available from the sheet afterwards.
    const WithholdingFigures *figures = m_sheet.withholdingOf(i);
    const std::optional<WithholdingFigures> removedFigures =
        figures ? std::optional(*figures) : std::nullopt;
    if (!m_sheet.removeTempEmployee(messages, i, &removed)) {
        return false;
    }
    // The question is behind us: nothing reads the model between the removal and the reset.
    beginResetModel();
    // Sheet indexes after the removed row have shifted down, so the visible list is rebuilt rather
    // than edited.
    rebuildVisible();
    // The totals are reduced by the removed row's values instead of being summed afresh.
    addToTotals(removed.amounts(), -1);
    addToTotals(removedFigures ? &*removedFigures : nullptr, -1);
    endResetModel();
    return true;
}

bool WageSheetModel::computeAll(MessageService &messages, Progress &progress)
{
    submitRow();
    const bool ok = m_sheet.computeAll(messages, progress);
    // Only a successful run reloads; after a failure the model keeps its current rows.
    if (ok) {
        reload();
    }
    return ok;
}

bool WageSheetModel::clearDrafts(MessageService &messages)
{
    submitRow();
    const bool ok = m_sheet.clearDrafts(messages);
    if (ok) {
        reload();
    }
    return ok;
}

bool WageSheetModel::browse(MessageService &messages, int year, int month)
{
    submitRow();
    const bool ok = m_sheet.browse(messages, year, month);
    // The model reloads even when browsing fails, so the view matches whatever the sheet holds
    // afterwards.
    reload();
    return ok;
}

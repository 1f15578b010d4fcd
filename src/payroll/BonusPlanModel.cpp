/*
 * Presents a list of bonus plan rows as a flat Qt table: column 0 is a check box, and the other
 * columns are the texts BonusPlanTexts gives each row, shifted one to the right. setPlan resets
 * the model and fills three parallel vectors (rows, their texts, their check states) that always
 * have the same length, and every other method indexes them by the view's row. The check state
 * lives only in the model, so checkedRows is how the caller reads back what the user chose.
 */
#include "payroll/BonusPlanModel.h"

#include <QBrush>
#include <QColor>

namespace {

// Model columns are one past the header's index because of the check column: 4 is 一次性奖金, 5 and 6
// the two taxes, 8 节税金额. These are right-aligned.
bool isAmountColumn(int column)
{
    // 一次性奖金, the two taxes and the saving.
    return column == 4 || column == 5 || column == 6 || column == 8;
}

} // namespace

BonusPlanModel::BonusPlanModel(QObject *parent)
    : QAbstractTableModel(parent), m_header(QStringList{QStringLiteral("选择")} + BonusPlanHeader())
{
}

void BonusPlanModel::setPlan(std::vector<BonusPlanRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The three vectors are cleared and refilled together inside the reset, so a view never sees
    // them out of step.
    m_texts.clear();
    m_checked.clear();
    for (const BonusPlanRow &r : m_rows) {
        m_texts.push_back(BonusPlanTexts(r));
        // A row starts checked exactly when the way it takes now is not the cheaper one, so
        // accepting the defaults switches only those rows.
        m_checked.push_back(r.current != r.comparison.cheaper);
    }
    endResetModel();
}

int BonusPlanModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BonusPlanModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_header.size());
}

QVariant BonusPlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::size_t r = std::size_t(index.row());
    const int c = index.column();
    // The check column carries only a check state, with no text, alignment or colour.
    if (c == kCheckColumn) {
        return role == Qt::CheckStateRole ? QVariant(m_checked[r] ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Display and tooltip share one text. c - 1 maps the model column onto BonusPlanTexts'
        // index, and QStringList::value gives an empty string past the end.
        return m_texts[r].value(c - 1);
    case Qt::TextAlignmentRole:
        return isAmountColumn(c) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Column 10 is 提示, the trap warning, which is drawn in red.
        return c == kWarningColumn ? QVariant(QBrush(QColor(0xb0, 0x1c, 0x1c))) : QVariant();
    case Qt::BackgroundRole:
        // This is the same test that sets a row's first check state, so the tinted rows are the
        // ones not yet on the cheaper way.
        return m_rows[r].current != m_rows[r].comparison.cheaper
                   ? QVariant(QBrush(QColor(0xff, 0xf4, 0xd6)))
                   : QVariant();
    default:
        return {};
    }
}

QVariant BonusPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from m_header; every other request falls back to the
    // base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_header.size()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return m_header.at(section);
}

Qt::ItemFlags BonusPlanModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCheckColumn) {
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool BonusPlanModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check column accepts edits, and only as a check state.
    if (!index.isValid() || index.column() != kCheckColumn || role != Qt::CheckStateRole ||
        index.row() >= rowCount()) {
        return false;
    }
    // Any value other than Qt::Checked, including partially checked, counts as unchecked.
    m_checked[std::size_t(index.row())] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void BonusPlanModel::checkAll(bool checked)
{
    // With no rows, rowCount() - 1 would be -1, so the range signal is skipped.
    if (m_rows.empty()) {
        return;
    }
    m_checked.assign(m_rows.size(), checked);
    emit dataChanged(index(0, kCheckColumn), index(rowCount() - 1, kCheckColumn),
                     {Qt::CheckStateRole});
}

std::vector<BonusPlanRow> BonusPlanModel::checkedRows() const
{
    // Returns copies in model order, so a later setPlan does not change the result.
    std::vector<BonusPlanRow> rows;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_checked[i]) {
            rows.push_back(m_rows[i]);
        }
    }
    return rows;
}

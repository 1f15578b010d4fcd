#pragma once

#include "payroll/BonusPlanner.h"

#include <QAbstractTableModel>

#include <vector>

// The planner's rows as the window shows them: a check box (the rows to take the cheaper way
// for; at first those that do not take it yet), then the plan's columns. Rows whose cheaper way
// is not the one taken now are set off, the warnings in red.
class BonusPlanModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BonusPlanModel(QObject *parent = nullptr);

    void setPlan(std::vector<BonusPlanRow> rows);
    const std::vector<BonusPlanRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void checkAll(bool checked);
    // The plan rows checked.
    std::vector<BonusPlanRow> checkedRows() const;
    static constexpr int kCheckColumn = 0;
    static constexpr int kWarningColumn = 10;

private:
    std::vector<BonusPlanRow> m_rows;
    std::vector<QStringList> m_texts;
    std::vector<bool> m_checked;
    QStringList m_header;
};

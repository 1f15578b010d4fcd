#pragma once

#include "base/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Database;

// The year's wage rows of some fund columns added up per employee code, as the engine's
// `sum()` grouped by `EmpId collate FOLD` would: per fund the year, then each month, a sum
// being empty when no value went into it. Added up in one pass in memory, because grouping
// 1.2 million rows in the engine sorts them all through a collation the program supplies.
class FundYearSums
{
public:
    static constexpr int kSlots = 13; // the year, then each month

    // Reads the rows of `year`. Nothing when the engine failed, or when a value is not a
    // whole number of ten-thousandths or a sum overflows: the engine's own sums tell then.
    static std::optional<FundYearSums> read(Database &db, int year, const QStringList &funds);

    // The employee whose code folds to `foldedCode`, or -1 when the year has no row of his.
    int employee(const QString &foldedCode) const { return m_foldedGroups.value(foldedCode, -1); }
    // Sum `slot` of fund `fund` of that employee.
    std::optional<Money> sum(int employee, int fund, int slot) const;

private:
    static constexpr qint64 kEmpty = std::numeric_limits<qint64>::min();

    explicit FundYearSums(int funds) : m_width(funds * kSlots) {}
    int groupOf(QByteArrayView rawCode);
    // The spelling as kept here and its group, taken up when it is new.
    std::pair<std::string_view, int> lookUp(std::string_view spelling);
    bool add(int group, int index, qint64 value);

    int m_width;
    std::deque<std::string> m_spellings; // each spelling of a code met, as the engine holds it
    std::unordered_map<std::string_view, int> m_rawGroups; // spelling → its group
    QHash<QString, int> m_foldedGroups;                    // folded code → its group
    std::vector<qint64> m_sums; // per group m_width sums, kEmpty when empty
    // Each month lists the staff in the order of the month before: per group, the spelling
    // and group of the row that followed its row last time.
    struct Follower
    {
        std::string_view spelling;
        int group = -1;
    };
    std::vector<Follower> m_followers;
    int m_lastGroup = -1;
};

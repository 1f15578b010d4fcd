/*
 * Sums each given fund of the year's Wage rows per employee in one pass, grouping codes by their
 * folded form. groupOf maps a row's raw code to a group, first by guessing from the group that
 * followed the previous one last time, then through lookUp; add keeps every sum in one flat
 * vector, 13 slots per fund per group. Any engine failure, non-integer value or overflow makes
 * read give nothing.
 */
#include "queries/FundYearSums.h"

#include "base/CodeFold.h"
#include "db/Database.h"
#include "db/Sql.h"

std::optional<FundYearSums> FundYearSums::read(Database &db, int year, const QStringList &funds)
{
    Statement st = db.prepare(QStringLiteral("select EmpId, WageMonth, ") + QuoteIdents(funds) +
                              QStringLiteral(" from Wage where WageYear = ?"));
    if (!st.isValid() || !st.bindAll({year})) {
        return std::nullopt;
    }
    FundYearSums sums(int(funds.size()));
    while (st.next()) {
        // Rows without a code belong to nobody: no employee's code equals NULL.
        if (st.isNull(0)) {
            continue;
        }
        const int group = sums.groupOf(st.rawText(0));
        // A month outside 1 to 12 adds to the year slot only.
        const qint64 month = st.isInteger(1) ? st.int64(1) : 0;
        for (int f = 0; f < funds.size(); ++f) {
            const int column = 2 + f;
            if (!st.isInteger(column)) {
                if (st.isNull(column)) {
                    continue;
                }
                return std::nullopt;
            }
            const qint64 value = st.int64(column);
            // Fund f's slots start at f × 13: fund 1 in month 3 lands at index 16 of the group's
            // row.
            const int first = f * kSlots;
            if (!sums.add(group, first, value) ||
                (month >= 1 && month <= 12 && !sums.add(group, first + int(month), value))) {
                return std::nullopt;
            }
        }
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return sums;
}

std::optional<Money> FundYearSums::sum(int employee, int fund, int slot) const
{
    const qint64 value = m_sums[std::size_t(employee) * m_width + fund * kSlots + slot];
    return value == kEmpty ? std::nullopt : std::optional<Money>(Money::fromRaw(value));
}

int FundYearSums::groupOf(QByteArrayView rawCode)
{
    const std::string_view spelling(rawCode.data(), std::size_t(rawCode.size()));
    // A guess checked against the bytes: far cheaper than a lookup in a table of 100,000
    // codes, and right for nearly every row.
    if (m_lastGroup >= 0) {
        const Follower &guess = m_followers[std::size_t(m_lastGroup)];
        // A group of -1 marks a follower never recorded.
        if (guess.group >= 0 && guess.spelling == spelling) {
            m_lastGroup = guess.group;
            return guess.group;
        }
    }
    const auto [known, group] = lookUp(spelling);
    if (m_lastGroup >= 0) {
        // The previous row's group remembers this spelling as its follower, for the next month's
        // pass.
        m_followers[std::size_t(m_lastGroup)] = {known, group};
    }
    m_lastGroup = group;
    return group;
}

std::pair<std::string_view, int> FundYearSums::lookUp(std::string_view spelling)
{
    const auto raw = m_rawGroups.find(spelling);
    if (raw != m_rawGroups.end()) {
        return *raw;
    }
    const QString folded = FoldCode(QString::fromUtf8(spelling.data(), qsizetype(spelling.size())));
    const auto known = m_foldedGroups.constFind(folded);
    int group = 0;
    if (known != m_foldedGroups.cend()) {
        group = *known;
    } else {
        group = int(m_foldedGroups.size());
        m_foldedGroups.insert(folded, group);
        // A new folded code gets a fresh row of m_width empty sums and an empty follower.
        m_sums.resize(m_sums.size() + std::size_t(m_width), kEmpty);
        m_followers.emplace_back();
    }
    // The deque keeps each string in place as more are added, so the views in m_rawGroups and
    // m_followers stay valid.
    const std::string_view kept = m_spellings.emplace_back(spelling);
    m_rawGroups.emplace(kept, group);
    return {kept, group};
}

bool FundYearSums::add(int group, int index, qint64 value)
{
    qint64 &sum = m_sums[std::size_t(group) * m_width + index];
    if (sum == kEmpty) {
        sum = value;
    } else if (__builtin_add_overflow(sum, value, &sum)) {
        return false;
    }
    // A sum that lands on the mark of an empty one cannot be told from it.
    return sum != kEmpty;
}

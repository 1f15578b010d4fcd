/*
 * Stores a query's cells by kind rather than one object per cell. Each text cell is appended to
 * one shared string, and its end offset is recorded. Each amount cell goes into one array of raw
 * integers, with kEmpty marking NULL. m_slot maps a grid column to its position among the columns
 * of the same kind, so a cell's index is row × (columns of that kind) + slot. Rows arrive through
 * appendRow, appendFrom or appendCurrent, and each of these pushes one entry per column of its
 * kind so that this arithmetic holds.
 */
#include "queries/ResultGrid.h"

#include "base/TextHelpers.h"
#include "db/Database.h"

#include <QStringDecoder>

ResultGrid::ResultGrid(const QList<Column> &columns) : m_columns(columns)
{
    for (const Column &c : m_columns) {
        // Each kind counts its own columns. For example, the kinds Text, Money, Text, Money give
        // the slots 0, 0, 1, 1, with two text and two amount columns.
        m_slot << (c.kind == Kind::Text ? m_textColumns++ : m_moneyColumns++);
    }
}

QStringList ResultGrid::columnNames() const
{
    QStringList names;
    for (const Column &c : m_columns) {
        names << c.name;
    }
    return names;
}

int ResultGrid::columnIndex(const QString &name) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (m_columns.at(c).name == name) {
            return c;
        }
    }
    return -1;
}

QStringView ResultGrid::textView(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount() || isMoney(column)) {
        return {};
    }
    // With 3 text columns, row 2 at slot 1 gives i = 2 × 3 + 1 = 7, so the cell runs from the end
    // of cell 6 to the end of cell 7.
    const qsizetype i = qsizetype(row) * m_textColumns + m_slot.at(column);
    // m_textEnd holds only end offsets, so the very first cell starts at 0.
    const qsizetype begin = i == 0 ? 0 : m_textEnd[i - 1];
    return QStringView(m_text).mid(begin, m_textEnd[i] - begin);
}

std::optional<Money> ResultGrid::amount(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount() || !isMoney(column)) {
        return std::nullopt;
    }
    const qint64 raw = m_amounts[qsizetype(row) * m_moneyColumns + m_slot.at(column)];
    // kEmpty is the smallest qint64, so a stored raw value equal to it always reads as empty.
    if (raw == kEmpty) {
        return std::nullopt;
    }
    return Money::fromRaw(raw);
}

QString ResultGrid::displayText(int row, int column) const
{
    if (column >= 0 && column < columnCount() && isMoney(column)) {
        const auto value = amount(row, column);
        return value ? FormatMoney(*value) : QString();
    }
    return textView(row, column).toString();
}

std::optional<Money> ResultGrid::sum(int column) const
{
    std::optional<Money> total;
    for (int r = 0; r < m_rows; ++r) {
        if (const auto value = amount(r, column)) {
            // total stays empty until the first non-empty cell. A column whose cells are all
            // empty, or a grid with no rows, therefore gives nothing.
            total = total.value_or(Money()) + *value;
        }
    }
    return total;
}

void ResultGrid::appendText(QStringView text)
{
    m_text.append(text);
    m_textEnd.push_back(m_text.size());
}

void ResultGrid::appendRow(const QVariantList &cells)
{
    for (int c = 0; c < columnCount(); ++c) {
        // A list shorter than the columns reads invalid values: an empty text for a text column
        // and an empty cell for an amount column.
        const QVariant v = cells.value(c);
        if (isMoney(c)) {
            m_amounts.push_back(v.isValid() && !v.isNull() ? SqlResult::toMoney(v).raw() : kEmpty);
        } else {
            appendText(v.toString());
        }
    }
    ++m_rows;
}

void ResultGrid::appendRow(const QStringList &texts,
                           const std::vector<std::optional<Money>> &amounts)
{
    // texts and amounts are each indexed by the slot order of their kind. Missing entries become
    // an empty text or an empty amount, and extra entries are ignored.
    for (int t = 0; t < m_textColumns; ++t) {
        appendText(texts.value(t));
    }
    for (int a = 0; a < m_moneyColumns; ++a) {
        const std::optional<Money> amount =
            std::size_t(a) < amounts.size() ? amounts[std::size_t(a)] : std::nullopt;
        m_amounts.push_back(amount ? amount->raw() : kEmpty);
    }
    ++m_rows;
}

bool ResultGrid::appendFrom(Statement &statement)
{
    // This is an identity mapping: grid column c reads statement column c.
    QList<int> source;
    for (int c = 0; c < columnCount(); ++c) {
        source << c;
    }
    while (statement.next()) {
        appendCurrent(statement, source);
    }
    // The result is checked after the loop, so if the engine fails midway the function returns
    // false but the rows already appended stay in the grid.
    return statement.ok();
}

void ResultGrid::appendCurrent(const Statement &statement, const QList<int> &source)
{
    for (int c = 0; c < columnCount(); ++c) {
        const int from = source.at(c);
        if (isMoney(c)) {
            const QVariant v = statement.value(from);
            // Only an invalid value is stored as empty here; any other value goes through
            // SqlResult::toMoney.
            m_amounts.push_back(v.isValid() ? SqlResult::toMoney(v).raw() : kEmpty);
            continue;
        }
        const QByteArrayView utf8 = statement.rawText(from);
        // UTF-8 never needs fewer bytes than UTF-16 needs code units: room enough.
        const qsizetype start = m_text.size();
        // The cell's UTF-8 byte count is the upper bound. The decoder writes straight into the
        // shared string, and the string is then cut back. For example, "工资" takes 6 bytes, so the
        // string grows by 6 and is truncated to 2 code units.
        m_text.resize(start + utf8.size());
        QChar *const begin = m_text.data();
        // appendToBuffer returns the position just past the last character it wrote, and that
        // position is where the string is cut.
        QChar *const end = QStringDecoder(QStringDecoder::Utf8).appendToBuffer(begin + start, utf8);
        m_text.truncate(end - begin);
        m_textEnd.push_back(m_text.size());
    }
    ++m_rows;
}

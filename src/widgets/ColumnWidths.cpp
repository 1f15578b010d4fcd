/*
 * Computes a column width that fits a header title and sample cell texts, measured in the fonts
 * the view actually uses, and supplies fixed sample lists for name and date columns.
 */
#include "widgets/ColumnWidths.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {

constexpr int kPadding = 14; // the cell's margins and the header's sort indicator

} // namespace

int ColumnWidthFor(const QAbstractItemView &grid, const QString &title, const QStringList &samples,
                   int least)
{
    const auto *table = qobject_cast<const QTableView *>(&grid);
    // A table view's header may use its own font; for other views, the title is measured in the
    // grid font.
    const QFontMetrics header(table ? table->horizontalHeader()->font() : grid.font());
    const QFontMetrics cells(grid.font());
    // Example: least 60, a 40 px title and a 90 px sample give max(60, 54, 104) = 104.
    int width = qMax(least, header.horizontalAdvance(title) + kPadding);
    for (const QString &sample : samples) {
        width = qMax(width, cells.horizontalAdvance(sample) + kPadding);
    }
    return width;
}

const QStringList &NameSamples()
{
    // Built on the first call; the returned reference stays valid for the rest of the program.
    static const QStringList names{QStringLiteral("欧阳明月"),
                                   QStringLiteral("Christopher Johnson")};
    return names;
}

const QStringList &DateSamples()
{
    static const QStringList dates{QStringLiteral("2005-10-07")};
    return dates;
}

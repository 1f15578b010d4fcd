/*
 * Builds the bonus-planning dialog around a WageSheet. refresh() asks PlanBonuses for a plan,
 * writes a summary of how many rows would change and what they would save, and loads the rows into
 * a BonusPlanModel shown in a single-selection table with fitted columns. Ticks in the model
 * enable or disable the apply button through dataChanged. applyChecked() hands the ticked rows'
 * cheaper ways to ApplyBonusWays, marks the sheet as changed and plans again. ShowBonusPlan opens
 * the dialog modally only after a first refresh succeeds, sizes it to its columns, and reports
 * whether the sheet changed.
 */
#include "payroll/ui/BonusPlanDialog.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "payroll/BonusPlanModel.h"
#include "payroll/BonusPlanner.h"
#include "payroll/WageSheet.h"
#include "widgets/ColumnWidths.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The warning column's width in pixels: a warning takes two lines in it.
constexpr int kWarningWidth = 330;
} // namespace

BonusPlanDialog::BonusPlanDialog(WageSheet &sheet, MessageService &messages, QWidget *parent)
    : QDialog(parent), m_sheet(sheet), m_messages(messages)
{
    setFont(ProgramFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("BonusPlanDialog"));
    setWindowTitle(QStringLiteral("年终奖筹划"));
    auto *banner = new Banner(windowTitle(), QStringLiteral("wage"), this);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    // The model is parented to the dialog, so it lives as long as the grid that reads it.
    m_model = new BonusPlanModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("planGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Default row height is the font height plus 8 pixels; rows holding a wrapped warning grow
    // later in fitColumns().
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The warning is a sentence: it wraps within its column, and its row grows to hold it.
    m_grid->setWordWrap(true);
    // A tick changes the model's data, so the apply button follows the ticks; refresh() calls
    // updateButtons() itself after loading a new plan.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &BonusPlanDialog::updateButtons);

    auto *all = new QPushButton(QStringLiteral("全选(&A)"), this);
    auto *none = new QPushButton(QStringLiteral("全不选(&N)"), this);
    m_apply = new QPushButton(QStringLiteral("按较优方式处理"), this);
    m_apply->setObjectName(QStringLiteral("btnApply"));
    auto *close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    // With autoDefault off, none of these buttons becomes the default button when it takes focus,
    // so Enter pressed elsewhere presses none of them.
    for (QPushButton *b : {all, none, m_apply, close}) {
        b->setAutoDefault(false);
    }
    connect(all, &QPushButton::clicked, this, [this] { m_model->checkAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_model->checkAll(false); });
    connect(m_apply, &QPushButton::clicked, this, [this] { applyChecked(); });
    // Closing rejects the dialog, but ShowBonusPlan reports changedSheet() rather than the
    // dialog's result.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(close);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(10, 6, 10, 10);
    inner->addWidget(m_summary);
    inner->addWidget(m_grid, 1);
    inner->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    layout->addLayout(inner, 1);
}

bool BonusPlanDialog::refresh()
{
    BonusPlan plan = PlanBonuses(m_sheet);
    // With no plan, the reason is shown and the model keeps whatever rows it had before.
    if (!plan.ok()) {
        m_messages.showInfo(plan.refusal);
        return false;
    }
    Money saving;
    int better = 0;
    for (const BonusPlanRow &r : plan.rows) {
        // Only rows whose cheaper way differs from their current way count. Example: savings of
        // 120.00 and 35.50 on two rows that would change, plus one row already taxed the cheaper
        // way, give better = 2 and saving = 155.50.
        if (r.comparison.cheaper != r.current) {
            saving += r.comparison.saving;
            ++better;
        }
    }
    const SheetPeriod &p = m_sheet.period();
    m_summary->setText(QStringLiteral("%1年%2月，%3位居民个人发放一次性奖金。")
                           .arg(p.year)
                           .arg(p.month)
                           .arg(plan.rows.size()) +
                       (better == 0 ? QStringLiteral("每人都已按较优方式计税。")
                                    : QStringLiteral("%1人改按较优方式计税，共可少扣税款%2元。")
                                          .arg(better)
                                          .arg(FormatMoney(saving))));
    // The summary above reads plan.rows.size() before the rows are moved into the model; swapping
    // the two steps would count an emptied vector.
    m_model->setPlan(std::move(plan.rows));
    fitColumns();
    m_grid->setCurrentIndex({}); // no cell looks as if it were being typed into
    // The set of ticked rows can differ under a new plan, so the button state is worked out again
    // here.
    updateButtons();
    return true;
}

void BonusPlanDialog::fitColumns()
{
    QHeaderView *header = m_grid->horizontalHeader();
    const QFontMetrics metrics = m_grid->fontMetrics();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString title = m_model->headerData(c, Qt::Horizontal).toString();
        // The starting width comes from the title, with sample names for column 2, and 60 as the
        // last argument.
        int width = ColumnWidthFor(*m_grid, title, c == 2 ? NameSamples() : QStringList(), 60);
        for (int r = 0; r < m_model->rowCount(); ++r) {
            width =
                std::max(width, metrics.horizontalAdvance(m_model->index(r, c).data().toString()) +
                                    (c == BonusPlanModel::kCheckColumn ? 30 : 14));
        }
        if (c == BonusPlanModel::kWarningColumn) {
            // The warning column is capped so that long sentences wrap instead of widening the
            // dialog.
            width = std::min(width, kWarningWidth);
        }
        header->resizeSection(c, width);
    }
    // Row heights are fitted only after every width is set, because a wrapped warning's height
    // depends on its column's width.
    m_grid->resizeRowsToContents();
}

int BonusPlanDialog::naturalWidth() const
{
    // The sum of the sections, both frame edges, a 24-pixel margin and a vertical scroll bar's
    // width. For example, 900 + 2×1 + 24 + 17 = 943, so a scroll bar that appears on a long list
    // does not cover the last column.
    return m_grid->horizontalHeader()->length() + m_grid->frameWidth() * 2 + 24 +
           m_grid->verticalScrollBar()->sizeHint().width();
}

void BonusPlanDialog::updateButtons()
{
    m_apply->setEnabled(!m_model->checkedRows().empty());
}

bool BonusPlanDialog::applyChecked()
{
    const std::vector<BonusPlanRow> rows = m_model->checkedRows();
    if (rows.empty()) {
        return false;
    }
    // Only the ticked rows' cheaper ways are passed on; the result decides what applyChecked()
    // returns.
    const bool applied = ApplyBonusWays(m_sheet, m_messages, CheaperWays(rows));
    m_changed = true; // on a failure the sheet was read again
    // If the sheet has no plan any more, refresh() shows why and leaves the list as it was.
    refresh();
    return applied;
}

bool ShowBonusPlan(WageSheet &sheet, MessageService &messages, QWidget *parent)
{
    // The dialog is refreshed before it is shown, so a sheet with no plan never opens an empty
    // dialog.
    BonusPlanDialog dialog(sheet, messages, parent);
    if (!dialog.refresh()) {
        return false;
    }
    // The dialog starts exactly as wide as its columns need and 440 pixels high.
    dialog.resize(dialog.naturalWidth(), 440);
    dialog.exec();
    return dialog.changedSheet();
}

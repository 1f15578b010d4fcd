/*
 * A tab page that lists one employee's special additional deductions in a read-only grid and edits
 * them through a small form below it. setEmployee stores the code and resets the form, then
 * reload() reads the entries into m_entries and rebuilds the grid, so grid row r always shows
 * m_entries[r]. Selecting a row copies it into the form. Add, change and delete build an entry
 * with edited(), pass it to the shared save or delete rules, and reload after a success. The year
 * box and check box show, and on a click write, whether that year is among the employee's
 * full-year deduction years. The store is read anew each time.
 */
#include "org/ui/AdditionalDeductionPage.h"

#include "base/AppEnv.h"
#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "org/AdditionalDeductionRules.h"
#include "org/AdditionalDeductionStore.h"
#include "tax/TaxTexts.h"
#include "widgets/EditHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Day 1 of the period month, e.g. {2024, 3} gives 2024-03-01. The date edits show only year and
// month.
QDate firstDay(const PeriodMonth &m)
{
    return QDate(m.year, m.month, 1);
}

// Drops the day, so any date in March 2024 becomes {2024, 3}.
PeriodMonth monthOf(const QDate &d)
{
    return {d.year(), d.month()};
}

} // namespace

AdditionalDeductionPage::AdditionalDeductionPage(Database &db, MessageService &messages,
                                                 QWidget *parent)
    : QWidget(parent), m_db(db), m_messages(messages)
{
    // build() must run first because setEmployee touches the widgets. The empty code shows the
    // hint and disables the content.
    build();
    setEmployee(QString(), Today().year());
}

void AdditionalDeductionPage::build()
{
    auto *layout = new QVBoxLayout(this);
    m_hint = new QLabel(QStringLiteral("保存员工后，才能录入专项附加扣除。"), this);
    layout->addWidget(m_hint);
    m_content = new QWidget(this);
    layout->addWidget(m_content, 1);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);

    m_grid = new QTableWidget(0, 4, m_content);
    m_grid->setObjectName(QStringLiteral("tblDeductions"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("类别"), QStringLiteral("每月金额"),
                                       QStringLiteral("起始月份"), QStringLiteral("截止月份")});
    // Cells are never edited in place; every change goes through the form and the store.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this,
            &AdditionalDeductionPage::showSelected);
    content->addWidget(m_grid, 1);

    auto *editor = new QGridLayout;
    m_kind = new QComboBox(m_content);
    m_kind->setObjectName(QStringLiteral("cboDeductionKind"));
    // The code relies on item i naming DeductionKind(i): showSelected sets the index from
    // int(e.kind), and edited() casts the index back.
    m_kind->addItems(DeductionKindNames());
    m_amount = new QLineEdit(m_content);
    m_amount->setObjectName(QStringLiteral("edtDeductionAmount"));
    m_amount->setAlignment(Qt::AlignRight);
    MoneyKeyPress(m_amount);
    m_from = new QDateEdit(m_content);
    m_to = new QDateEdit(m_content);
    m_from->setObjectName(QStringLiteral("edtDeductionFrom"));
    m_to->setObjectName(QStringLiteral("edtDeductionTo"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM"));
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00")) + 48);
    }
    m_hasEnd = new QCheckBox(QStringLiteral("截止月份:"), m_content);
    m_hasEnd->setObjectName(QStringLiteral("chkDeductionEnds"));
    // The end-month edit is enabled only while the box is checked, and edited() sets an end only
    // then.
    connect(m_hasEnd, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    editor->addWidget(new QLabel(QStringLiteral("类别:"), m_content), 0, 0);
    editor->addWidget(m_kind, 0, 1);
    editor->addWidget(new QLabel(QStringLiteral("每月金额:"), m_content), 0, 2);
    editor->addWidget(m_amount, 0, 3);
    editor->addWidget(new QLabel(QStringLiteral("起始月份:"), m_content), 1, 0);
    editor->addWidget(m_from, 1, 1);
    editor->addWidget(m_hasEnd, 1, 2);
    editor->addWidget(m_to, 1, 3);
    editor->setColumnStretch(1, 1);
    editor->setColumnStretch(3, 1);
    content->addLayout(editor);

    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("添加"), m_content);
    m_change = new QPushButton(QStringLiteral("修改"), m_content);
    m_delete = new QPushButton(QStringLiteral("删除"), m_content);
    m_add->setObjectName(QStringLiteral("btnAddDeduction"));
    m_change->setObjectName(QStringLiteral("btnChangeDeduction"));
    m_delete->setObjectName(QStringLiteral("btnDeleteDeduction"));
    for (QPushButton *b : {m_add, m_change, m_delete}) {
        // None of these buttons becomes the dialog's default, so Enter in the form does not add,
        // change or delete.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(m_add, &QPushButton::clicked, this, &AdditionalDeductionPage::addEntry);
    connect(m_change, &QPushButton::clicked, this, &AdditionalDeductionPage::changeEntry);
    connect(m_delete, &QPushButton::clicked, this, &AdditionalDeductionPage::deleteEntry);
    content->addLayout(buttons);

    auto *fullYear = new QHBoxLayout;
    m_year = new QSpinBox(m_content);
    m_year->setObjectName(QStringLiteral("spnFullYear"));
    m_year->setRange(1900, 2500);
    m_fullYear = new QCheckBox(
        QStringLiteral("全年6万元减除（上年全年在本单位任职且收入不超过6万元）"), m_content);
    m_fullYear->setObjectName(QStringLiteral("chkFullYear"));
    // The check box uses clicked rather than toggled, so the setChecked calls in showFullYear
    // never write to the database. Only a user's click reaches fullYearToggled.
    connect(m_year, &QSpinBox::valueChanged, this, &AdditionalDeductionPage::showFullYear);
    connect(m_fullYear, &QCheckBox::clicked, this, &AdditionalDeductionPage::fullYearToggled);
    fullYear->addWidget(new QLabel(QStringLiteral("年度:"), m_content));
    fullYear->addWidget(m_year);
    fullYear->addWidget(m_fullYear, 1);
    content->addLayout(fullYear);
}

void AdditionalDeductionPage::setEmployee(const QString &empId, int year)
{
    m_empId = empId;
    m_hint->setVisible(empId.isEmpty());
    m_content->setEnabled(!empId.isEmpty());
    const QDate today = Today();
    // Form defaults: from the first of this month, to December of this year, with no end.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(QDate(today.year(), 12, 1));
    m_hasEnd->setChecked(false);
    m_to->setEnabled(false);
    {
        // Blocked so setting the year does not run showFullYear before the entries are loaded.
        // reload() calls it once anyway.
        const QSignalBlocker block(m_year);
        m_year->setValue(year);
    }
    reload();
}

void AdditionalDeductionPage::reload()
{
    // An empty code or a failed read leaves the grid empty; only the failure shows an error.
    m_entries.clear();
    if (!m_empId.isEmpty()) {
        const auto entries = AdditionalDeductionStore(m_db).entriesOf(m_empId);
        if (!entries) {
            m_messages.showError(QStringLiteral("查询数据库失败！"));
        } else {
            m_entries = *entries;
        }
    }
    // Signals are blocked during the rebuild, so selection changes from setRowCount do not copy a
    // row into the form.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(m_entries.size()));
    for (int r = 0; r < m_entries.size(); ++r) {
        const AdditionalDeductionEntry &e = m_entries[r];
        const QStringList cells{DeductionKindName(e.kind), FormatMoney(e.monthly), e.from.text(),
                                e.to ? e.to->text() : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 1) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            m_grid->setItem(r, c, item);
        }
    }
    showFullYear();
}

int AdditionalDeductionPage::selectedRow() const
{
    const auto rows = m_grid->selectionModel()->selectedRows();
    // Single selection gives at most one row; -1 means none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void AdditionalDeductionPage::showSelected()
{
    const int r = selectedRow();
    // Out-of-range rows are ignored, so the form keeps its contents when nothing valid is
    // selected.
    if (r < 0 || r >= m_entries.size()) {
        return;
    }
    const AdditionalDeductionEntry &e = m_entries[r];
    m_kind->setCurrentIndex(int(e.kind));
    m_amount->setText(FormatMoney(e.monthly));
    m_from->setDate(firstDay(e.from));
    // Set before the date so the end edit's enabled state follows. With no end, the end edit keeps
    // its previous date but stays disabled.
    m_hasEnd->setChecked(e.to.has_value());
    if (e.to) {
        m_to->setDate(firstDay(*e.to));
    }
}

std::optional<AdditionalDeductionEntry> AdditionalDeductionPage::edited() const
{
    const QString text = m_amount->text();
    // Size is checked before parsing, and each refusal shows its own message. Both return nothing,
    // which the callers answer by focusing the amount.
    if (!MoneyTextFits(text)) {
        m_messages.showError(TaxText::amountTooLarge());
        return std::nullopt;
    }
    const auto amount = TextToMoney(text);
    if (!amount) {
        m_messages.showError(TaxText::notAnAmount(text));
        return std::nullopt;
    }
    AdditionalDeductionEntry e;
    e.empId = m_empId;
    e.kind = DeductionKind(m_kind->currentIndex());
    e.monthly = RoundMoney(*amount);
    e.from = monthOf(m_from->date());
    if (m_hasEnd->isChecked()) {
        e.to = monthOf(m_to->date());
    }
    return e;
}

bool AdditionalDeductionPage::addEntry()
{
    // The amount is the only field edited() can refuse, so focus goes there.
    auto e = edited();
    if (!e) {
        m_amount->setFocus();
        return false;
    }
    AdditionalDeductionStore store(m_db);
    // The shared rule shows any refusal itself. True only when the entry was saved and the grid
    // reloaded.
    if (SaveAdditionalDeduction(store, m_messages, *e) != DeductionOutcome::Done) {
        return false;
    }
    reload();
    return true;
}

bool AdditionalDeductionPage::changeEntry()
{
    const int r = selectedRow();
    if (r < 0 || r >= m_entries.size()) {
        m_messages.showInfo(QStringLiteral("请先选择要修改的专项附加扣除！"));
        return false;
    }
    auto e = edited();
    if (!e) {
        m_amount->setFocus();
        return false;
    }
    // Carries the selected entry's id so the save applies to that entry; every other field comes
    // from the form.
    e->id = m_entries[r].id;
    AdditionalDeductionStore store(m_db);
    if (SaveAdditionalDeduction(store, m_messages, *e) != DeductionOutcome::Done) {
        return false;
    }
    reload();
    // Reselects by position, which copies that row back into the form.
    m_grid->selectRow(r);
    return true;
}

bool AdditionalDeductionPage::deleteEntry()
{
    const int r = selectedRow();
    if (r < 0 || r >= m_entries.size()) {
        m_messages.showInfo(QStringLiteral("请先选择要删除的专项附加扣除！"));
        return false;
    }
    if (!m_messages.askYesNo(DeductionText::ConfirmDelete)) {
        return false;
    }
    AdditionalDeductionStore store(m_db);
    const bool done = DeleteAdditionalDeduction(store, m_messages, m_empId, m_entries[r].id) ==
                      DeductionOutcome::Done;
    // Reloads even after a refused or failed delete, so the grid shows what the store holds.
    reload();
    return done;
}

void AdditionalDeductionPage::showFullYear()
{
    bool on = false;
    if (!m_empId.isEmpty()) {
        const auto years = AdditionalDeductionStore(m_db).fullYearDeductionYears(m_empId);
        // A failed read shows the box unchecked, with no message.
        on = years && years->contains(m_year->value());
    }
    const QSignalBlocker block(m_fullYear);
    m_fullYear->setChecked(on);
}

void AdditionalDeductionPage::fullYearToggled(bool on)
{
    AdditionalDeductionStore store(m_db);
    // The outcome is not checked here. showFullYear re-reads the store, so a refused change puts
    // the box back.
    SetFullYearDeduction(store, m_messages, m_empId, m_year->value(), on);
    showFullYear();
}

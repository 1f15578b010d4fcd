/*
 * A window for keeping a pending back-pay sheet and showing posted back pay. Its state is the pay
 * period, the sheet's months, whether it shows posted rows and whether the pending sheet counts as
 * saved; openSheet and showPosted set that state, and each command checks it before acting. Every
 * amount the clerk types goes straight into the sheet through the model's writer, which then reads
 * the employee's row again so its taxes and totals follow. Commands commit any open cell editor
 * first, so the amount being typed reaches the sheet before they read or change it. askSave runs
 * on query and on close: Yes only marks the sheet saved, No discards the sheet's changes.
 */
#include "backpay/ui/BackPayWindow.h"

#include "backpay/BackPayGridModel.h"
#include "backpay/BackPayQuery.h"
#include "backpay/BackPaySheet.h"
#include "backpay/BackPayTax.h"
#include "backpay/BackPayTexts.h"
#include "backpay/BackPayView.h"
#include "backpay/ui/BackPayAmountDelegate.h"
#include "base/MessageService.h"
#include "db/ExportToExcel.h"
#include "widgets/ColumnWidths.h"
#include "widgets/EditHelpers.h"
#include "widgets/ProgressWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Fallback widths given to ColumnWidthFor: 60 for department, name and employee code, 110 for all
// other columns.
constexpr int kNarrow = 60;
constexpr int kWide = 110;

bool isNarrow(const QString &column)
{
    using namespace BackPayText;
    return column == deptColumn() || column == nameColumn() || column == empIdColumn();
}

} // namespace

BackPayWindow::BackPayWindow(Database &db, const TaxRates &rates, MessageService &messages,
                             FileOpener &opener, BackPayDialogs dialogs, QWidget *parent)
    : FunctionWindow(parent), m_db(db), m_rates(rates), m_messages(messages), m_opener(opener),
      m_dialogs(std::move(dialogs)), m_sheet(std::make_unique<BackPaySheet>(db, rates, messages))
{
    setObjectName(QStringLiteral("BackPayWindow"));
    setWindowTitle(BackPayText::title());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildToolRow());

    m_model = new BackPayGridModel(this);
    // The model calls this when a cell is edited; the row returned replaces the grid's row, and
    // nothing leaves the edit refused.
    m_model->setWriter([this](int row, int column, const QString &text) {
        return writeAmount(row, column, text);
    });
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new BackPayAmountDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are 20 pixels high.
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(m_view, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_status = new QLabel(status);
    status->addWidget(m_status, 1);
    layout->addWidget(status);
    resize(860, 520);
}

BackPayWindow::~BackPayWindow() = default;

QWidget *BackPayWindow::buildToolBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 0);
    // Captions keep their & mnemonics; button() compares against these exact texts, ampersands
    // included.
    const std::pair<const char *, void (BackPayWindow::*)()> commands[] = {
        {"整部门员工添加", &BackPayWindow::addDepartment},
        {"单个员工添加(&A)", &BackPayWindow::addEmployee},
        {"删除(&D)", &BackPayWindow::deleteEmployee},
        {" 计 算 ", &BackPayWindow::calculate},
        {"重新生成补发月(&N)", &BackPayWindow::rechooseMonths},
        {" 过 账 ", &BackPayWindow::post},
        {" 查 询 ", &BackPayWindow::query},
        {"输出&Excel", &BackPayWindow::exportExcel}};
    for (const auto &[caption, command] : commands) {
        auto *b = new QPushButton(QString::fromUtf8(caption), bar);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, command);
        row->addWidget(b);
        m_buttons << b;
    }
    auto *close = new QPushButton(QStringLiteral("关闭(&C)"), bar);
    close->setAutoDefault(false);
    // Closing inside the main window goes through the frame so that closeEvent and askSave run the
    // same way as any other close.
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame closes (and asks us); alone, the window itself.
        QWidget *frame = parentWidget() ? parentWidget() : this;
        frame->close();
    });
    m_buttons << close;
    row->addWidget(close);
    row->addStretch();
    return bar;
}

QWidget *BackPayWindow::buildToolRow()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);

    auto *findLabel = new QLabel(QStringLiteral("请输入姓名或编号:"), panel);
    m_find = new QLineEdit(panel);
    m_find->setMaximumWidth(120);
    findLabel->setBuddy(m_find);
    auto *locateButton = new QPushButton(QStringLiteral("快速定位"), panel);
    locateButton->setAutoDefault(false);
    connect(locateButton, &QPushButton::clicked, this, &BackPayWindow::locate);
    // Pressing Enter in the search box runs the same lookup as the button.
    connect(m_find, &QLineEdit::returnPressed, locateButton, &QPushButton::click);
    m_buttons << locateButton;
    row->addWidget(findLabel);
    row->addWidget(m_find);
    row->addWidget(locateButton);
    row->addSpacing(16);

    auto *group = new QGroupBox(QStringLiteral("修改整列工资"), panel);
    auto *g = new QHBoxLayout(group);
    g->setContentsMargins(6, 2, 6, 2);
    m_column = new QComboBox(group);
    m_column->setMinimumWidth(150);
    m_add = new QRadioButton(QStringLiteral("增加"), group);
    m_subtract = new QRadioButton(QStringLiteral("减少"), group);
    m_set = new QRadioButton(QStringLiteral("等于"), group);
    // "等于" is checked by default, so replaceColumn sets the column unless another choice is made.
    m_set->setChecked(true);
    m_amount = new QLineEdit(group);
    m_amount->setMaximumWidth(100);
    MoneyKeyPress(m_amount);
    auto *replace = new QPushButton(QStringLiteral("替换"), group);
    replace->setAutoDefault(false);
    connect(replace, &QPushButton::clicked, this, &BackPayWindow::replaceColumn);
    m_buttons << replace;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_column, m_add, m_subtract, m_set, m_amount, replace}) {
        g->addWidget(w);
    }
    row->addWidget(group);
    row->addStretch();
    return panel;
}

// Finds a button by its exact caption, ampersand included; nullptr when none matches.
QPushButton *BackPayWindow::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

void BackPayWindow::setStatus()
{
    m_status->setText(m_period ? BackPayText::statusLine(m_period->year, m_period->month)
                               : QString());
}

// A pending sheet is open only with a period and at least one month, and never while posted rows
// are shown.
bool BackPayWindow::sheetOpen() const
{
    return !m_posted && m_period.has_value() && !m_months.isEmpty();
}

bool BackPayWindow::sheetEmpty() const
{
    return m_model->rowCount() == 0;
}

// Clearing the current index forces the open editor to commit through the writer before the old
// cell is restored.
void BackPayWindow::commitPendingEdit()
{
    // Leaving the cell commits its editor; coming back keeps the clerk where he was.
    const QModelIndex current = m_view->currentIndex();
    m_view->setCurrentIndex(QModelIndex());
    m_view->setCurrentIndex(current);
}

// Nothing changes in the window when the sheet has no period or months to give.
bool BackPayWindow::openSheet(bool saved)
{
    const auto period = m_sheet->sheetPeriod();
    const auto months = m_sheet->months();
    if (!period || !months) {
        return false;
    }
    m_posted = false;
    m_period = period;
    m_months = *months;
    m_saved = saved;
    m_column->clear();
    // The combo lists the back-pay columns in month order, so its index is the index into m_months
    // that replaceColumn uses.
    for (const BackPayMonth &m : m_months) {
        m_column->addItem(m.backPayColumn());
    }
    // No column is chosen until the clerk picks one, which replaceColumn checks.
    m_column->setCurrentIndex(-1);
    reloadSheet();
    setStatus();
    return true;
}

void BackPayWindow::reloadSheet()
{
    const auto grid = m_sheet->view();
    // A view that cannot be read still shows the month columns, with no rows.
    m_model->setGrid(grid ? *grid : BackPayGrid(BackPayViewColumns(m_months)), true);
    // An empty sheet has nothing to keep or lose.
    if (sheetEmpty()) {
        m_saved = true;
    }
    // An empty sheet takes no editing; otherwise any key starts editing the current cell.
    m_view->setEditTriggers(sheetEmpty() ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::DoubleClicked |
                                               QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed);
    layoutColumns();
}

void BackPayWindow::showPosted(const BackPayMonth &payPeriod,
                               const std::optional<BackPayQueryStatement> &query)
{
    // A posted view is never unsaved, so askSave leaves it alone.
    m_posted = true;
    m_saved = true;
    m_period = payPeriod;
    m_months.clear();
    m_column->clear();
    m_postedSql.clear();
    std::optional<BackPayGrid> grid;
    if (query) {
        // The posted query is kept so the Excel export can run it again.
        m_postedSql = query->sql;
        m_postedParams = query->params;
        m_postedMoney = query->moneyColumns;
        grid = ReadBackPayQuery(m_db, *query);
    }
    // A posted view that cannot be read shows nothing rather than stale rows.
    m_model->setGrid(grid ? *grid : BackPayGrid(), false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layoutColumns();
    setStatus();
}

void BackPayWindow::layoutColumns()
{
    const auto &columns = m_model->grid().columns();
    for (int c = 0; c < columns.size(); ++c) {
        const QString &name = columns.at(c).name;
        // Columns marked not shown, such as the month taxes, stay in the model but are hidden.
        m_view->setColumnHidden(c, !columns.at(c).shown);
        // Never narrower than the title ("2005年12月补发工资"), and a name shows whole.
        const QStringList samples = name == BackPayText::nameColumn() ? NameSamples() : QStringList();
        m_view->setColumnWidth(c, ColumnWidthFor(*m_view, name, samples,
                                                 isNarrow(name) ? kNarrow : kWide));
    }
}

void BackPayWindow::locateEmployee(const QString &empId)
{
    // rowOf gives −1 for an employee not in the grid, and the cursor stays where it was.
    const int row = m_model->grid().rowOf(empId);
    if (row >= 0) {
        const int column = m_model->grid().columnIndex(BackPayText::empIdColumn());
        m_view->setCurrentIndex(m_model->index(row, column));
        m_view->scrollTo(m_view->currentIndex());
    }
}

std::optional<BackPayGridRow> BackPayWindow::writeAmount(int row, int column, const QString &text)
{
    const auto &col = m_model->grid().columns().at(column);
    // Only the back-pay columns of a pending sheet can be typed in.
    if (m_posted || !col.backPayOf) {
        return std::nullopt;
    }
    const auto amount = m_sheet->readAmount(text);
    if (!amount) {
        return std::nullopt;
    }
    const QString empId = m_model->grid().text(row, BackPayText::empIdColumn());
    // The amount is written to the sheet at once; from here the sheet counts as unsaved.
    if (!m_sheet->setBackPay(empId, *col.backPayOf, *amount)) {
        return std::nullopt;
    }
    m_saved = false;
    // The employee's row is read again so its tax and total columns show the new amount; any
    // answer other than one row refuses the edit in the grid, though the amount is already stored.
    const auto fresh = m_sheet->viewRow(empId);
    if (!fresh || fresh->rowCount() != 1) {
        return std::nullopt;
    }
    return fresh->row(0);
}

// Shows the message and returns true only while posted rows are shown, so callers can refuse in
// one line.
bool BackPayWindow::refusedWhenPosted(const QString &message)
{
    if (m_posted) {
        m_messages.showInfo(message);
    }
    return m_posted;
}

void BackPayWindow::addStaff(const std::function<std::optional<BackPayStaff>()> &choose)
{
    if (!m_period || refusedWhenPosted(BackPayText::postedNoAdd())) {
        return;
    }
    commitPendingEdit();
    const auto staff = choose();
    // A cancelled dialog or a failed add ends here.
    const auto added = staff ? m_sheet->add(*staff) : std::nullopt;
    if (!added) {
        return;
    }
    // An employee already on the sheet is not added again; the cursor only moves to him.
    if (!added->alreadyOnSheet) {
        m_saved = false;
        reloadSheet();
    }
    // An empty code, as a department add may give, leaves the cursor where it is.
    if (!added->empId.isEmpty()) {
        locateEmployee(added->empId);
    }
}

void BackPayWindow::addDepartment()
{
    addStaff([this]() -> std::optional<BackPayStaff> {
        const auto code = m_dialogs.chooseDept();
        return code ? std::optional(BackPayStaff::department(*code)) : std::nullopt;
    });
}

void BackPayWindow::addEmployee()
{
    addStaff([this]() -> std::optional<BackPayStaff> {
        const auto emp = m_dialogs.selectEmp();
        return emp ? std::optional(BackPayStaff::employee(emp->empId)) : std::nullopt;
    });
}

void BackPayWindow::deleteEmployee()
{
    if (refusedWhenPosted(BackPayText::postedNoDelete())) {
        return;
    }
    if (!sheetOpen() || sheetEmpty()) {
        return;
    }
    commitPendingEdit();
    // With no current cell the first row is deleted.
    const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    const QString empId = m_model->grid().text(row, BackPayText::empIdColumn());
    if (!m_messages.askYesNo(BackPayText::askDelete()) || !m_sheet->remove(empId)) {
        return;
    }
    reloadSheet();
    // After a delete the sheet counts as unsaved unless nothing is left on it.
    m_saved = sheetEmpty();
}

void BackPayWindow::calculate()
{
    if (refusedWhenPosted(BackPayText::posted())) {
        return;
    }
    if (!sheetOpen() || sheetEmpty()) {
        return;
    }
    commitPendingEdit();
    // The amounts are already stored, so working the taxes out again is a re-read of the view.
    reloadSheet();
    m_saved = false;
}

void BackPayWindow::rechooseMonths()
{
    if (refusedWhenPosted(BackPayText::postedNoRechoose())) {
        return;
    }
    if (!sheetOpen()) {
        return;
    }
    commitPendingEdit();
    const auto wanted = m_dialogs.chooseMonths(*m_period, m_months);
    if (!wanted || !m_sheet->syncMonths(*wanted)) {
        return;
    }
    // The saved flag is carried across, since openSheet would otherwise take the value passed in.
    const bool saved = m_saved;
    openSheet(saved);
}

void BackPayWindow::post()
{
    if (refusedWhenPosted(BackPayText::posted())) {
        return;
    }
    if (!sheetOpen() || sheetEmpty()) {
        return;
    }
    commitPendingEdit();
    ProgressWindow progress(m_messages, this);
    // Posting gives the posted pay period on success; the window then shows that period's posted
    // rows, and a failed posting leaves the pending sheet as it was.
    const auto posted =
        PostPendingBackPay(m_db, m_rates, m_messages, m_dialogs.choosePostingDate, progress);
    if (posted) {
        showPosted(*posted, BackPayQuerySql(m_db, *posted));
    }
}

void BackPayWindow::query()
{
    commitPendingEdit();
    // The current sheet is settled before the query can replace the view.
    askSave();
    const auto period = m_dialogs.selectPeriod(BackPayText::periodTitle());
    if (!period) {
        return;
    }
    const BackPayQueryAnswer answer = FindBackPay(m_db, *period);
    if (answer.posted) {
        showPosted(*period, answer.posted);
    } else if (answer.pending) {
        // A pending sheet opened by query counts as saved.
        openSheet(true);
    } else {
        m_messages.showInfo(BackPayText::noBackPayOf(period->year, period->month));
    }
}

void BackPayWindow::exportExcel()
{
    commitPendingEdit();
    if (sheetEmpty()) {
        return;
    }
    // Posted rows export by running their stored query again; a pending sheet exports its own
    // view.
    if (m_posted) {
        ExportToExcel(m_db, m_postedSql, m_postedParams, BackPayText::exportName(), m_opener,
                      m_messages, m_postedMoney);
    } else if (sheetOpen()) {
        m_sheet->exportView(m_opener);
    }
}

void BackPayWindow::replaceColumn()
{
    const QString text = m_amount->text().trimmed();
    // An empty amount does nothing, before any message is shown.
    if (text.isEmpty()) {
        return;
    }
    if (refusedWhenPosted(BackPayText::posted())) {
        return;
    }
    if (m_column->currentIndex() < 0) {
        m_messages.showInfo(BackPayText::noColumnChosen());
        m_column->setFocus();
        return;
    }
    if (!sheetOpen() || sheetEmpty()) {
        return;
    }
    commitPendingEdit();
    const auto amount = m_sheet->readAmount(text);
    if (!amount) {
        m_amount->setFocus();
        return;
    }
    // The radio buttons give add, subtract or, by default, set.
    const ColumnChange change = m_add->isChecked()        ? ColumnChange::Add
                                : m_subtract->isChecked() ? ColumnChange::Subtract
                                                          : ColumnChange::Set;
    // The chosen combo index picks the month; one change applies to every row of that back-pay
    // column.
    if (m_sheet->changeColumn(m_months.at(m_column->currentIndex()), change, *amount)) {
        m_saved = false;
        reloadSheet();
    }
}

void BackPayWindow::locate()
{
    const QString text = m_find->text().trimmed();
    if (sheetEmpty()) {
        return;
    }
    // find gives −1 when no row matches the name or code typed.
    const int row = m_model->grid().find(text);
    if (row < 0) {
        m_messages.showInfo(BackPayText::notFound());
        return;
    }
    locateEmployee(m_model->grid().text(row, BackPayText::empIdColumn()));
}

void BackPayWindow::askSave()
{
    if (m_posted || m_saved) {
        return;
    }
    // Yes keeps what is already stored; No asks the sheet to discard its changes and shows what
    // remains.
    if (m_messages.askYesNo(BackPayText::askSave())) {
        m_saved = true;
    } else if (m_sheet->discard()) {
        m_saved = true;
        reloadSheet();
    }
}

void BackPayWindow::closeEvent(QCloseEvent *event)
{
    commitPendingEdit();
    askSave();
    // The close is always accepted, whatever the answer to the save question.
    event->accept();
}

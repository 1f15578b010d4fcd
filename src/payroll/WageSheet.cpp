#include "payroll/WageSheet.h"

#include "base/MessageService.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/OrgTypes.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageComputation.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageRowWriter.h"
#include "payroll/WageSheetStore.h"
#include "tax/CumulativeLedger.h"
#include "tax/TaxRates.h"

WageSheet::WageSheet(Database &db, const TaxRates &rates) : m_db(db), m_rates(rates)
{
}

WageSheet::~WageSheet() = default;

bool WageSheet::fail(const QString &message)
{
    m_lastError = message;
    m_refused = false;
    return false;
}

bool WageSheet::refuse(const QString &message)
{
    fail(message);
    m_refused = true;
    return false;
}

bool WageSheet::read(const WageSheetLayout &layout, const SheetPeriod &period)
{
    close();
    // A draft whose figures moved is written again in full.
    WideCache cache(m_db);
    WageSheetStore store(m_db);
    // Taken before the rows: a change landing in between makes the next save read again,
    // never go unseen.
    m_period = period;
    const auto mark = sheetMark();
    const auto fileMark = m_db.fileMark();
    m_period = {};
    auto rows = store.readRows(layout, period.year, period.month, period.run);
    const auto method = store.sheetMethod(period.year, period.month, period.run);
    if (!rows || !method) {
        return fail(WageText::DbQueryFailed + u'\n' + m_db.lastError());
    }
    m_layout = layout;
    m_period = period;
    m_mark = mark;
    m_rows = std::move(*rows);
    m_writer = std::make_unique<WageRowWriter>(m_db, m_layout);
    if (*method == TaxMethod::Monthly) {
        m_fileMark = fileMark;
        return true;
    }
    bool ok = false;
    if (period.posted) {
        // A posted month shows what was written; nothing is computed again.
        m_withholding.describe(*method, period.year, period.month);
        ok = readPostedWithholding();
    } else {
        ok = m_withholding.read(m_db, period.year, period.month, period.run, *method) &&
             refreshDraft(fileMark);
    }
    if (!ok) {
        const QString error = m_lastError.isEmpty() ? m_db.lastError() : m_lastError;
        close();
        return fail(WageText::DbQueryFailed + u'\n' + error);
    }
    return true;
}

bool WageSheet::compute(WageRow &row, WithholdingFigures *figures)
{
    const WageTaxContext context = m_withholding.contextOf(row);
    CumulativeWageOutcome outcome;
    if (!ComputeWageRow(m_layout, m_rates, context, row, &outcome)) {
        return fail(MissingRatesMessage(row.empType(), m_rates, context));
    }
    if (figures) {
        *figures = outcome.withholding;
    }
    return true;
}

bool WageSheet::refreshDraft(const std::optional<QString> &readMark)
{
    // Most loads find every row as it was computed: nothing to write, no lock taken.
    const auto computeAllRows = [this](std::vector<WageRow> &rows,
                                       std::vector<WithholdingFigures> &figures,
                                       std::vector<std::size_t> &moved) {
        figures.assign(rows.size(), WithholdingFigures());
        moved.clear();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            WageRow row = rows[i];
            if (!compute(row, &figures[i])) {
                return false;
            }
            if (row.amounts() != rows[i].amounts()) {
                moved.push_back(i);
                rows[i] = std::move(row);
            }
        }
        return true;
    };
    std::vector<WageRow> rows = m_rows;
    std::vector<WithholdingFigures> figures;
    std::vector<std::size_t> moved;
    if (!computeAllRows(rows, figures, moved)) {
        // Without the tables the rows stay as stored; saving one says why.
        m_figures.assign(m_rows.size(), WithholdingFigures());
        m_lastError.clear();
        return true;
    }
    if (moved.empty()) {
        m_figures = std::move(figures);
        m_fileMark = readMark;
        return true;
    }
    // Some figures moved: written under the write lock from the rows as they are stored then,
    // so that nothing another program saved meanwhile is written over. When nothing at all
    // was written since the rows and the year were read, those are the rows stored and the
    // ones computed above are written; else the rows are read and computed again.
    Transaction tx(m_db);
    if (!tx.isActive()) {
        return false;
    }
    const bool unchanged = readMark && m_db.fileMark() == readMark;
    std::optional<std::vector<WageRow>> stored;
    if (unchanged) {
        stored = std::move(rows);
    } else {
        stored = WageSheetStore(m_db).readRows(m_layout, m_period.year, m_period.month,
                                               m_period.run);
        if (!stored || !computeAllRows(*stored, figures, moved)) {
            return false;
        }
    }
    for (std::size_t i : moved) {
        if (!m_writer->update((*stored)[i])) {
            return false;
        }
    }
    // The rows were read again under the lock: the mark with these writes in it is theirs.
    const auto mark = sheetMark();
    const auto written = unchanged ? m_db.fileMark() : std::nullopt;
    if (!mark || !tx.commit()) {
        return false;
    }
    m_mark = mark;
    m_fileMark = written;
    m_rows = std::move(*stored);
    m_figures = std::move(figures);
    return true;
}

bool WageSheet::readPostedWithholding()
{
    const auto stored = CumulativeLedger::readMonth(m_db, m_period.year, m_period.month);
    if (!stored) {
        return false;
    }
    QHash<QString, WithholdingFigures> byCode;
    for (const CumulativeLedgerRow &r : *stored) {
        byCode.insert(EmpCodeKey(r.empId), r.figures);
    }
    m_figures.clear();
    m_figures.reserve(m_rows.size());
    for (const WageRow &row : m_rows) {
        m_figures.push_back(byCode.value(EmpCodeKey(row.empId())));
    }
    return true;
}

bool WageSheet::load(int year, int month, int run)
{
    const auto items = WageItemStore(m_db).itemsInUse();
    if (!items) {
        close();
        return fail(WageText::DbQueryFailed + u'\n' + m_db.lastError());
    }
    const auto posted = WageSheetStore(m_db).isMonthPosted(year, month);
    return read(WageSheetLayout(*items), {year, month, run, posted.value_or(false)});
}

bool WageSheet::loadPosted(int year, int month)
{
    const auto items = WageItemStore(m_db).snapshot(year, month);
    if (!items) {
        close();
        return fail(WageText::DbQueryFailed + u'\n' + m_db.lastError());
    }
    return read(WageSheetLayout(*items), {year, month, 0, true});
}

bool WageSheet::browse(MessageService &messages, int year, int month)
{
    const auto row = WageSheetStore(m_db).anyRowOf(year, month);
    if (!row) {
        messages.showError(WageText::DbQueryFailed);
        return false;
    }
    if (!*row) {
        messages.showInfo(WageText::NoSheetData(year, month));
        return false;
    }
    const bool ok = (*row)->state == WageText::Draft ? load(year, month, (*row)->times)
                                                     : loadPosted(year, month);
    if (!ok) {
        messages.showError(m_lastError);
    }
    return ok;
}

void WageSheet::close()
{
    m_period = {};
    m_layout = WageSheetLayout();
    m_rows.clear();
    m_withholding.clear();
    m_figures.clear();
    m_writer.reset();
    m_fileMark.reset();
}

bool WageSheet::isEditable(int index, int column) const
{
    return isOpen() && !m_period.posted && index >= 0 && index < rowCount() && column >= 0 &&
           column < m_layout.columnCount() && m_layout.isEditable(column) && !row(index).isPosted();
}

bool WageSheet::saveRow(int index, WageRow edited, WageRow *before)
{
    if (!isOpen() || index < 0 || index >= rowCount()) {
        return fail(WageText::SaveRowFailed);
    }
    m_fileMark.reset();
    WageRow &stored = m_rows[std::size_t(index)];
    // Another program may have saved other amounts of this row since it was read: only what
    // the clerk changed here goes onto the row as it is stored now, and the row is computed
    // from that. Nothing saved elsewhere is written back over.
    Transaction tx(m_db);
    const auto markBefore = tx.isActive() ? sheetMark() : std::nullopt;
    const auto current =
        markBefore ? WageSheetStore(m_db).readRow(m_layout, stored.wageId) : std::nullopt;
    if (!current) {
        return fail(WageText::SaveRowFailed + u'\n' + m_db.lastError());
    }
    const bool changedElsewhere = *markBefore != m_mark;
    if (!*current || (changedElsewhere && columnsChangedElsewhere())) {
        if (m_savingAgain) {
            return fail(WageText::SaveRowFailed + u'\n' + WageText::RowGone);
        }
        // Made again elsewhere: nothing is written over what is there now.
        tx.rollback();
        return saveIntoSheetReadAgain(stored, edited, before);
    }
    WageRow merged = std::move(**current);
    if (merged.isPosted()) {
        return refuse(WageText::NoChangeToPosted);
    }
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        if (m_layout.isEditable(c) && edited.amount(c) != stored.amount(c)) {
            merged.setAmount(c, edited.amount(c));
        }
    }
    WithholdingFigures figures;
    if (isCumulative()) {
        // The bonus is taxed on its own once a year: a second one must be merged first.
        const int b = m_layout.column(WageResult::Bonus);
        const Money bonus = merged.amount(b);
        const WageTaxContext context = m_withholding.contextOf(merged);
        if (!bonus.isZero() && bonus != stored.amount(b) && context.bonusSeparate() &&
            context.yearToDate.separateBonusTaken) {
            return refuse(WageText::SecondSeparateBonus(merged.empName()));
        }
        if (!compute(merged, &figures)) {
            return false;
        }
    } else if (!ComputeWageRow(m_layout, m_rates, merged)) {
        return fail(MissingRatesMessage(merged.empType(), m_rates));
    }
    // The mark with this write in it, taken while nobody else can write.
    const auto markAfter = m_writer->update(merged) ? sheetMark() : std::nullopt;
    if (!markAfter || !tx.commit()) {
        return fail(WageText::SaveRowFailed + u'\n' + m_db.lastError());
    }
    if (before) {
        *before = std::move(stored);
    }
    stored = std::move(merged);
    if (isCumulative()) {
        m_figures[std::size_t(index)] = figures;
    }
    m_mark = markAfter;
    if (changedElsewhere) {
        // Other rows moved elsewhere: the sheet shows them, and its totals, as stored.
        const SheetPeriod period = m_period;
        m_reloaded = true;
        if (!load(period.year, period.month, period.run)) {
            return false;
        }
    }
    return true;
}

std::optional<QString> WageSheet::sheetMark()
{
    return m_db.rowsMark(QStringLiteral("Wage"),
                         QStringLiteral("WageYear = ? and WageMonth = ? and WageTimes = ?"),
                         {m_period.year, m_period.month, m_period.run});
}

bool WageSheet::columnsChangedElsewhere()
{
    const auto items = WageItemStore(m_db).itemsInUse();
    if (!items) {
        return false; // the save goes on with the columns it has; the row says the rest
    }
    const WageSheetLayout now(*items);
    if (!(now == m_layout)) {
        return true;
    }
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        if (now.group(c) != m_layout.group(c)) {
            return true;
        }
    }
    return false;
}

bool WageSheet::saveIntoSheetReadAgain(const WageRow &stored, const WageRow &edited,
                                       WageRow *before)
{
    // What the clerk typed, by column name: the columns' places may have moved.
    QList<std::pair<QString, Money>> typed;
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        if (m_layout.isEditable(c) && edited.amount(c) != stored.amount(c)) {
            typed.append({m_layout.name(c), edited.amount(c)});
        }
    }
    const QString empId = stored.empId();
    const SheetPeriod period = m_period;
    m_reloaded = true;
    if (!load(period.year, period.month, period.run)) {
        return false;
    }
    const int i = findEmployee(empId);
    if (i < 0) {
        return fail(WageText::SaveRowFailed + u'\n' + WageText::RowGone);
    }
    WageRow again = row(i);
    for (const auto &[name, amount] : typed) {
        const int c = m_layout.indexOf(name);
        if (c < 0 || !isEditable(i, c)) {
            return m_period.posted || row(i).isPosted()
                       ? refuse(WageText::NoChangeToPosted)
                       : fail(WageText::SaveRowFailed + u'\n' + WageText::RowGone);
        }
        again.setAmount(c, amount);
    }
    m_savingAgain = true;
    const bool saved = saveRow(i, std::move(again), before);
    m_savingAgain = false;
    return saved;
}

const WithholdingFigures *WageSheet::withholdingOf(int index) const
{
    if (!isCumulative() || index < 0 || index >= int(m_figures.size())) {
        return nullptr;
    }
    return &m_figures[std::size_t(index)];
}

bool WageSheet::isBonusMerged(int index) const
{
    return isCumulative() && index >= 0 && index < rowCount() &&
           (m_withholding.isMerged(row(index).wageId) || !m_withholding.separateBonusAllowed());
}

bool WageSheet::setBonusMerged(MessageService &messages, int index, bool merged)
{
    if (!isOpen() || index < 0 || index >= rowCount()) {
        return false;
    }
    m_fileMark.reset();
    if (!isCumulative()) {
        messages.showInfo(WageText::MergeOnlyCumulative);
        return false;
    }
    if (m_period.posted || row(index).isPosted()) {
        messages.showInfo(WageText::NoChangeToPosted);
        return false;
    }
    if (!m_withholding.separateBonusAllowed()) {
        messages.showInfo(WageText::MergeOnlyBeforeEnd);
        return false;
    }
    if (isBonusMerged(index) == merged) {
        return true;
    }
    // Decided on the row as it is stored once the write lock is held, like a typed amount.
    const qint64 wageId = row(index).wageId;
    Transaction tx(m_db);
    WageSheetStore store(m_db);
    const auto markBefore = tx.isActive() ? sheetMark() : std::nullopt;
    const auto current = markBefore ? store.readRow(m_layout, wageId) : std::nullopt;
    if (!current || !*current) {
        messages.showError(WageText::SaveRowFailed + u'\n' +
                           (current ? WageText::RowGone : m_db.lastError()));
        return false;
    }
    WageRow edited = std::move(**current);
    if (edited.isPosted()) {
        messages.showInfo(WageText::NoChangeToPosted);
        return false;
    }
    m_withholding.setMerged(wageId, merged);
    const WageTaxContext context = m_withholding.contextOf(edited);
    const Money bonus = edited.amount(m_layout.column(WageResult::Bonus));
    WithholdingFigures figures;
    if (!merged && !bonus.isZero() && context.yearToDate.separateBonusTaken) {
        m_withholding.setMerged(wageId, true);
        messages.showInfo(WageText::SecondSeparateBonus(edited.empName()));
        return false;
    }
    m_lastError.clear();
    std::optional<QString> markAfter;
    if (!compute(edited, &figures) || !store.setBonusMerged(wageId, merged) ||
        !m_writer->update(edited) || !(markAfter = sheetMark()) || !tx.commit()) {
        m_withholding.setMerged(wageId, !merged);
        messages.showError(m_lastError.isEmpty() ? m_db.failureText(WageText::SaveRowFailed)
                                                 : m_lastError);
        return false;
    }
    m_rows[std::size_t(index)] = std::move(edited);
    m_figures[std::size_t(index)] = figures;
    keepOwnMark(markBefore, markAfter);
    return true;
}

void WageSheet::keepOwnMark(const std::optional<QString> &before,
                            const std::optional<QString> &after)
{
    // Only this program's write lies between the two: the sheet is still as it knows it.
    if (before && after && before == m_mark) {
        m_mark = after;
    }
}

bool WageSheet::setAmount(int index, int column, Money value, WageRow *before)
{
    if (!isEditable(index, column)) {
        return refuse(WageText::NoChangeToPosted);
    }
    WageRow edited = row(index);
    edited.setAmount(column, value);
    return saveRow(index, std::move(edited), before);
}

int WageSheet::findEmployee(const QString &empId) const
{
    const QString key = EmpCodeKey(empId);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (EmpCodeKey(m_rows[i].empId()) == key) {
            return int(i);
        }
    }
    return -1;
}

bool WageSheet::addTempEmployee(MessageService &messages, const RdEmployee &emp)
{
    if (!isOpen()) {
        return false;
    }
    m_fileMark.reset();
    Transaction tx(m_db);
    const auto markBefore = tx.isActive() ? sheetMark() : std::nullopt;
    const auto posted = markBefore
                            ? WageSheetStore(m_db).isMonthPosted(m_period.year, m_period.month)
                            : std::nullopt;
    if (!posted) {
        messages.showError(WageText::DbQueryFailed);
        return false;
    }
    if (*posted || m_period.posted) {
        messages.showInfo(WageText::NoAddToPosted);
        return false;
    }
    // One row per employee: a second row would post his wages twice. Another program may
    // have added him since the sheet was read; the file's key refuses a twin all the same.
    const auto onSheet =
        WageSheetStore(m_db).hasRow(m_period.year, m_period.month, m_period.run, emp.empId);
    if (!onSheet) {
        messages.showError(WageText::DbQueryFailed);
        return false;
    }
    if (*onSheet || findEmployee(emp.empId) >= 0) {
        messages.showInfo(WageText::TempAlreadyAdded);
        return false;
    }
    const RateSet &set = m_rates.wageFor(emp.empType);
    if (!set.isLoaded()) {
        messages.showError(MissingRatesMessage(emp.empType, m_rates));
        return false;
    }
    WageRow row;
    row.setTexts({QStringView(emp.deptName), QStringView(emp.empName), QStringView(),
                  QStringView(WageText::Draft), QStringView(emp.empId), QStringView(emp.empType)});
    row.wageYear = m_period.year;
    row.wageMonth = m_period.month;
    row.wageTimes = m_period.run;
    row.resetAmounts(m_layout.columnCount());
    row.setAmount(m_layout.column(WageResult::Deduction), set.baseMoney());
    WithholdingFigures figures;
    if (isCumulative() && !compute(row, &figures)) {
        messages.showError(m_lastError);
        return false;
    }
    std::optional<QString> markAfter;
    if (!m_writer->insert(row) || !(markAfter = sheetMark()) || !tx.commit()) {
        messages.showError(WageText::SaveRowFailed + u'\n' + m_db.lastError());
        return false;
    }
    m_rows.push_back(std::move(row));
    if (isCumulative()) {
        m_figures.push_back(figures);
    }
    keepOwnMark(markBefore, markAfter);
    return true;
}

bool WageSheet::removeTempEmployee(MessageService &messages, int index, WageRow *removed)
{
    if (!isOpen() || index < 0 || index >= rowCount()) {
        return false;
    }
    m_fileMark.reset();
    const auto postedBefore = WageSheetStore(m_db).isMonthPosted(m_period.year, m_period.month);
    if (!postedBefore) {
        messages.showError(WageText::DbQueryFailed);
        return false;
    }
    if (*postedBefore || m_period.posted) {
        messages.showInfo(WageText::NoDeleteFromPosted);
        return false;
    }
    const WageRow &r = row(index);
    if (r.view(WageRow::EmpId).isEmpty()) {
        return false;
    }
    if (r.view(WageRow::DeptName) != WageText::TempDeptName) {
        messages.showInfo(WageText::RegularNoDelete);
        return false;
    }
    if (!messages.askYesNo(WageText::ConfirmDeleteRow)) {
        return false;
    }
    // Asked first, decided under the write lock: the month may have been posted meanwhile.
    Transaction tx(m_db);
    WageSheetStore store(m_db);
    const auto markBefore = tx.isActive() ? sheetMark() : std::nullopt;
    const auto posted =
        markBefore ? store.isMonthPosted(m_period.year, m_period.month) : std::nullopt;
    if (!posted) {
        messages.showError(WageText::DbQueryFailed);
        return false;
    }
    if (*posted) {
        messages.showInfo(WageText::NoDeleteFromPosted);
        return false;
    }
    std::optional<QString> markAfter;
    if (!store.deleteDraftRow(r.wageId) || !(markAfter = sheetMark()) || !tx.commit()) {
        messages.showError(WageText::SaveRowFailed + u'\n' + m_db.lastError());
        return false;
    }
    if (removed) {
        *removed = std::move(m_rows[std::size_t(index)]);
    }
    m_rows.erase(m_rows.begin() + index);
    if (isCumulative()) {
        m_figures.erase(m_figures.begin() + index);
    }
    keepOwnMark(markBefore, markAfter);
    return true;
}

bool WageSheet::computeAll(MessageService &messages, Progress &progress)
{
    if (!isOpen() || m_rows.empty()) {
        messages.showInfo(WageText::EnterWageData);
        return false;
    }
    if (m_period.posted || m_rows.front().isPosted()) {
        messages.showInfo(WageText::AlreadyPosted);
        return false;
    }
    // The rows are computed as they are stored once the write lock is held, not as they were
    // read when the sheet was loaded: an amount another program saved meanwhile is computed
    // with the rest, never written back over.
    WideCache cache(m_db);
    Transaction tx(m_db);
    WageSheetStore store(m_db);
    const auto posted =
        tx.isActive() ? store.isMonthPosted(m_period.year, m_period.month) : std::nullopt;
    // Nothing written anywhere since the rows and the year in memory were read or written
    // here: they are what is stored, and are not read again.
    const bool unchanged = posted && m_fileMark && m_db.fileMark() == m_fileMark;
    auto rows = !posted    ? std::nullopt
                : unchanged ? std::optional<std::vector<WageRow>>(m_rows)
                            : store.readRows(m_layout, m_period.year, m_period.month, m_period.run);
    if (!rows) {
        messages.showError(WageText::ComputeFailed + u'\n' + m_db.lastError());
        return false;
    }
    if (*posted) {
        messages.showInfo(WageText::AlreadyPosted);
        return false;
    }
    if (rows->empty()) {
        messages.showInfo(WageText::EnterWageData);
        return false;
    }
    // The earlier months and the declarations as they are now.
    if (isCumulative() && !unchanged &&
        !m_withholding.read(m_db, m_period.year, m_period.month, m_period.run, method())) {
        messages.showError(WageText::ComputeFailed + u'\n' + m_db.lastError());
        return false;
    }
    std::vector<WageRow> computed = std::move(*rows);
    std::vector<WithholdingFigures> figures(isCumulative() ? computed.size() : 0);
    progress.begin(WageText::ComputeCaption, WageText::ComputeHint, int(computed.size()));
    QString error;
    for (std::size_t i = 0; error.isEmpty() && i < computed.size(); ++i) {
        WageRow &row = computed[i];
        const std::vector<Money> stored = row.amounts();
        if (isCumulative() ? !compute(row, &figures[i])
                           : !ComputeWageRow(m_layout, m_rates, row)) {
            error = isCumulative() ? m_lastError : MissingRatesMessage(row.empType(), m_rates);
        } else if (row.amounts() != stored && !m_writer->update(row)) {
            error = m_db.lastError();
        }
        progress.advance();
    }
    // The rows were read under the lock: the mark with these writes in it is theirs.
    const auto mark = error.isEmpty() ? sheetMark() : std::nullopt;
    const auto written = error.isEmpty() ? m_db.fileMark() : std::nullopt;
    if (error.isEmpty() && (!mark || !tx.commit())) {
        error = m_db.lastError();
    }
    progress.finish();
    if (!error.isEmpty()) {
        tx.rollback();
        messages.showError(WageText::ComputeFailed + u'\n' + error);
        return false;
    }
    m_mark = mark;
    m_fileMark = written;
    m_rows = std::move(computed);
    m_figures = std::move(figures);
    return true;
}

bool WageSheet::clearDrafts(MessageService &messages)
{
    if (isOpen()) {
        const auto posted = WageSheetStore(m_db).isMonthPosted(m_period.year, m_period.month);
        if (m_period.posted || posted.value_or(false)) {
            return false;
        }
    }
    if (!messages.askYesNo(WageText::ConfirmClearDrafts)) {
        return false;
    }
    Transaction tx(m_db);
    if (!tx.isActive() || !WageSheetStore(m_db).clearDrafts() ||
        !LogOperation(m_db, LogKind::DraftsCleared,
                      QStringLiteral("删除%1行草稿中工资").arg(m_db.changes())) ||
        !tx.commit()) {
        messages.showError(WageText::DbQueryFailed + u'\n' + m_db.lastError());
        return false;
    }
    close();
    return true;
}

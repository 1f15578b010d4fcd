#include "payroll/WageGeneration.h"

#include "base/MessageService.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/OrgTypes.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/CumulativeWageTax.h"
#include "payroll/PayrollTexts.h"
#include "payroll/SheetWithholding.h"
#include "payroll/WageComputation.h"
#include "payroll/WageItemRules.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageRowWriter.h"
#include "payroll/YearToDateStore.h"
#include "payroll/WageSheetLayout.h"
#include "payroll/WageSheetStore.h"
#include "tax/TaxRates.h"
#include "tax/TaxSettings.h"

#include <QHash>

#include <algorithm>

namespace {

// Months as one number, so that "before" is a comparison.
int monthKey(int year, int month)
{
    return year * 12 + (month - 1);
}

class Generation
{
public:
    Generation(Database &db, const TaxRates &rates, int year, int month, int run)
        : m_db(db), m_rates(rates), m_year(year), m_month(month), m_run(run)
    {
    }

    // Fills the sheet; on failure error() says why (refused(): the month rule's refusal).
    bool run(bool copy, bool replaceDraft, Progress &progress);
    QString error() const { return m_error; }
    bool refused() const { return m_refused; }

private:
    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }
    bool refuse(const QString &message)
    {
        m_refused = true;
        return fail(message);
    }
    bool monthStillAdmitted(WageSheetStore &store, bool replaceDraft);
    bool readPrevious();
    bool makeRow(const SheetEmployee &emp, WageRowWriter &writer);
    bool keepYearToDate(TaxMethod method);

    Database &m_db;
    const TaxRates &m_rates;
    int m_year;
    int m_month;
    int m_run;
    WageSheetLayout m_layout;
    SheetWithholding m_withholding;
    bool m_copy = false;
    std::vector<std::pair<QString, std::vector<Money>>> m_previous;
    QHash<QString, int> m_previousByCode;
    QString m_error;
    bool m_refused = false;
};

bool Generation::monthStillAdmitted(WageSheetStore &store, bool replaceDraft)
{
    const auto latest = store.latestRow();
    if (!latest) {
        return fail(m_db.lastError());
    }
    const MonthRule rule = ApplyMonthRule(*latest, m_year, m_month, m_run);
    if (rule.verdict == MonthRule::Verdict::Refused) {
        return refuse(rule.message);
    }
    // Another program made this month's sheet (or took it further) since the clerk chose.
    if (rule.run != m_run || (rule.verdict == MonthRule::Verdict::DraftOfMonth && !replaceDraft)) {
        return refuse(WageText::SheetChangedMeanwhile);
    }
    return true;
}

bool Generation::keepYearToDate(TaxMethod method)
{
    // The earlier months are all posted now: when their sums were forgotten (a change to one
    // of them) they are made again here, once, for the sheet's loading, computing and posting.
    if (method != TaxMethod::Cumulative || m_month == 1) {
        return true;
    }
    YearToDateStore sums(m_db);
    return sums.rememberedThrough(m_year) == m_month - 1 || m_db.isServer() ||
           sums.remember(m_year, m_month - 1);
}

bool Generation::readPrevious()
{
    WageSheetStore store(m_db);
    const auto latest = store.latestRow();
    if (!latest) {
        return fail(m_db.lastError());
    }
    if (!*latest) {
        m_copy = false; // nothing to copy from: a fresh sheet
        return true;
    }
    auto rows = store.amountsByEmployee(m_layout.names(), (*latest)->year, (*latest)->month,
                                        (*latest)->times);
    if (!rows) {
        return fail(m_db.lastError());
    }
    m_previous = std::move(*rows);
    for (int i = 0; i < int(m_previous.size()); ++i) {
        m_previousByCode.insert(EmpCodeKey(m_previous[std::size_t(i)].first), i);
    }
    return true;
}

bool Generation::makeRow(const SheetEmployee &emp, WageRowWriter &writer)
{
    const auto previous =
        m_copy ? m_previousByCode.constFind(EmpCodeKey(emp.empId)) : m_previousByCode.constEnd();
    const bool onPrevious = previous != m_previousByCode.constEnd();
    if (m_copy && emp.deptId == kTempDeptId && !onPrevious) {
        return true; // temporary staff come along only when they were on the last sheet
    }
    WageRow row;
    row.setTexts({QStringView(emp.deptName), QStringView(emp.empName), QStringView(),
                  QStringView(WageText::Draft), QStringView(emp.empId), QStringView(emp.empType)});
    row.wageYear = m_year;
    row.wageMonth = m_month;
    row.wageTimes = m_run;
    if (m_withholding.isCumulative()) {
        // Every row is computed: even without pay this month, the year so far decides what is
        // withheld.
        if (onPrevious) {
            row.amounts() = m_previous[std::size_t(*previous)].second;
            row.setAmount(m_layout.column(WageResult::Bonus), Money());
        } else {
            row.resetAmounts(m_layout.columnCount());
        }
        const WageTaxContext context = m_withholding.contextOf(row);
        if (!ComputeWageRow(m_layout, m_rates, context, row)) {
            return fail(MissingRatesMessage(emp.empType, m_rates, context));
        }
    } else if (onPrevious) {
        row.amounts() = m_previous[std::size_t(*previous)].second;
        const bool anyAmount = std::any_of(row.amounts().begin(), row.amounts().end(),
                                           [](Money m) { return !m.isZero(); });
        if (anyAmount) {
            row.setAmount(m_layout.column(WageResult::Bonus), Money());
            if (!ComputeWageRow(m_layout, m_rates, row)) {
                return fail(MissingRatesMessage(emp.empType, m_rates));
            }
        }
    } else {
        const RateSet &set = m_rates.wageFor(emp.empType);
        if (!set.isLoaded()) {
            return fail(MissingRatesMessage(emp.empType, m_rates));
        }
        row.resetAmounts(m_layout.columnCount());
        row.setAmount(m_layout.column(WageResult::Deduction), set.baseMoney());
    }
    return writer.insert(row) || fail(m_db.lastError());
}

bool Generation::run(bool copy, bool replaceDraft, Progress &progress)
{
    WideCache cache(m_db);
    Transaction tx(m_db);
    if (!tx.isActive()) {
        return fail(m_db.lastError());
    }
    if (!AddMissingItemColumns(m_db)) {
        return fail(WageText::UpdateWageFailed + u'\n' + m_db.lastError());
    }
    WageSheetStore store(m_db);
    if (!monthStillAdmitted(store, replaceDraft)) {
        return false;
    }
    if (replaceDraft && !store.deleteDraftSheet(m_year, m_month, m_run)) {
        return fail(m_db.lastError());
    }
    const auto items = WageItemStore(m_db).itemsInUse();
    if (!items) {
        return fail(m_db.lastError());
    }
    m_layout = WageSheetLayout(*items);
    // The sheet keeps the method in force when it is made; the setting cannot change while it
    // is a draft.
    const auto method = TaxSettingsStore(m_db).method();
    if (!method || !store.setSheetMethod(m_year, m_month, m_run, *method) ||
        !keepYearToDate(*method) || !m_withholding.read(m_db, m_year, m_month, m_run, *method)) {
        return fail(m_db.lastError());
    }
    m_copy = copy;
    if (m_copy && !readPrevious()) {
        return false;
    }
    // A month withheld the cumulative way is written in the order of the codes: the index of
    // codes then takes the month's rows in one pass over its pages rather than 100,000 jumps
    // across the year's (the sheet shows them by department whatever their order). A month of
    // the delivered way keeps the order it was always written in.
    const auto employees = store.sheetEmployees(m_copy, *method == TaxMethod::Cumulative);
    if (!employees) {
        return fail(m_db.lastError());
    }
    WageRowWriter writer(m_db, m_layout);
    progress.begin(WageText::GenerateCaption, WageText::GenerateHint, int(employees->size()));
    bool ok = true;
    for (const SheetEmployee &emp : *employees) {
        if (!makeRow(emp, writer)) {
            ok = false;
            break;
        }
        progress.advance();
    }
    progress.finish();
    const QString logged =
        QStringLiteral("%1年%2月，%3人").arg(m_year).arg(m_month).arg(employees->size()) +
        (m_copy ? QStringLiteral("，复制上月") : QString());
    ok = ok && (LogOperation(m_db, LogKind::SheetGenerated, logged) || fail(m_db.lastError()));
    return ok && (tx.commit() || fail(m_db.lastError()));
}

} // namespace

MonthRule ApplyMonthRule(const std::optional<WageRowPeriod> &latest, int year, int month,
                         int maxRuns)
{
    using V = MonthRule::Verdict;
    if (!latest) {
        return {V::NewSheet, 1, {}}; // the first sheet ever may be for any month
    }
    const WageRowPeriod &last = *latest;
    const bool lastPosted = last.state == WageText::Posted;
    const int asked = monthKey(year, month);
    const int lastKey = monthKey(last.year, last.month);
    if (asked < lastKey) {
        return {V::Refused, 0, WageText::MonthTooEarly(last.year, last.month)};
    }
    if (asked == lastKey) {
        if (lastPosted) {
            return last.times < maxRuns
                       ? MonthRule{V::NewSheet, last.times + 1, WageText::MonthBooked}
                       : MonthRule{V::Refused, 0, WageText::MonthBooked};
        }
        return {V::DraftOfMonth, last.times, {}};
    }
    if (asked == lastKey + 1 && lastPosted) {
        return {V::NewSheet, 1, {}};
    }
    // The month after the last one waits for it to be posted; a gap names the first month that
    // has no posted sheet.
    const int pending = lastPosted ? lastKey + 1 : lastKey;
    return {V::Refused, 0, WageText::MonthNotDone(pending / 12, pending % 12 + 1)};
}

SheetPeriodChoice CheckSheetPeriod(WageSheetStore &store, MessageService &messages, int year,
                                   int month, int maxRuns)
{
    const auto latest = store.latestRow();
    if (!latest) {
        return {};
    }
    const MonthRule rule = ApplyMonthRule(*latest, year, month, maxRuns);
    switch (rule.verdict) {
    case MonthRule::Verdict::Refused:
        messages.showInfo(rule.message);
        return {};
    case MonthRule::Verdict::NewSheet:
        if (!rule.message.isEmpty()) {
            messages.showInfo(rule.message);
        }
        return {rule.run, false};
    case MonthRule::Verdict::DraftOfMonth:
        break;
    }
    if (messages.askYesNo(WageText::ContinueDraft)) {
        return {0, false};
    }
    return {rule.run, true};
}

std::optional<int> GenerateWageSheet(Database &db, const TaxRates &rates, MessageService &messages,
                                     int year, int month, const SheetPeriodChoice &choice,
                                     bool copyLastMonth, Progress &progress)
{
    if (choice.refused()) {
        return std::nullopt;
    }
    if (choice.continues()) {
        const auto latest = WageSheetStore(db).latestRow();
        if (!latest || !*latest) {
            messages.showError(WageText::GenerateFailed + u'\n' + db.lastError());
            return std::nullopt;
        }
        return (*latest)->times;
    }
    Generation generation(db, rates, year, month, choice.run);
    if (!generation.run(copyLastMonth, choice.replaceDraft, progress)) {
        if (generation.refused()) {
            messages.showInfo(generation.error());
        } else {
            messages.showError(WageText::GenerateFailed + u'\n' + generation.error());
        }
        return std::nullopt;
    }
    return choice.run;
}

/*
 * Carries a wage import from the clerk's column pairing to a computed draft month. ImportTargets
 * offers the Wage columns a source column may fill, CheckImportMonth decides up front which month
 * may be filled and whether a draft is overwritten, BuildImportRows reads the import table into
 * amounts per known employee, and ImportWageMonth checks the month again and then writes and
 * computes it in one transaction. Rows are keyed by the employee code, which is paired through the
 * EmpIdTarget caption rather than a Wage column name. Messages to the clerk are shown here, so
 * callers act only on the returned value.
 */
#include "payroll/WageImport.h"

#include "base/CodeFold.h"
#include "base/MessageService.h"
#include "base/Progress.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "payroll/ImportTableStore.h"
#include "payroll/ImportTexts.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemRules.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetStore.h"
#include "tax/TaxSettings.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace {

// The columns of Wage the import never pairs: the key, the period, the employee and the
// results of the computation. EmpId is paired as "人员编号".
const QStringList &unpairedColumns()
{
    // ImportTargets compares against these case-insensitively, so a column spelled in another case
    // is still left out.
    static const QStringList columns = {
        QStringLiteral("WageID"),    QStringLiteral("WageYear"),   QStringLiteral("WageMonth"),
        QStringLiteral("WageType"),  QStringLiteral("WageTimes"),  QStringLiteral("WageState"),
        QStringLiteral("EmpName"),   QStringLiteral("EmpType"),    QStringLiteral("DeptName"),
        QStringLiteral("应发工资"),  QStringLiteral("应税工资"),   QStringLiteral("实发工资"),
        QStringLiteral("减除费用"),  QStringLiteral("应纳税所得额"), QStringLiteral("适用税率"),
        QStringLiteral("速算扣除数"), QStringLiteral("纳税额"),     QStringLiteral("补发工资")};
    return columns;
}

// The first match wins; -1 when none matches, which callers report as an unknown column.
int indexIgnoringCase(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

QStringList SortedImportNames(QStringList names)
{
    // Chinese-locale collation with case ignored; stable_sort keeps names that collate equal in
    // the order they came.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return names;
}

// An empty column list is taken as a failed query, not as a table without columns.
std::optional<QStringList> ImportTargets(WageImportStore &store)
{
    const QStringList columns = store.wageColumns();
    if (columns.isEmpty()) {
        return std::nullopt;
    }
    QStringList targets;
    for (const QString &c : columns) {
        // The key column is offered under its Chinese caption and sorted with the rest.
        if (c.compare(QLatin1String("EmpId"), Qt::CaseInsensitive) == 0) {
            targets << ImportText::EmpIdTarget;
        } else if (!unpairedColumns().contains(c, Qt::CaseInsensitive)) {
            targets << c;
        }
    }
    return SortedImportNames(targets);
}

namespace {

// The month an import may fill: the month of the latest sheet while it is a draft, the month
// after it once it is posted; none when Wage is empty (any month then).
struct ImportableMonth
{
    int year = 0;
    int month = 0;
    bool draft = false;
};

// Three outcomes in two layers: the outer nothing is a failed query, an inner nothing means Wage
// has no rows, and otherwise the one month allowed. Example: a posted December of year Y gives
// January of Y+1, not a draft.
std::optional<std::optional<ImportableMonth>> importableMonth(WageImportStore &store)
{
    const auto last = store.lastMonth();
    if (!last) {
        return std::nullopt;
    }
    if (!*last) {
        return std::optional<ImportableMonth>();
    }
    const auto [lastYear, lastMonth] = **last;
    const auto posted = store.isMonthPosted(lastYear, lastMonth);
    if (!posted) {
        return std::nullopt;
    }
    if (!*posted) {
        return ImportableMonth{lastYear, lastMonth, true};
    }
    return lastMonth == 12 ? ImportableMonth{lastYear + 1, 1, false}
                           : ImportableMonth{lastYear, lastMonth + 1, false};
}

} // namespace

// Only refusals and overwriting involve the clerk: a different month gets an information box, a
// draft of the allowed month gets the overwrite question, and an empty Wage admits any month.
ImportMonthCheck CheckImportMonth(WageImportStore &store, MessageService &messages, int year,
                                  int month)
{
    const auto allowed = importableMonth(store);
    if (!allowed) {
        messages.showError(ImportText::QueryFailed);
        return ImportMonthCheck::Failed;
    }
    if (!*allowed) {
        return ImportMonthCheck::NewMonth;
    }
    if (year != (*allowed)->year || month != (*allowed)->month) {
        messages.showInfo(ImportText::OnlyMonth((*allowed)->year, (*allowed)->month));
        return ImportMonthCheck::Refused;
    }
    if (!(*allowed)->draft) {
        return ImportMonthCheck::NewMonth;
    }
    return messages.askYesNo(ImportText::Overwrite) ? ImportMonthCheck::OverwriteDraft
                                                    : ImportMonthCheck::Refused;
}

std::optional<ImportRows> BuildImportRows(Database &db, MessageService &messages,
                                          const QList<ImportPair> &pairs)
{
    ImportTableStore importTable(db);
    WageImportStore wage(db);
    const auto sources = importTable.columns();
    const auto targets = ImportTargets(wage);
    if (!sources || !targets) {
        messages.showError(ImportText::QueryFailed);
        return std::nullopt;
    }

    // keySource stays empty until a pair targets the employee code; that pair adds no amount
    // column.
    ImportRows result;
    QString keySource;
    for (const ImportPair &p : pairs) {
        // Targets are trimmed and names matched case-insensitively; the first unknown name stops
        // the whole build with its message.
        const QString target = p.target.trimmed();
        const int source = indexIgnoringCase(*sources, p.source);
        if (source < 0) {
            messages.showInfo(ImportText::NoSuchColumn(p.source));
            return std::nullopt;
        }
        if (target == ImportText::EmpIdTarget) {
            keySource = sources->at(source);
            continue;
        }
        const int column = indexIgnoringCase(*targets, target);
        if (column < 0) {
            messages.showInfo(ImportText::NoSuchColumn(target));
            return std::nullopt;
        }
        // columns and sourceColumns grow together, so index i of one pairs with index i of the
        // other.
        result.columns << targets->at(column);
        result.sourceColumns << sources->at(source);
    }
    if (keySource.isEmpty()) {
        messages.showInfo(ImportText::PairEmpId);
        return std::nullopt;
    }

    const auto employees = wage.employees();
    if (!employees) {
        messages.showError(ImportText::QueryFailed);
        return std::nullopt;
    }
    const std::size_t width = std::size_t(result.columns.size());
    QSet<QString> seen;
    seen.reserve(employees->size()); // every row names one of them, or is left out
    QSet<QString> repeated;
    bool refused = false;
    // The key is requested first, so cell 0 holds the code and cell i+1 the source of amount
    // column i.
    const bool read = importTable.visit(
        QStringList{keySource} + result.sourceColumns, [&](const ImportSourceRow &source) {
            const QString key = FoldCode(source.cells.at(0).trimmed());
            const auto employee = employees->constFind(key);
            // Blank codes and codes of no known employee are counted in unknownRows and skipped,
            // not refused.
            if (key.isEmpty() || employee == employees->cend()) {
                ++result.unknownRows;
                return true;
            }
            ImportedWageRow row;
            row.line = source.line;
            row.employee = *employee;
            row.amounts.reserve(width);
            for (std::size_t i = 0; i < width; ++i) {
                const QString &text = source.cells.at(qsizetype(i) + 1);
                const auto amount = TextToMoney(text.trimmed());
                // A single amount that does not read as money ends the build, with a message
                // naming the line, the source column and the text; refused records it, and the
                // callback returns false to stop the visit.
                if (!amount) {
                    messages.showInfo(ImportText::NotAnAmount(
                        source.line, result.sourceColumns.at(qsizetype(i)), text));
                    refused = true;
                    return false;
                }
                row.amounts.push_back(*amount);
            }
            // A code seen before leaves the set's size unchanged, and its employee goes to
            // repeated. The row is still kept, so all duplicates are reported together once the
            // whole table is read.
            const qsizetype before = seen.size();
            seen.insert(key);
            if (seen.size() == before) {
                repeated.insert(employee->empId);
            }
            result.rows.push_back(std::move(row));
            return true;
        });
    if (!read) {
        messages.showError(ImportText::QueryFailed);
        return std::nullopt;
    }
    if (refused) {
        return std::nullopt;
    }
    // Sorted so the clerk sees the codes in a stable order, whatever order the set iterates in.
    result.duplicates = QStringList(repeated.cbegin(), repeated.cend());
    result.duplicates.sort();
    return result;
}

ImportWriteResult WriteWageImport(Database &db, MessageService &messages, int year, int month,
                                  const ImportRows &rows, Progress &progress,
                                  const QString &sourceFile)
{
    // Duplicate codes refuse the write before any transaction is opened.
    if (!rows.duplicates.isEmpty()) {
        messages.showError(ImportText::Duplicates);
        return ImportWriteResult::Duplicates;
    }
    WageImportStore store(db);
    progress.begin(ImportText::WriteCaption, ImportText::WriteHint, int(rows.rows.size()));
    // The imported month is a new draft: it is withheld by the method in force, like a
    // generated one.
    Transaction tx(db);
    // No method is read when the transaction did not start, which makes written false.
    const auto method = tx.isActive() ? TaxSettingsStore(db).method() : std::nullopt;
    // Each step runs only after the one before succeeded. The imported draft is tagged as run 1,
    // and the log line names the source file without its folder.
    const bool written = method &&
                         store.replaceDraft(year, month, rows.columns, rows.rows, &progress) &&
                         WageSheetStore(db).setSheetMethod(year, month, 1, *method) &&
                         LogOperation(db, LogKind::WagesImported,
                                      QStringLiteral("%1年%2月，%3，%4行")
                                          .arg(year)
                                          .arg(month)
                                          .arg(QFileInfo(sourceFile).fileName())
                                          .arg(rows.rows.size())) &&
                         tx.commit();
    // Progress is finished on every path, whether or not the rows were written.
    progress.finish();
    if (!written) {
        messages.showError(ImportText::WriteFailed);
        return ImportWriteResult::Failed;
    }
    return ImportWriteResult::Written;
}

ImportWriteResult ImportWageMonth(Database &db, const TaxRates &rates, MessageService &messages,
                                  int year, int month, ImportMonthCheck agreed,
                                  const ImportRows &rows, Progress &progress,
                                  const QString &sourceFile)
{
    if (!rows.duplicates.isEmpty()) {
        messages.showError(ImportText::Duplicates);
        return ImportWriteResult::Duplicates;
    }
    // An import that matched no employee writes nothing.
    if (rows.rows.empty()) {
        messages.showInfo(ImportText::NoMatchingRows);
        return ImportWriteResult::Refused;
    }
    Transaction tx(db);
    WageImportStore store(db);
    // The allowed month is read again inside the transaction, because the state may have changed
    // since CheckImportMonth asked the clerk.
    const auto allowed = tx.isActive() ? importableMonth(store) : std::nullopt;
    if (!allowed) {
        messages.showError(ImportText::WriteFailed + u'\n' + db.lastError());
        return ImportWriteResult::Failed;
    }
    if (*allowed && ((*allowed)->year != year || (*allowed)->month != month)) {
        messages.showInfo(ImportText::OnlyMonth((*allowed)->year, (*allowed)->month));
        return ImportWriteResult::Refused;
    }
    // A draft that exists now, when the clerk was not asked to overwrite it, is refused rather
    // than replaced without asking.
    if (*allowed && (*allowed)->draft && agreed != ImportMonthCheck::OverwriteDraft) {
        messages.showInfo(ImportText::MonthChangedMeanwhile);
        return ImportWriteResult::Refused;
    }
    const ImportWriteResult written =
        WriteWageImport(db, messages, year, month, rows, progress, sourceFile);
    if (written != ImportWriteResult::Written) {
        return written;
    }
    // The written rows are computed before the outer commit, and a failed computation returns
    // before that commit.
    WageSheet sheet(db, rates);
    if (!ComputeImportedMonth(sheet, messages, progress, ImportedMonth{year, month})) {
        return ImportWriteResult::Failed;
    }
    if (!tx.commit()) {
        messages.showError(ImportText::WriteFailed + u'\n' + db.lastError());
        return ImportWriteResult::Failed;
    }
    return ImportWriteResult::Written;
}

bool ComputeImportedMonth(WageSheet &sheet, MessageService &messages, Progress &progress,
                          const ImportedMonth &month)
{
    // The item columns are brought up to date before the month is loaded.
    if (!AddMissingItemColumns(sheet.database())) {
        messages.showError(WageText::UpdateWageFailed);
        return false;
    }
    // Loads run 1, the run WriteWageImport tagged with the method.
    if (!sheet.load(month.year, month.month, 1)) {
        messages.showError(sheet.lastError());
        return false;
    }
    return sheet.computeAll(messages, progress);
}

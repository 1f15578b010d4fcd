// corvane-cli wage …: the monthly wage sheet, as the wage window keeps it: generation,
// amounts, temporary staff, computation, clearing drafts, the sheet as shown, posting.

#include "CliSupport.h"

#include "base/Progress.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "org/OrgTypes.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageGeneration.h"
#include "payroll/WageItemRules.h"
#include "payroll/WagePosting.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetModel.h"
#include "payroll/WageSheetStore.h"
#include "tax/TaxRates.h"
#include "tax/TaxTexts.h"

#include <QDate>

namespace {

// Printed through CliSupport::usage for an unknown sub-command or a wrong count of words.
const QString kUsage = QStringLiteral(
    "wage generate 年 月 [--copy] [--continue|--replace] | set 年 月 员工编号 列 金额 | "
    "add-temp 年 月 员工编号 | remove-temp 年 月 员工编号 | compute 年 月 | clear-drafts | "
    "show 年 月 [--csv] | post 年 月 --date yyyy-mm-dd | bonus-merge 年 月 员工编号 yes|no  "
    "[--db 文件]");
// Options that take a value; CliArgs::positional is given them so their values are not counted as
// positional words.
const QStringList kValued{"--db", "--date"};
// Every option the command accepts; any other option is refused before anything else runs.
const QStringList kKnown = kValued + QStringList{"--copy", "--continue", "--replace", "--csv"};

// The parts every sub-command needs: the database, the rate sets, the messages.
struct Run
{
    // messages writes to the context's error stream; the database is opened only by open().
    explicit Run(CliContext &c) : ctx(c), messages(c.err) {}

    bool open()
    {
        if (!CliSupport::openDatabase(ctx, db)) {
            return false;
        }
        // A rate set that fails to load is reported through messages, and open() still returns
        // true.
        LoadEveryTaxRateSet(db, rates, messages);
        return true;
    }

    // The month's draft sheet, with the catalogue's columns made first as the window does.
    // Refusals are printed (a posted month with the window's own words for what was to be
    // done to it); false then.
    bool loadDraft(WageSheet &sheet, int year, int month, const QString &postedRefusal)
    {
        // Runs before the sheet is read, so the sheet has a column for every catalogue item.
        if (!AddMissingItemColumns(db)) {
            messages.showError(WageText::UpdateWageFailed);
            return false;
        }
        // Two levels: an empty outer value is a failed query, and an empty inner value is a month
        // without rows.
        const auto row = WageSheetStore(db).anyRowOf(year, month);
        if (!row) {
            messages.showError(WageText::DbQueryFailed);
            return false;
        }
        if (!*row) {
            messages.showInfo(WageText::NoSheetData(year, month));
            return false;
        }
        // Any state other than draft counts as posted and gets the caller's refusal text, e.g.
        // NoChangeToPosted for set and bonus-merge.
        if ((*row)->state != WageText::Draft) {
            messages.showInfo(postedRefusal);
            return false;
        }
        // The sheet is read for the times taken from the sample row.
        if (!sheet.load(year, month, (*row)->times)) {
            messages.showError(sheet.lastError());
            return false;
        }
        return true;
    }

    // The month's draft loaded into `sheet` and the row of the employee typed; -1 after a
    // refusal or failure was printed, `exitCode` then what the command returns.
    int draftRow(WageSheet &sheet, int year, int month, const QString &empId, int &exitCode)
    {
        if (!loadDraft(sheet, year, month, WageText::NoChangeToPosted)) {
            exitCode = messages.exitCode();
            return -1;
        }
        // A row of -1 is passed back unchanged, and exitCode then comes from the refusal.
        const int row = sheet.findEmployee(empId);
        if (row < 0) {
            exitCode = CliSupport::refuse(ctx, EmpText::NotFound);
        }
        return row;
    }

    // Shared by the one sub-command an invocation runs; messages gathers the refusals and failures
    // behind exitCode().
    CliContext &ctx;
    Database db;
    TaxRates rates;
    CliMessages messages;
};

int generate(Run &run, int year, int month)
{
    CliContext &ctx = run.ctx;
    const bool continues = CliArgs::flag(ctx.args, "--continue");
    const bool replaces = CliArgs::flag(ctx.args, "--replace");
    if (continues && replaces) {
        return CliSupport::refuse(ctx, QStringLiteral("--continue 与 --replace 只能选一个"));
    }
    // The question about the month's draft is answered by the flags; without one it is the
    // refusal.
    run.messages.answer = [&](const QString &) -> std::optional<bool> {
        if (continues || replaces) {
            return continues;
        }
        return std::nullopt;
    };
    WageSheetStore store(run.db);
    const SheetPeriodChoice choice = CheckSheetPeriod(store, run.messages, year, month, 1);
    // A refusal raised through messages, such as the unanswered question, is checked before the
    // choice itself.
    if (run.messages.refused()) {
        return run.messages.exitCode();
    }
    if (choice.refused()) {
        run.messages.showError(WageText::DbQueryFailed); // the month rule could not read Wage
        return 1;
    }
    CountingProgress progress;
    // --copy is handed to the generator; sheetRun is empty when generation failed or was refused,
    // and messages then holds the exit code.
    const auto sheetRun = GenerateWageSheet(run.db, run.rates, run.messages, year, month, choice,
                                            CliArgs::flag(ctx.args, "--copy"), progress);
    if (!sheetRun) {
        return run.messages.exitCode();
    }
    // Continuing keeps the existing draft, so no rows are counted.
    if (choice.continues()) {
        ctx.out << QStringLiteral("延用%1年%2月的草稿\n").arg(year).arg(month);
        return 0;
    }
    // The rows written: a copy passes over the temporary staff who were not on the last sheet.
    const auto rows = store.rowCount(year, month, *sheetRun);
    if (!rows) {
        run.messages.showError(WageText::DbQueryFailed);
        return 1;
    }
    ctx.out << QStringLiteral("已生成%1年%2月工资，%3人\n").arg(year).arg(month).arg(*rows);
    return 0;
}

int setAmount(Run &run, int year, int month, const QStringList &pos)
{
    WageSheet sheet(run.db, run.rates);
    int exitCode = 0;
    const int row = run.draftRow(sheet, year, month, pos[3], exitCode);
    if (row < 0) {
        return exitCode;
    }
    // The column is looked up by the name typed; an unknown name gives -1 and is refused the same
    // way as a column that cannot be edited.
    const int column = sheet.layout().indexOf(pos[4]);
    if (column < 0 || !sheet.layout().isEditable(column)) {
        return CliSupport::refuse(run.ctx, QStringLiteral("只能修改本月的工资项目和一次性奖金！"));
    }
    // The size check comes before parsing, so an oversized number gets the size message rather
    // than notAnAmount.
    if (!MoneyTextFits(pos[5])) {
        return CliSupport::refuse(run.ctx, TaxText::amountTooLarge());
    }
    const auto amount = TextToMoney(pos[5]);
    if (!amount) {
        return CliSupport::refuse(run.ctx, TaxText::notAnAmount(pos[5]));
    }
    if (!sheet.setAmount(row, column, *amount)) {
        // Posted by another program since the sheet was read, or a rule of the bonus: a
        // refusal like any other.
        if (sheet.lastErrorWasRefusal()) {
            return CliSupport::refuse(run.ctx, sheet.lastError());
        }
        run.messages.showError(sheet.lastError());
        return 1;
    }
    const WageRow &r = sheet.row(row);
    // Reads a result column from the same row after the change, so the line shows the new amount
    // next to gross, tax and net.
    const auto figure = [&](WageResult w) {
        return FormatMoney(r.amount(sheet.layout().column(w)));
    };
    run.ctx.out << r.empId() << '\t' << sheet.layout().name(column) << '\t'
                << FormatMoney(r.amount(column)) << '\t' << "应发工资 " << figure(WageResult::Gross)
                << '\t' << "纳税额 " << figure(WageResult::Tax) << '\t' << "实发工资 "
                << figure(WageResult::Net) << '\n';
    return 0;
}

int addTemp(Run &run, int year, int month, const QString &empId)
{
    WageSheet sheet(run.db, run.rates);
    if (!run.loadDraft(sheet, year, month, WageText::NoAddToPosted)) {
        return run.messages.exitCode();
    }
    EmployeeStore employees(run.db);
    // The outer optional is empty on a query error; an empty list means there is no such employee.
    const auto found = employees.byId(empId.trimmed());
    if (!found) {
        run.messages.showError(EmpText::QueryFailed);
        return 1;
    }
    // The picker offers the temporary staff only.
    if (found->isEmpty() || found->first().deptId != kTempDeptId) {
        return CliSupport::refuse(run.ctx, QStringLiteral("未找到该临时员工！"));
    }
    const EmployeeRecord &e = found->first();
    // The department name given is always the temporary one, since only temporary staff get this
    // far.
    const RdEmployee emp{e.empId, e.empName, e.deptId, WageText::TempDeptName, e.empType};
    if (!sheet.addTempEmployee(run.messages, emp)) {
        return run.messages.exitCode();
    }
    run.ctx.out << "已添加临时人员 " << e.empId << '\n';
    return 0;
}

int removeTemp(Run &run, int year, int month, const QString &empId)
{
    WageSheet sheet(run.db, run.rates);
    // removeTemp does its own lookup rather than using draftRow, so that a posted month gets
    // NoDeleteFromPosted.
    if (!run.loadDraft(sheet, year, month, WageText::NoDeleteFromPosted)) {
        return run.messages.exitCode();
    }
    const int row = sheet.findEmployee(empId);
    if (row < 0) {
        return CliSupport::refuse(run.ctx, EmpText::NotFound);
    }
    if (!sheet.removeTempEmployee(run.messages, row)) {
        return run.messages.exitCode();
    }
    run.ctx.out << "已删除临时人员 " << empId << '\n';
    return 0;
}

int compute(Run &run, int year, int month)
{
    WageSheet sheet(run.db, run.rates);
    if (!run.loadDraft(sheet, year, month, WageText::AlreadyPosted)) {
        return run.messages.exitCode();
    }
    CountingProgress progress;
    // progress counts the steps taken; the line below prints that count as the number of people.
    if (!sheet.computeAll(run.messages, progress)) {
        return run.messages.exitCode();
    }
    run.ctx.out
        << QStringLiteral("已计算%1年%2月工资，%3人\n").arg(year).arg(month).arg(progress.steps);
    return 0;
}

int show(Run &run, int year, int month)
{
    WageSheet sheet(run.db, run.rates);
    WageSheetModel model(sheet);
    // browse reads the month, not loadDraft, so the draft-only refusals of loadDraft are not given
    // here.
    if (!model.browse(run.messages, year, month)) {
        return run.messages.exitCode();
    }
    // The columns the window shows, the bonus always.
    model.showBonusColumn();
    QList<int> columns;
    QStringList header;
    // Only visible columns are printed, each under the header the model gives it.
    for (int c = 0; c < model.columnCount(); ++c) {
        if (!model.isHiddenColumn(c)) {
            columns << c;
            header << model.headerData(c, Qt::Horizontal).toString();
        }
    }
    QList<QStringList> rows;
    rows.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList values;
        values.reserve(columns.size());
        for (int c : columns) {
            values << model.data(model.index(r, c)).toString();
        }
        rows << values;
    }
    CliSupport::printListing(run.ctx.out, header, rows, CliArgs::flag(run.ctx.args, "--csv"));
    return 0;
}

int post(Run &run, int year, int month)
{
    const QString dateText = CliArgs::option(run.ctx.args, "--date");
    // A malformed or empty --date yields an invalid QDate and is refused.
    const QDate date = QDate::fromString(dateText, Qt::ISODate);
    if (!date.isValid()) {
        return CliSupport::refuse(run.ctx, QStringLiteral("过账日期格式应为yyyy-mm-dd！"));
    }
    WageSheetStore store(run.db);
    // Both queries run before either result is looked at; a failure of either one counts as a
    // query failure.
    const auto posted = store.isMonthPosted(year, month);
    const auto row = store.anyRowOf(year, month);
    if (!posted || !row) {
        run.messages.showError(WageText::DbQueryFailed);
        return 1;
    }
    // Posted is checked before emptiness, so a posted month is reported as already posted.
    if (*posted) {
        return CliSupport::refuse(run.ctx, WageText::AlreadyPosted);
    }
    if (!*row) {
        return CliSupport::refuse(run.ctx, WageText::NothingToPost);
    }
    CountingProgress progress;
    // The date is passed on in ISO form; times comes from the sample row, as it does for
    // loadDraft.
    if (!PostWageSheet(run.db, run.rates, run.messages, FormatDateISO(date), year, month,
                       (*row)->times, progress)) {
        return run.messages.exitCode();
    }
    run.ctx.out << QStringLiteral("已过账%1年%2月工资\n").arg(year).arg(month);
    return 0;
}

int bonusMerge(Run &run, int year, int month, const QStringList &pos)
{
    const QString answer = pos[4];
    // Anything but yes or no is a usage error, given before the sheet is loaded.
    if (answer != QLatin1String("yes") && answer != QLatin1String("no")) {
        return CliSupport::usage(run.ctx, kUsage);
    }
    WageSheet sheet(run.db, run.rates);
    int exitCode = 0;
    const int row = run.draftRow(sheet, year, month, pos[3], exitCode);
    if (row < 0) {
        return exitCode;
    }
    // Passes true for yes; the line below reads back the way the sheet now holds through
    // isBonusMerged.
    if (!sheet.setBonusMerged(run.messages, row, answer == QLatin1String("yes"))) {
        return run.messages.exitCode();
    }
    const WageRow &r = sheet.row(row);
    run.ctx.out << r.empId() << '\t' << "一次性奖金" << '\t'
                << (sheet.isBonusMerged(row) ? "并入工资" : "单独计税") << '\t' << "纳税额 "
                << FormatMoney(r.amount(sheet.layout().column(WageResult::Tax))) << '\n';
    return 0;
}

int wageCommand(CliContext &ctx)
{
    // Unknown options are refused before the positional words are counted.
    if (!CliSupport::onlyKnownOptions(ctx, kKnown)) {
        return 2;
    }
    const QStringList pos = CliArgs::positional(ctx.args, kValued);
    const QString sub = pos.value(0);
    // Counts include the sub-command word itself, e.g. "set Y M E01 column amount" is six words
    // and "clear-drafts" is one.
    static const QHash<QString, int> argCount{
        {"generate", 3}, {"set", 6},          {"add-temp", 4}, {"remove-temp", 4},
        {"compute", 3},  {"clear-drafts", 1}, {"show", 3},     {"post", 3},
        {"bonus-merge", 5}};
    if (!argCount.contains(sub) || pos.size() != argCount.value(sub)) {
        return CliSupport::usage(ctx, kUsage);
    }
    int year = 0;
    int month = 0;
    // clear-drafts takes no period, so year and month stay 0 for it.
    if (sub != QLatin1String("clear-drafts") &&
        !CliSupport::parsePeriod(ctx, pos[1], pos[2], year, month)) {
        return 2;
    }
    // The database is opened only once the words check out.
    Run run(ctx);
    if (!run.open()) {
        return 1;
    }
    if (sub == QLatin1String("generate")) {
        return generate(run, year, month);
    }
    if (sub == QLatin1String("set")) {
        return setAmount(run, year, month, pos);
    }
    if (sub == QLatin1String("add-temp")) {
        return addTemp(run, year, month, pos[3]);
    }
    if (sub == QLatin1String("remove-temp")) {
        return removeTemp(run, year, month, pos[3]);
    }
    if (sub == QLatin1String("compute")) {
        return compute(run, year, month);
    }
    if (sub == QLatin1String("show")) {
        return show(run, year, month);
    }
    if (sub == QLatin1String("post")) {
        return post(run, year, month);
    }
    if (sub == QLatin1String("bonus-merge")) {
        return bonusMerge(run, year, month, pos);
    }
    // Reached only by clear-drafts, the one name in argCount not handled above.
    WageSheet sheet(run.db, run.rates);
    if (!sheet.clearDrafts(run.messages)) {
        return run.messages.exitCode();
    }
    ctx.out << "已清除草稿中数据\n";
    return 0;
}

// Registers the name wage with its help text and handler.
const CliCommand wage("wage",
                      "wage generate|set|add-temp|remove-temp|compute|clear-drafts|show|post|"
                      "bonus-merge …  "
                      "工资计算",
                      wageCommand);

} // namespace

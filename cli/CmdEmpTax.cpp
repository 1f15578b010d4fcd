// corvane-cli emp status|deduction|full-year …: what the withholding of today's law needs of
// an employee, with the employee dialog's rules and messages: his 纳税人身份, his declared
// 专项附加扣除 and the years with 全年6万元减除.

#include "CliSupport.h"

#include "base/Password.h"
#include "base/SafeText.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/AdditionalDeductionRules.h"
#include "org/AdditionalDeductionStore.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "tax/TaxStatus.h"
#include "tax/TaxTexts.h"

namespace {

// The database and the employee a typed code names (his code as Employee holds it).
struct EmpRun
{
    // Messages of the shared rule functions are written to the context's stderr.
    explicit EmpRun(CliContext &c) : ctx(c), messages(c.err) {}

    // Opens the database of the options and finds the employee; prints the refusal else.
    int open(const CliOptions &options, const QString &typedCode)
    {
        if (!db.open(CliArgs::databasePath(options), DatabasePassword())) {
            ctx.err << "打开数据库失败: " << db.lastError() << '\n';
            return 1;
        }
        // The database is brought up to date before the lookup, so the rules below see the current
        // tables.
        CliSupport::bringUpToDate(ctx.err, db);
        const auto found = EmployeeStore(db).byId(typedCode.trimmed());
        if (!found) {
            ctx.err << EmpText::QueryFailed << '\n' << db.lastError() << '\n';
            return 1;
        }
        if (found->isEmpty()) {
            return CliSupport::refuse(ctx, EmpText::NotFound);
        }
        employee = found->first();
        return 0;
    }

    // A reference, so the CliContext must outlive the run.
    CliContext &ctx;
    CliMessages messages;
    Database db;
    // Valid only after open has returned 0.
    EmployeeRecord employee;
};

int empStatus(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    if (pos.isEmpty() || pos.size() > 2) {
        return ctx.usageError();
    }
    std::optional<TaxStatus> wanted;
    if (pos.size() == 2) {
        // Empty when the text names neither status; this is checked before the database is opened.
        wanted = ParseTaxStatus(pos[1]);
        if (!wanted) {
            return CliSupport::refuse(ctx,
                                      QStringLiteral("纳税人身份只能是“居民个人”或“非居民个人”！"));
        }
    }
    EmpRun run(ctx);
    if (const int code = run.open(options, pos[0])) {
        return code;
    }
    const EmployeeRecord &e = run.employee;
    if (wanted) {
        // The status change and its log entry are committed together or not at all.
        Transaction tx(run.db);
        if (!tx.isActive() ||
            !EmployeeStore(run.db).setTaxStatus(e.empId, TaxStatusName(*wanted)) ||
            !LogOperation(
                run.db, LogKind::EmpChanged,
                QStringLiteral("%1：纳税人身份 %2").arg(e.empId, TaxStatusName(*wanted))) ||
            !tx.commit()) {
            ctx.err << run.db.failureText(EmpText::SaveFailed) << '\n';
            return 1;
        }
    }
    // After a change the new status is printed; otherwise the effective one comes from the stored
    // status and the employee type.
    const TaxStatus status = wanted ? *wanted : TaxStatusOf(e.taxStatus, e.empType);
    ctx.out << EscapeForListing(e.empId) << '\t' << EscapeForListing(e.empName) << '\t'
            << TaxStatusName(status) << '\n';
    return 0;
}

int listDeductions(EmpRun &run, bool csv)
{
    const auto entries = AdditionalDeductionStore(run.db).entriesOf(run.employee.empId);
    if (!entries) {
        run.ctx.err << EmpText::QueryFailed << '\n' << run.db.lastError() << '\n';
        return 1;
    }
    QList<QStringList> rows;
    for (const AdditionalDeductionEntry &e : *entries) {
        // An open-ended entry has no end month and shows an empty last cell.
        rows << QStringList{QString::number(e.id), DeductionKindName(e.kind),
                            FormatMoney(e.monthly), e.from.text(), e.to ? e.to->text() : QString()};
    }
    CliSupport::printListing(run.ctx.out,
                             {QStringLiteral("编号"), QStringLiteral("类别"),
                              QStringLiteral("每月金额"), QStringLiteral("起始月份"),
                              QStringLiteral("截止月份")},
                             rows, csv);
    return 0;
}

int addDeduction(EmpRun &run, const CliOptions &options, const QStringList &pos)
{
    CliContext &ctx = run.ctx;
    AdditionalDeductionEntry entry;
    entry.empId = run.employee.empId;
    // pos[2] is the kind and pos[3] the monthly amount; pos[0] is "add" and pos[1] the employee
    // code.
    const auto kind = ParseDeductionKind(pos[2]);
    if (!kind) {
        return CliSupport::refuse(ctx, DeductionText::BadKind +
                                           DeductionKindNames().join(QStringLiteral("、")));
    }
    entry.kind = *kind;
    // The size is checked before parsing, so an amount too large for the money type gets its own
    // message rather than "not an amount".
    if (!MoneyTextFits(pos[3])) {
        return CliSupport::refuse(ctx, TaxText::amountTooLarge());
    }
    const auto amount = TextToMoney(pos[3]);
    // Blank text is refused even if TextToMoney accepts it.
    if (!amount || pos[3].trimmed().isEmpty()) {
        return CliSupport::refuse(ctx, TaxText::notAnAmount(pos[3]));
    }
    entry.monthly = RoundMoney(*amount);
    const auto from = PeriodMonth::parse(options.value(QStringLiteral("--from")));
    const QString toText = options.value(QStringLiteral("--to"));
    const auto to = PeriodMonth::parse(toText);
    // --from must parse. --to may be left out, which means no end month, but text that is given
    // must parse too.
    if (!from || (!toText.isEmpty() && !to)) {
        return CliSupport::refuse(ctx, DeductionText::BadMonth);
    }
    entry.from = *from;
    entry.to = to;
    AdditionalDeductionStore store(run.db);
    // The rule function prints its own refusal or failure; the exit code is the one the messages
    // recorded.
    if (SaveAdditionalDeduction(store, run.messages, entry) != DeductionOutcome::Done) {
        return run.messages.exitCode();
    }
    ctx.out << "已添加专项附加扣除 " << entry.id << '\n';
    return 0;
}

int deleteDeduction(EmpRun &run, const QString &idText)
{
    bool ok = false;
    // A code that is not a number gets the same refusal as an entry that does not exist.
    const qint64 id = idText.toLongLong(&ok);
    if (!ok) {
        return CliSupport::refuse(run.ctx, DeductionText::EntryGone);
    }
    AdditionalDeductionStore store(run.db);
    if (DeleteAdditionalDeduction(store, run.messages, run.employee.empId, id) !=
        DeductionOutcome::Done) {
        return run.messages.exitCode();
    }
    run.ctx.out << "已删除专项附加扣除 " << id << '\n';
    return 0;
}

int empDeduction(CliContext &ctx)
{
    // The subcommand is read from the raw arguments before parsing, because the options it accepts
    // depend on it.
    const QString sub = ctx.args.value(0);
    CliOptions options({QStringLiteral("--db")});
    if (sub == QLatin1String("list")) {
        options = CliOptions({QStringLiteral("--db")}, {QStringLiteral("--csv")});
    } else if (sub == QLatin1String("add")) {
        options =
            CliOptions({QStringLiteral("--db"), QStringLiteral("--from"), QStringLiteral("--to")});
    }
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    // The counts include the subcommand itself: list takes the subcommand and employee (2), add
    // also takes kind and amount (4), delete also takes the entry code (3).
    const bool fits =
        (sub == QLatin1String("list") && pos.size() == 2) ||
        (sub == QLatin1String("add") && pos.size() == 4 && options.has(QStringLiteral("--from"))) ||
        (sub == QLatin1String("delete") && pos.size() == 3);
    if (!fits) {
        return ctx.usageError();
    }
    EmpRun run(ctx);
    if (const int code = run.open(options, pos[1])) {
        return code;
    }
    if (sub == QLatin1String("list")) {
        return listDeductions(run, options.has(QStringLiteral("--csv")));
    }
    if (sub == QLatin1String("add")) {
        return addDeduction(run, options, pos);
    }
    // Only "delete" can be left here, after the shape test above.
    return deleteDeduction(run, pos[2]);
}

int empFullYear(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    if (pos.size() < 2 || pos.size() > 3) {
        return ctx.usageError();
    }
    bool yearOk = false;
    const int year = pos[1].toInt(&yearOk);
    // Years outside 1900 to 2500, or text that is not a number, are refused before the database is
    // opened.
    if (!yearOk || year < 1900 || year > 2500) {
        return CliSupport::refuse(ctx, QStringLiteral("年份应为1900到2500之间的数字！"));
    }
    const QString answer = pos.value(2);
    // A third word, when given, must be exactly "yes" or "no".
    if (pos.size() == 3 && answer != QLatin1String("yes") && answer != QLatin1String("no")) {
        return ctx.usageError();
    }
    EmpRun run(ctx);
    if (const int code = run.open(options, pos[0])) {
        return code;
    }
    AdditionalDeductionStore store(run.db);
    // Changes are made only when an answer was given. The years are read again afterwards, so the
    // output shows what is stored.
    if (pos.size() == 3 &&
        SetFullYearDeduction(store, run.messages, run.employee.empId, year,
                             answer == QLatin1String("yes")) != DeductionOutcome::Done) {
        return run.messages.exitCode();
    }
    const auto years = store.fullYearDeductionYears(run.employee.empId);
    if (!years) {
        // Unlike the other query failures, no database error follows the message here.
        ctx.err << EmpText::QueryFailed << '\n';
        return 1;
    }
    ctx.out << EscapeForListing(run.employee.empId) << '\t' << year << "年全年6万元减除\t"
            << (years->contains(year) ? "是" : "否") << '\n';
    return 0;
}

const CliCommand status("emp status", "emp status 员工编号 [居民个人|非居民个人] [--db 文件]",
                        empStatus);
const CliCommand deduction(
    "emp deduction",
    "emp deduction list 员工编号 [--csv] | add 员工编号 类别 每月金额 --from yyyy-mm [--to "
    "yyyy-mm] | delete 员工编号 编号  [--db 文件]",
    empDeduction);
const CliCommand fullYear("emp full-year", "emp full-year 员工编号 年 [yes|no] [--db 文件]",
                          empFullYear);

} // namespace

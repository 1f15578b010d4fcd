// corvane-cli query …: the wage and tax queries with the rows their windows show (total row
// included), as a header line and tab-separated rows, as CSV (--csv) or as a workbook
// (--xlsx FILE). A refusal prints the window's message on standard error and exits with 2;
// where the window would open the name picker the candidates are listed and the exit is 2.

#include "Command.h"

#include "base/Password.h"
#include "base/WorkbookWriter.h"
#include "db/Database.h"
#include "queries/AnnualTaxSummary.h"
#include "queries/QueryTexts.h"
#include "queries/TaxQueries.h"
#include "queries/ThreeFundStatistics.h"
#include "queries/WageReports.h"

#include <QHash>

namespace {

// Shared by usage() and the registration at the end of the namespace; the parenthesised options
// are alternatives and the bracketed ones are optional.
const char *const kUsage =
    "query wage-list|dept-sums|bank 年 月 [--dept 部门] | personal-wage 年 (--emp 编号 | --name "
    "姓名) | "
    "high-income 年 月 --limit 金额 [--foreign] | payout 年 月 [--emp 编号 | --name 姓名] | "
    "annual-tax 年 (--emp 编号 | --name 姓名) | funds 年 [--dept 部门] --fund "
    "养老保险金|医疗保险金|住房公积金 "
    "[--csv | --xlsx 文件] [--db 文件]";

// Every usage error prints the usage of all sub-commands, not just the one given, and exits with
// 2.
int usage(CliContext &ctx)
{
    ctx.err << "用法: corvane-cli " << QString::fromUtf8(kUsage) << '\n';
    return 2;
}

// The arguments of one query: its positional values and its options, each known, given at
// most once and, where it takes one, with its value.
struct Parsed
{
    QStringList positional;
    // A flag is stored with an empty value, so has(), not value(), tells whether a flag was given.
    QHash<QString, QString> options;
    // Stays empty on success; the first problem found stops the parse and is the only one kept.
    QString error;

    bool has(const QString &name) const { return options.contains(name); }
    QString value(const QString &name) const { return options.value(name); }
};

// Walks the arguments once. Anything not starting with "--" is positional, even between options,
// so "2024 --dept A 5" gives the positionals 2024 and 5. --xlsx and --db are accepted as valued
// options and --csv as a flag for every sub-command.
Parsed parse(const QStringList &args, const QStringList &valued, const QStringList &flags)
{
    Parsed p;
    const QStringList allValued = valued + QStringList{"--xlsx", "--db"};
    const QStringList allFlags = flags + QStringList{"--csv"};
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            p.positional << a;
            continue;
        }
        if (!allValued.contains(a) && !allFlags.contains(a)) {
            p.error = QStringLiteral("未知的选项: ") + a;
            return p;
        }
        if (p.options.contains(a)) {
            p.error = QStringLiteral("选项重复: ") + a;
            return p;
        }
        if (allValued.contains(a)) {
            // A valued option that is followed by nothing, or by another "--" word, is an error,
            // so a value can never begin with "--": "--name --emp" reports that --name has no
            // value.
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
                p.error = QStringLiteral("选项缺少值: ") + a;
                return p;
            }
            // The pre-increment consumes the value, so the next iteration does not count it as a
            // positional.
            p.options.insert(a, args.at(++i));
        } else {
            p.options.insert(a, QString());
        }
    }
    // This is checked after the loop, so the conflict is found whichever of the two options comes
    // first.
    if (p.has("--csv") && p.has("--xlsx")) {
        p.error = QStringLiteral("--csv 与 --xlsx 只能选一个");
    }
    return p;
}

// Tabs and line breaks inside a value would break the listing's lines and columns.
QString tsvField(const QString &text)
{
    // Backslashes are escaped as well, so the escapes stay unambiguous: a real tab in "a<TAB>b"
    // prints as a\tb, while the literal text a\tb prints as a\\tb.
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A value is quoted only when it holds a comma, a quote, a CR or an LF, and inner quotes are
// doubled: say "hi" becomes "say ""hi""".
QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void printRow(CliContext &ctx, const QStringList &cells, bool csv)
{
    QStringList fields;
    for (const QString &c : cells) {
        fields << (csv ? csvField(c) : tsvField(c));
    }
    // CSV rows end with CRLF, as RFC 4180 expects; tab-separated rows end with LF.
    ctx.out << fields.join(csv ? u',' : u'\t') << (csv ? "\r\n" : "\n");
}

// Money columns are written as numeric values, and a missing amount as an empty cell; the other
// columns are written as their text view. The result of close() is returned, so a failure at close
// also counts as a failed write.
bool writeWorkbook(const QString &path, const QString &sheet, const ResultGrid &grid)
{
    WorkbookWriter writer(path, sheet);
    if (!writer.isOpen()) {
        return false;
    }
    writer.writeHeader(grid.columnNames());
    for (int r = 0; r < grid.rowCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (grid.isMoney(c)) {
                const auto amount = grid.amount(r, c);
                values << (amount ? QVariant::fromValue(*amount) : QVariant());
            } else {
                values << grid.textView(r, c).toString();
            }
        }
        writer.writeRow(values);
    }
    return writer.close();
}

// A workbook reports only its path on standard output. The text forms print the column names and
// then every row using displayText, which is the grid's display text rather than the workbook's
// amount or text view.
int output(CliContext &ctx, const Parsed &p, const ResultGrid &grid, const QString &sheet)
{
    if (p.has("--xlsx")) {
        if (!writeWorkbook(p.value("--xlsx"), sheet, grid)) {
            ctx.err << "写入文件失败: " << p.value("--xlsx") << '\n';
            return 1;
        }
        ctx.out << "已写入 " << p.value("--xlsx") << '\n';
        return 0;
    }
    const bool csv = p.has("--csv");
    printRow(ctx, grid.columnNames(), csv);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c) {
            cells << grid.displayText(r, c);
        }
        printRow(ctx, cells, csv);
    }
    return 0;
}

int show(CliContext &ctx, const Parsed &p, const QueryRun &run, const QString &sheet)
{
    // Every refusal from a query exits with 2 and leaves standard output empty.
    if (!run.ok()) {
        ctx.err << run.refusal << '\n';
        return 2;
    }
    return output(ctx, p, *run.grid, sheet);
}

// Where the window would open the name picker: the candidates, and no result.
bool refuseSeveral(CliContext &ctx, Database &db, const Parsed &p)
{
    const EmpLookup found = LookupEmployee(db, p.value("--emp"), p.value("--name"));
    if (found.outcome != EmpLookup::Outcome::Several) {
        return false;
    }
    ctx.err << "有多名员工的姓名包含“" << p.value("--name").trimmed()
            << "”，请用 --emp 指定其中一人:\n";
    // The picker window heads the type column 国籍; here it says what it holds.
    printRow(ctx, {"人员编号", "姓名", "性别", "身份证号", "状态", "员工类别"}, p.has("--csv"));
    // An empState of 1 is shown as 在职 and any other value as 离职.
    for (const EmpPickRow &e : found.candidates) {
        printRow(
            ctx,
            {e.empId, e.empName, e.sex, e.idCardNo, e.empState == 1 ? "在职" : "离职", e.empType},
            p.has("--csv"));
    }
    return true;
}

// A picker that always returns an empty string, passed where the window would let the user choose;
// the several-match case has already been stopped by refuseSeveral before any Run function gets
// it.
const EmpPicker kNoPicker = [](const QString &) { return QString(); };

// Each branch checks its own positional count and returns usage() on a mismatch. Any sub-command
// not caught by the earlier branches falls through to the personal queries; because query() passes
// only known names, the last call is reached only for payout.
int run(CliContext &ctx, const QString &sub, const Parsed &p, Database &db)
{
    const QStringList &pos = p.positional;
    if (sub == QLatin1String("wage-list") || sub == QLatin1String("dept-sums") ||
        sub == QLatin1String("bank")) {
        if (pos.size() != 2) {
            return usage(ctx);
        }
        const WageReport kind = sub == QLatin1String("wage-list")   ? WageReport::WageList
                                : sub == QLatin1String("dept-sums") ? WageReport::DeptSums
                                                                    : WageReport::BankList;
        const QString sheet = kind == WageReport::WageList   ? QueryText::ExportWageList
                              : kind == WageReport::DeptSums ? QueryText::ExportDeptSums
                                                             : QueryText::ExportBankList;
        return show(ctx, p, RunWageReport(db, kind, {pos[0], pos[1], p.value("--dept")}), sheet);
    }
    if (sub == QLatin1String("high-income")) {
        if (pos.size() != 2) {
            return usage(ctx);
        }
        // Without --foreign the query runs for 中方 staff. --limit is passed on as raw text, and it
        // is checked there rather than here.
        const QString type = p.has("--foreign") ? QStringLiteral("外方") : QStringLiteral("中方");
        return show(ctx, p, RunHighIncome(db, {pos[0], pos[1], p.value("--limit"), type}),
                    QueryText::ExportHighIncome);
    }
    if (sub == QLatin1String("funds")) {
        const QString fund = p.value("--fund");
        // --fund must match an entry of fundColumns exactly. Its index f chooses both grids[f] and
        // ExportFunds.at(f), so those lists must keep the same order as fundColumns.
        const int f = ThreeFund::fundColumns().indexOf(fund);
        if (pos.size() != 1 || f < 0) {
            return usage(ctx);
        }
        const ThreeFund::Run funds = ThreeFund::run(db, pos[0], p.value("--dept"));
        // A refusal and a missing grid for the chosen fund both print NoData and exit 2; the
        // refusal's own text is not shown.
        if (!funds.refusal.isEmpty() || !funds.grids[f]) {
            ctx.err << QueryText::NoData << '\n';
            return 2;
        }
        return output(ctx, p, *funds.grids[f], QueryText::ExportFunds.at(f));
    }
    // The personal queries.
    const bool withMonth = sub == QLatin1String("payout");
    if (pos.size() != (withMonth ? 2 : 1)) {
        return usage(ctx);
    }
    // This runs before every personal query, so a name that matches several employees never
    // reaches the Run functions.
    if (refuseSeveral(ctx, db, p)) {
        return 2;
    }
    if (sub == QLatin1String("personal-wage")) {
        return show(ctx, p,
                    RunPersonalWage(db, {pos[0], p.value("--emp"), p.value("--name")}, kNoPicker),
                    QueryText::ExportPersonalWage);
    }
    if (sub == QLatin1String("annual-tax")) {
        return show(ctx, p,
                    RunAnnualTax(db, {pos[0], p.value("--emp"), p.value("--name")}, kNoPicker),
                    QueryText::ExportAnnualTax);
    }
    return show(ctx, p,
                RunPayout(db, {pos[0], pos[1], p.value("--emp"), p.value("--name")}, kNoPicker),
                QueryText::ExportPayout);
}

// Order of work: the sub-command, its option table, the parse, the --emp/--name check, opening the
// database, then run(). Within this function only a failure to open the database exits with 1.
int query(CliContext &ctx)
{
    if (ctx.args.isEmpty()) {
        return usage(ctx);
    }
    const QString sub = ctx.args.first();
    const QStringList rest = ctx.args.mid(1);
    const QStringList person{"--emp", "--name"};
    // For each sub-command the first list holds the options that take a value and the second the
    // flags; parse() adds --xlsx, --db and --csv to every sub-command.
    const QHash<QString, std::pair<QStringList, QStringList>> options{
        {"wage-list", {{"--dept"}, {}}},
        {"dept-sums", {{}, {}}},
        {"bank", {{}, {}}},
        {"personal-wage", {person, {}}},
        {"high-income", {{"--limit"}, {"--foreign"}}},
        {"payout", {person, {}}},
        {"annual-tax", {person, {}}},
        {"funds", {{"--dept", "--fund"}, {}}}};
    if (!options.contains(sub)) {
        return usage(ctx);
    }
    const Parsed p = parse(rest, options[sub].first, options[sub].second);
    if (!p.error.isEmpty()) {
        ctx.err << p.error << '\n';
        return usage(ctx);
    }
    // Both options can be accepted only by the personal sub-commands, so giving both is refused
    // here, before the database is opened.
    if (p.has("--emp") && p.has("--name")) {
        ctx.err << "--emp 与 --name 只能选一个\n";
        return 2;
    }
    Database db;
    // The path is taken from the raw arguments, not from p; the database is opened only after all
    // option checks have passed.
    if (!db.open(CliArgs::databasePath(rest), DatabasePassword())) {
        ctx.err << "打开数据库失败: " << db.lastError() << '\n';
        return 1;
    }
    return run(ctx, sub, p, db);
}

const CliCommand kQuery("query", kUsage, query);

} // namespace

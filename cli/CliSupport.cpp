/*
 * Implements the shared command-line helpers. openDatabase opens the file named by the arguments
 * and then runs the schema upgrade through bringUpToDate. printListing writes each row as one
 * line, escaping every field for CSV or for tab-separated output. The argument helpers print their
 * refusal on the context's error stream and return 2 or false, so a command can return at once.
 * CliMessages sends every message box to that same stream and sets a failure flag for errors and a
 * refusal flag for warnings, infos and unanswered questions; callers read these flags to choose
 * exit code 1 or 2.
 */
#include "CliSupport.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/Schema.h"

namespace CliSupport {

bool openDatabase(CliContext &ctx, Database &db)
{
    if (!db.open(CliArgs::databasePath(ctx.args), DatabasePassword())) {
        ctx.err << "打开数据库失败: " << db.lastError() << '\n';
        return false;
    }
    // A failed upgrade is only printed: the database stays open and this still returns true.
    bringUpToDate(ctx.err, db);
    return true;
}

void bringUpToDate(QTextStream &err, Database &db)
{
    // The steps the program's login runs: a script may well be the first to open a file
    // written by an older version.
    if (db.userVersion() < Schema::kCurrentVersion && !Schema::upgrade(db)) {
        err << "数据库升级失败！\n" << db.lastError() << '\n';
    }
}

namespace {

QString csvField(const QString &value)
{
    // A field with no comma, quote, CR or LF is written bare, so abc stays abc.
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') &&
        !value.contains(u'\r')) {
        return value;
    }
    QString quoted = value;
    // Inner quotes are doubled before the field is wrapped in quotes: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString tsvField(const QString &value)
{
    QString v = value;
    for (QChar &c : v) {
        // Every tab, CR and LF becomes one blank, so "a<TAB>b" prints as "a b" and the column
        // count of the line holds.
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            c = u' ';
        }
    }
    return v;
}

void printLine(QTextStream &out, const QStringList &values, bool csv)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QString &v : values) {
        fields << (csv ? csvField(v) : tsvField(v));
    }
    out << fields.join(csv ? u',' : u'\t') << (csv ? "\r\n" : "\n");
}

} // namespace

void printListing(QTextStream &out, const QStringList &header, const QList<QStringList> &rows,
                  bool csv)
{
    printLine(out, header, csv);
    for (const QStringList &row : rows) {
        printLine(out, row, csv);
    }
}

int usage(CliContext &ctx, const QString &text)
{
    ctx.err << "用法: corvane-cli " << text << '\n';
    return 2;
}

int refuse(CliContext &ctx, const QString &text)
{
    ctx.err << text << '\n';
    return 2;
}

std::optional<CliOptions>
parseSubCommand(CliContext &ctx, CliOptions all,
                const std::function<CliOptions(const QString &sub)> &optionsOf)
{
    // The first pass accepts every option of any sub-command, so an option may come before the
    // sub-command word.
    if (!ctx.parse(all)) {
        return std::nullopt;
    }
    // value(0) yields an empty string when there is no positional argument, and optionsOf still
    // gets called with it.
    CliOptions options = optionsOf(all.positional().value(0));
    // The second pass reads the same arguments again, this time limited to the chosen
    // sub-command's options, so an option that belongs to another sub-command is refused here.
    if (!ctx.parse(options)) {
        return std::nullopt;
    }
    return options;
}

bool parsePeriod(CliContext &ctx, const QString &year, const QString &month, int &y, int &m)
{
    bool yearOk = false;
    bool monthOk = false;
    // y and m are written before they are checked: a non-number gives 0 together with a false
    // flag, and both are left in the outputs when this returns false.
    y = year.toInt(&yearOk);
    m = month.toInt(&monthOk);
    if (!yearOk || y < 1900 || y > 2500) {
        ctx.err << "年份应为1900到2500之间的数字！\n";
        return false;
    }
    if (!monthOk || m < 1 || m > 12) {
        ctx.err << "月份应为1到12之间的数字！\n";
        return false;
    }
    return true;
}

bool onlyKnownOptions(CliContext &ctx, const QStringList &known)
{
    for (const QString &a : ctx.args) {
        // Only arguments that start with "--" are checked, and each is matched whole against
        // known; the first unknown one stops the loop.
        if (a.startsWith(QLatin1String("--")) && !known.contains(a)) {
            ctx.err << "未知的选项: " << a << '\n';
            return false;
        }
    }
    return true;
}

} // namespace CliSupport

void CliMessages::showError(const QString &text)
{
    m_err << text << '\n';
    m_failed = true;
}

void CliMessages::showWarning(const QString &text)
{
    m_err << text << '\n';
    m_refused = true;
}

void CliMessages::showInfo(const QString &text)
{
    m_err << text << '\n';
    m_refused = true;
}

bool CliMessages::askYesNo(const QString &text)
{
    // An answer function that returns no value means the question cannot be answered, which is
    // handled as a refusal below.
    if (answer) {
        if (const auto a = answer(text)) {
            return *a;
        }
        // No way to answer here: the question is the refusal.
        m_err << text << '\n';
        m_refused = true;
        return false;
    }
    // With no answer function set, every question is taken as Yes.
    return true;
}

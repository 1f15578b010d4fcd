/*
 * Runs the PostgreSQL client programs pg_dump and pg_restore as child processes, and answers two
 * questions over an open connection. runTool is the shared path for both programs: it finds the
 * program on PATH, builds its environment, waits for it to end and turns a failed start, a crash
 * or a non-zero exit into the program's own error text. Dump, DumpedTables and Restore only choose
 * the arguments. DumpedTables reads table names out of pg_restore's listing, and IsOurDump builds
 * on it. OtherConnections and Vacuum instead talk to the server through Database.
 */
#include "db/ServerTools.h"

#include "base/Settings.h"
#include "db/Database.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Writes the text only when the caller gave a place for it, and always returns false, so a caller
// can end with `return failWith(...)`.
bool failWith(QString *error, const QString &text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// Runs one of libpq's client programs to its end; its standard output goes to `output`.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output,
             QString *error)
{
    // Looks the program up on PATH before anything starts, so a missing client package gives a
    // message naming the package rather than a failed start.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        return failWith(error, QStringLiteral("找不到程序 %1，请安装 PostgreSQL 的客户端程序"
                                              "（Debian 软件包 postgresql-client）")
                                   .arg(program));
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString stored = ServerTools::StoredPassword();
    if (!stored.isEmpty()) {
        // insert replaces any PGPASSWORD the caller's environment already had, so a stored
        // password wins over it.
        environment.insert(QStringLiteral("PGPASSWORD"), stored);
    }
    // A timeout the caller set is kept; otherwise 10 seconds, so an unreachable server ends the
    // tool with an error instead of leaving it waiting.
    if (!environment.contains(QStringLiteral("PGCONNECT_TIMEOUT"))) {
        environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    }
    process.setProcessEnvironment(environment);
    // Standard input is empty, so anything the child tries to read from it gets end of input at
    // once.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    if (!process.waitForStarted()) {
        return failWith(error, QStringLiteral("无法启动 %1: %2").arg(program, process.errorString()));
    }
    // A dump of a large company takes as long as it takes; nobody can be asked meanwhile.
    process.waitForFinished(-1);
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (output) {
        *output = process.readAllStandardOutput();
    }
    // A crash counts as a failure and is reported with exit code -1; when the program wrote
    // nothing to standard error, QProcess's own error text is given instead.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return failWith(error, QStringLiteral("%1 出错（退出码 %2）：%3")
                                   .arg(program)
                                   .arg(process.exitStatus() == QProcess::NormalExit
                                            ? process.exitCode()
                                            : -1)
                                   .arg(said.isEmpty() ? process.errorString() : said));
    }
    return true;
}

QString dbnameArgument(const QString &url)
{
    // Trimmed so blanks around a URL from the settings don't become part of it; it is passed as a
    // single argument without a shell, so it needs no quoting.
    return QStringLiteral("--dbname=") + url.trimmed();
}

} // namespace

namespace ServerTools {

QString StoredPassword()
{
    return ReadIniValue(QStringLiteral("Corvane.ini"), QStringLiteral("LOCAL_DB"),
                        QStringLiteral("PASSWORD"));
}

bool Dump(const QString &url, const QString &file, QString *error)
{
    return runTool(QStringLiteral("pg_dump"),
                   {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                    QStringLiteral("--file=") + file, dbnameArgument(url)},
                   nullptr, error);
}

std::optional<QStringList> DumpedTables(const QString &file, QString *error)
{
    QByteArray listing;
    // --list only prints the dump's table of contents and connects to no database.
    if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, &listing,
                 error)) {
        return std::nullopt;
    }
    // "215; 1259 16390 TABLE public corpinfo postgres": the table of each entry.
    static const QRegularExpression entry(
        QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ (\\S+) "),
        QRegularExpression::MultilineOption);
    QStringList tables;
    auto it = entry.globalMatch(QString::fromUtf8(listing));
    while (it.hasNext()) {
        tables << it.next().captured(1);
    }
    return tables;
}

bool IsOurDump(const QString &file)
{
    // The error is discarded, so a file pg_restore cannot read simply counts as not ours.
    const auto tables = DumpedTables(file);
    return tables && tables->contains(QStringLiteral("corvane_version")) &&
           tables->contains(QStringLiteral("corpinfo"));
}

bool Restore(const QString &url, const QString &file, QString *error)
{
    return runTool(QStringLiteral("pg_restore"),
                   {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                    QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
                    QStringLiteral("--no-password"), dbnameArgument(url), file},
                   nullptr, error);
}

std::optional<int> OtherConnections(Database &db)
{
    // pg_backend_pid() leaves out this very connection, and the backend_type filter leaves out the
    // server's own background processes; a failed query gives nullopt rather than 0.
    const auto count = db.scalar(
        QStringLiteral("select count(*) from pg_stat_activity where datname = "
                       "current_database() and pid <> pg_backend_pid() and backend_type = "
                       "'client backend'"));
    if (!count) {
        return std::nullopt;
    }
    return count->toInt();
}

bool Vacuum(const QString &url, QString *error)
{
    // Uses a connection of its own, opened with the stored password, separate from any connection
    // the caller holds.
    Database db;
    db.setServerPassword(StoredPassword());
    // VACUUM runs outside every transaction: a statement of its own.
    if (!db.open(url, QString()) || !db.exec(QStringLiteral("VACUUM (ANALYZE)"))) {
        return failWith(error, db.lastError());
    }
    return true;
}

} // namespace ServerTools

/*
 * Helpers for tests in which several corvane-cli processes work on one database at once.
 * InParallel starts one std::thread per index and joins them all, and RunTogether uses it to run
 * one CliRunner per command, storing each result at its command's index. MakeCompany builds a
 * company through the CLI itself: it writes a staff CSV, then runs create-database, dept add and
 * emp import in that order, stopping at the first failure. WriteWagesFile and ImportMarch provide
 * the matching wages file and import command.
 */
#include "RaceSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace Race {

int Rounds(int fallback)
{
    // A value that is set but zero or negative also falls back; CORVANE_RACE_ROUNDS=0 with
    // fallback 20 gives 20.
    const int n = EnvNumber("CORVANE_RACE_ROUNDS", fallback);
    return n > 0 ? n : fallback;
}

int EnvNumber(const char *name, int fallback)
{
    bool ok = false;
    // ok stays false when the variable is unset or is not a number, so both cases give the
    // fallback.
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok ? n : fallback;
}

std::vector<CliRun> RunTogether(const QString &db, const std::vector<QStringList> &commands)
{
    std::vector<CliRun> runs(commands.size());
    // Each thread writes only its own slot of the presized vector, so no lock is needed.
    InParallel(int(commands.size()), [&](int i) {
        runs[std::size_t(i)] = CliRunner().db(db).run(commands[std::size_t(i)]);
    });
    return runs;
}

void InParallel(int threads, const std::function<void(int thread)> &work)
{
    std::vector<std::thread> running;
    running.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i) {
        // work is captured by reference, which holds because every thread is joined before
        // InParallel returns.
        running.emplace_back([&work, i] { work(i); });
    }
    for (std::thread &t : running) {
        t.join();
    }
}

namespace {

bool write(const QString &path, const QString &text)
{
    QFile f(path);
    // Truncate replaces any earlier content. An open failure or a failed write gives false.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

bool step(const QString &db, const QStringList &args)
{
    const CliRun r = CliRunner().db(db).run(args);
    if (r.code != 0) {
        ADD_FAILURE() << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    return r.code == 0;
}

} // namespace

bool MakeCompanyFile(const QString &path, int employees)
{
    return MakeCompany(path, path + QStringLiteral(".employees.csv"), employees);
}

bool MakeCompany(const QString &path, const QString &list, int employees)
{
    QString csv = QStringLiteral("EmpID,EmpName,DeptID,IDCardNo\n");
    for (int i = 0; i < employees; ++i) {
        // Both %1 markers get i padded to four digits and %2 gets i padded to eight, so i = 7
        // gives "E0007,员工0007,0001,110100000007".
        csv += QStringLiteral("E%1,员工%1,0001,1101%2\n")
                   .arg(i, 4, 10, QLatin1Char('0'))
                   .arg(i, 8, 10, QLatin1Char('0'));
    }
    // create-database runs with an empty db, so no --db is added and the path is its argument. The
    // && chain stops at the first failed step.
    return write(list, csv) && step({}, {QStringLiteral("create-database"), path}) &&
           step(path, {QStringLiteral("dept"), QStringLiteral("add"), QStringLiteral("0001"),
                       QStringLiteral("财务部")}) &&
           step(path, {QStringLiteral("emp"), QStringLiteral("import"), list});
}

QString WriteWagesFile(const QString &path, int employees)
{
    QString csv = QStringLiteral("编号,基本工资\n");
    for (int i = 0; i < employees; ++i) {
        // The salary rises by 10 per employee: E0000 gets 3000 and E0002 gets 3020.
        csv += QStringLiteral("E%1,%2\n").arg(i, 4, 10, QLatin1Char('0')).arg(3000 + 10 * i);
    }
    write(path, csv);
    return path;
}

QStringList ImportMarch(const QString &wagesFile)
{
    return {QStringLiteral("wage"),
            QStringLiteral("import"),
            wagesFile,
            QStringLiteral("--year"),
            QStringLiteral("2005"),
            QStringLiteral("--month"),
            QStringLiteral("3"),
            QStringLiteral("--map"),
            QStringLiteral("编号=人员编号,基本工资=基本工资"),
            QStringLiteral("--yes")};
}

} // namespace Race

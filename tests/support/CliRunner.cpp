/*
 * Builds and runs corvane-cli child processes for tests and reads back what they printed. A
 * CliRunner collects --home, --db and error trimming through chained setters. start() assembles
 * the argument list and environment. run() waits for the end and packs the exit code and output
 * into a CliRun, while runKilledAfter() stops a started process with SIGKILL. CliRun then splits
 * standard output into lines and into tab-separated fields keyed by the first line's header.
 */
#include "CliRunner.h"

#include "TestServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

QStringList CliRun::lines() const
{
    return out.split(u'\n', Qt::SkipEmptyParts);
}

QHash<QString, QString> CliRun::fields(int line) const
{
    const QStringList all = lines();
    const QStringList header = all.value(0).split(u'\t');
    const QStringList values = all.value(line).split(u'\t');
    QHash<QString, QString> fields;
    for (int i = 0; i < header.size(); ++i) {
        fields.insert(header[i], values.value(i));
    }
    return fields;
}

CliRunner &CliRunner::home(const QString &dir)
{
    m_home = dir;
    return *this;
}

CliRunner &CliRunner::db(const QString &path)
{
    m_db = path;
    return *this;
}

CliRunner &CliRunner::trimErr()
{
    m_trimErr = true;
    return *this;
}

void CliRunner::start(QProcess &p, const QStringList &args) const
{
    // The order is --home, then the command's arguments, then --db. So home(h).db(d) with {"dept",
    // "list"} gives "--home h dept list --db d".
    QStringList all;
    if (!m_home.isEmpty()) {
        all << QStringLiteral("--home") << m_home;
    }
    all += args;
    if (!m_db.isEmpty()) {
        all << QStringLiteral("--db") << m_db;
    }
    // A command that unexpectedly asks reads the end of its input rather than hanging.
    p.setStandardInputFile(QProcess::nullDevice());
    // On the server a run without --db works on the test's database, as a script that sets
    // CORVANE_DB would.
    if (m_db.isEmpty() && !TestServer::currentDatabase().isEmpty()) {
        // The system environment is copied and CORVANE_DB is added to it, so the child keeps every
        // other variable.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_DB"), TestServer::currentDatabase());
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(CORVANE_CLI), all);
}

CliRun CliRunner::run(const QStringList &args) const
{
    QProcess p;
    start(p, args);
    CliRun run;
    // Waits at most a minute. On timeout the child is killed and waited for so it has ended before
    // p goes out of scope, and code stays -1.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "corvane-cli " << args.join(u' ').toStdString() << ": "
                      << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "corvane-cli " << args.join(u' ').toStdString() << " crashed";
    } else {
        run.code = p.exitCode();
    }
    // Output is read in every case, so a timed-out or crashed run still shows what it printed.
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    if (m_trimErr) {
        run.err = run.err.trimmed();
    }
    return run;
}

bool CliRunner::runKilledAfter(const QStringList &args, qint64 delayMs) const
{
    QProcess child;
    start(child, args);
    if (!child.waitForStarted()) {
        ADD_FAILURE() << "corvane-cli " << args.join(u' ').toStdString() << " did not start";
        return false;
    }
    QThread::msleep(quint64(delayMs));
    // Checked only after the delay. A process that has already ended is not signalled and gives
    // false.
    const bool killed = child.state() == QProcess::Running;
    if (killed) {
        ::kill(pid_t(child.processId()), SIGKILL);
    }
    // Waits for the killed or finished child so it is reaped before `child` is destroyed.
    child.waitForFinished(60000);
    return killed;
}

/*
 * Keeps one process-wide list of commands, filled by static CliCommand objects as they are
 * constructed, and finds the command an argument list begins with. CliContext prints refusals and
 * usage lines on its error stream and yields exit code 2. The CliArgs helpers read raw argument
 * lists directly and pick the database from --db, the CORVANE_DB variable or the application
 * folder.
 */
#include "Command.h"

#include "base/AppEnv.h"

namespace {
// A function-local static is built on first call, so a CliCommand in another file can append to it
// whatever order the files' statics are initialised in.
QList<CliEntry> &registry()
{
    static QList<CliEntry> all;
    return all;
}
} // namespace

CliCommand::CliCommand(const char *name, const char *usage, CliHandler handler, bool drawsText)
{
    registry().append(
        {QString::fromUtf8(name), QString::fromUtf8(usage), std::move(handler), drawsText});
}

const QList<CliEntry> &cliCommands()
{
    return registry();
}

const CliEntry *takeCliCommand(QStringList &args)
{
    // Two words before one: for "wage import a.csv" the name "wage import" is tried, then "wage";
    // only the matched words are removed from args.
    for (int words = 2; words >= 1; --words) {
        if (args.size() < words) {
            continue;
        }
        const QString name = args.mid(0, words).join(u' ');
        for (const CliEntry &c : registry()) {
            if (c.name == name) {
                args.remove(0, words);
                return &c;
            }
        }
    }
    return nullptr;
}

bool CliContext::parse(CliOptions &options)
{
    if (options.parse(args)) {
        return true;
    }
    err << options.error() << '\n';
    // Called with no text, so the command's own usage is printed; its 2 is dropped and the caller
    // returns it.
    usageError();
    return false;
}

int CliContext::usageError(const QString &text)
{
    err << "用法: corvane-cli " << (text.isEmpty() ? usage : text) << '\n';
    return 2;
}

namespace CliArgs {

QString defaultDatabase()
{
    // CORVANE_DB names the database of every command that does not say --db: a file, or a
    // server (postgresql://…), so that a script sets it once.
    const QString fromEnvironment = qEnvironmentVariable("CORVANE_DB");
    // A blank or whitespace-only value falls back to the folder's file; any other value is
    // returned as set, untrimmed.
    return fromEnvironment.trimmed().isEmpty() ? GetAppDir() + QStringLiteral("Halvek.mdb")
                                               : fromEnvironment;
}

QString databasePath(const CliOptions &options)
{
    return options.value(QStringLiteral("--db"), defaultDatabase());
}

QString option(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype i = args.indexOf(name);
    // The word after the first occurrence, whatever it is: "--remark --unused" yields "--unused";
    // a name given last yields the fallback.
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : fallback;
}

bool flag(const QStringList &args, const QString &name)
{
    return args.contains(name);
}

// Valued options drop with their next word, other "--" words alone:
// ["edit","A","--type","X","--unused"] gives ["edit","A"].
QStringList positional(const QStringList &args, const QStringList &valued)
{
    QStringList result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (valued.contains(a)) {
            ++i;
        } else if (!a.startsWith(QLatin1String("--"))) {
            result << a;
        }
    }
    return result;
}

QString databasePath(const QStringList &args)
{
    return option(args, QStringLiteral("--db"), defaultDatabase());
}

} // namespace CliArgs

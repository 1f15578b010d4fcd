/*
 * Turns names and settings into SQL and connection text. QuoteIdent wraps a name in double quotes
 * and doubles the inner ones: a"b becomes "a""b". The connection string is written by
 * BuildConnectionString and read back by ParseConnectionString. Each value is found between its
 * own key and the key the builder writes after it.
 */
#include "db/Sql.h"

QString QuoteIdent(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString QuoteIdents(const QStringList &names, const QString &separator)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &n : names) {
        quoted << QuoteIdent(n);
    }
    return quoted.join(separator);
}

namespace {
// Each pair holds a value's key and the key BuildConnectionString writes straight after it; both
// must keep matching the builder's literal text.
const QString kSource = QStringLiteral("Data Source=");
const QString kAfterSource = QStringLiteral(";Persist Security Info=");
const QString kPassword = QStringLiteral("Jet OLEDB:Database Password=");
const QString kAfterPassword = QStringLiteral(";Jet OLEDB:Encrypt Database=");
} // namespace

QString BuildConnectionString(const QString &dataSource, const QString &password)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dataSource
           + QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=")
           + password + QStringLiteral(";Jet OLEDB:Encrypt Database=True");
}

ConnectionParams ParseConnectionString(const QString &connection)
{
    // The path and the password may themselves hold ";" or "=", so each value runs up to
    // the key that the program always writes after it.
    auto valueBetween = [&](const QString &key, const QString &next) {
        const qsizetype start = connection.indexOf(key);
        if (start < 0) {
            return QString();
        }
        const qsizetype from = start + key.size();
        qsizetype end = connection.indexOf(next, from);
        // When the following key is missing, the value ends at the next ";". For "Data
        // Source=a;b.mdb;Persist Security Info=False" the value is "a;b.mdb".
        if (end < 0) {
            end = connection.indexOf(u';', from);
        }
        return end < 0 ? connection.mid(from) : connection.mid(from, end - from);
    };
    return {valueBetween(kSource, kAfterSource), valueBetween(kPassword, kAfterPassword)};
}

QString AsciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower) {
        // Only A to Z are changed; every other character, full-width letters included, stays as it
        // is.
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
        }
    }
    return lower;
}

bool IsServerLocation(const QString &location)
{
    const QString trimmed = location.trimmed();
    return trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

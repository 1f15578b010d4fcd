#include "db/SqlDialect.h"

#include "db/Sql.h"

QStringList SqlDialect::databasePrelude() const
{
    if (!isServer()) {
        return {};
    }
    return {
        // Codes compare ignoring case and width, as the file's fold does (ICU at strength 2
        // ignores case and the full-width forms, and keeps accents apart).
        QStringLiteral("CREATE COLLATION fold (provider = icu, locale = 'und-u-ks-level2', "
                       "deterministic = false)"),
        QStringLiteral("CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', "
                       "deterministic = false)"),
        // Names in the order of the Chinese dictionary; texts the collator finds equal are
        // ordered by their bytes, so only identical texts are equal.
        QStringLiteral("CREATE COLLATION pinyin (provider = icu, locale = 'zh-u-co-pinyin')"),
        QStringLiteral(
            "CREATE FUNCTION fold(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
            "AS $$ SELECT normalize(lower(normalize($1, NFKC) COLLATE \"und-x-icu\"), NFKC) $$"),
        // Money columns are bigint ten-thousandths under a name of their own, which is how a
        // result tells a money column from a count.
        QStringLiteral("CREATE DOMAIN corvane_money AS bigint"),
        QStringLiteral("CREATE TABLE corvane_version (version integer NOT NULL)"),
        QStringLiteral("INSERT INTO corvane_version (version) VALUES (0)"),
    };
}

QString SqlDialect::greatest(const QString &a, const QString &b) const
{
    return (isServer() ? QStringLiteral("greatest(%1, %2)") : QStringLiteral("max(%1, %2)"))
        .arg(a, b);
}

QString SqlDialect::syncAutonumber(const QString &table, const QString &column) const
{
    if (!isServer()) {
        return {};
    }
    return QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                          "coalesce((SELECT max(%3) FROM %4), 0) + 1, false)")
        .arg(QString(QuoteIdent(AsciiLower(table))).replace(u'\'', QStringLiteral("''")),
             QString(AsciiLower(column)).replace(u'\'', QStringLiteral("''")), QuoteIdent(column),
             QuoteIdent(table));
}

QString SqlDialect::rowsMark(const QString &table, const QString &where) const
{
    if (!isServer()) {
        return QStringLiteral("pragma data_version");
    }
    // xmin is the transaction that wrote a row's version: a change, an insertion or (through
    // the count) a deletion elsewhere moves the mark.
    return QStringLiteral("select count(*) || ':' || coalesce(max(cast(cast(xmin as text) as "
                          "bigint)), 0) from %1 where %2")
        .arg(QuoteIdent(table), where);
}

/*
 * Fills a database with its delivered rows: the tax-type and item-type dictionaries, the fixed
 * items, a department for temporary staff, the admin user, the TaxBase deductions and the bracket
 * rows of TaxRate. insertRows writes its rows without looking first, so it suits a database that
 * holds none of them yet. insertTodaysLawRows checks each group before writing it, so running it
 * again adds only what is missing. Each function stops at the first statement that fails and
 * returns false; rows written before that stay unless the caller's transaction is rolled back.
 */
#include "db/DeliveredData.h"

#include "base/Money.h"
#include "base/Password.h"
#include "db/Database.h"
#include "db/SqlResult.h"

namespace Delivered {

namespace {

// One TaxRate row in whole yuan. low and high go to levelLow and LevelHigh, noLow and noHigh to
// NoLevelLow and NoLevelHigh. In each table one row's high is the next row's low, and likewise for
// noHigh and noLow. rate and quickDeduct are read with Money::parse.
struct Bracket
{
    qint64 low, high, noLow, noHigh;
    const char *rate;
    const char *quickDeduct; // text, because one royalty row holds a fraction here
};

// The wage brackets apply to Chinese and foreign staff alike; only the deduction differs.
const Bracket kWageBrackets[] = {
    {0, 500, 0, 475, "0.05", "0"},
    {500, 2000, 475, 1825, "0.10", "25"},
    {2000, 5000, 1825, 4375, "0.15", "125"},
    {5000, 20000, 4375, 16375, "0.20", "375"},
    {20000, 40000, 16375, 31375, "0.25", "1375"},
    {40000, 60000, 31375, 45375, "0.30", "3375"},
    {60000, 80000, 45375, 58375, "0.35", "6375"},
    {80000, 100000, 58375, 70375, "0.40", "10375"},
    {100000, 99999999, 70375, 99999999, "0.45", "15375"},
};
// Inserted under 承包经营收入 with a BaseMoney of 0.
const Bracket kContractBrackets[] = {
    {0, 5000, 0, 4750, "0.05", "0"},
    {5000, 10000, 4750, 9250, "0.10", "250"},
    {10000, 30000, 9250, 25250, "0.20", "1250"},
    {30000, 50000, 25250, 39250, "0.30", "4250"},
    {50000, 99999999, 39250, 99999999, "0.35", "6750"},
};
// Inserted under 劳务报酬收入 with a BaseMoney of 800.
const Bracket kLabourBrackets[] = {
    {0, 20000, 0, 16000, "0.20", "0"},
    {20000, 50000, 16000, 37000, "0.30", "2000"},
    {50000, 99999999, 37000, 99999999, "0.40", "7000"},
};
// Inserted under 税后劳务报酬收入 with a BaseMoney of 800.
const Bracket kLabourAfterTaxBrackets[] = {
    {0, 4000, 0, 3360, "0.20", "0"},
    {4000, 25000, 3360, 21000, "0.20", "0"},
    {25000, 62500, 21000, 49500, "0.30", "2000"},
    {62500, 99999999, 49500, 99999999, "0.40", "7000"},
};
// The mixed set. Royalties: up to 4000.00 the lower row's QuickDeduct is the fixed deduction,
// above it the upper row's QuickDeduct is the percentage deduction (as a fraction); the 稿酬减免
// rate is the 30% reduction of the tax on royalties. Franchise fees and property lease: a flat
// 20% with the 800.00 fixed deduction in both BaseMoney and QuickDeduct. Interest, dividends and
// incidental income: a flat 20% without deduction.
struct TypedBracket
{
    // Written as both TaxType and EmpType of the row.
    const char *taxType;
    Bracket bracket;
    // Whole yuan, converted with Money::fromYuan.
    qint64 baseMoney;
};
// The two 稿酬 entries share a type, so that type gets two TaxRate rows.
const TypedBracket kOtherBrackets[] = {
    {"稿酬", {0, 4000, 0, 3552, "0.20", "800"}, 800},
    {"稿酬", {4000, 99999999, 3552, 99999999, "0.20", "0.20"}, 800},
    {"稿酬减免", {0, 99999999, 0, 99999999, "0.30", "0"}, 0},
    {"特许权财产租赁", {0, 99999999, 0, 99999999, "0.20", "800"}, 800},
    {"利息股息偶然所得", {0, 99999999, 0, 99999999, "0.20", "0"}, 0},
};

// Today's law (step 5): upper bounds and rates as the law gives them; the after-tax bounds
// are computed from them (the net income at each bound).
struct LawBand
{
    qint64 high; // 0: the top band, open upwards
    const char *rate;
    // Whole yuan, unlike Bracket's text.
    qint64 quickDeduct;
};
// Stored under 综合所得年度, with the TaxBase deduction of 综合所得 as BaseMoney.
const LawBand kAnnualBands[] = {{36000, "0.03", 0},       {144000, "0.10", 2520},
                                {300000, "0.20", 16920},  {420000, "0.25", 31920},
                                {660000, "0.30", 52920},  {960000, "0.35", 85920},
                                {0, "0.45", 181920}};
const LawBand kMonthlyBands[] = {{3000, "0.03", 0},     {12000, "0.10", 210},
                                 {25000, "0.20", 1410}, {35000, "0.25", 2660},
                                 {55000, "0.30", 4410}, {80000, "0.35", 7160},
                                 {0, "0.45", 15160}};
// This table and the business one get a default Money as BaseMoney.
const LawBand kServicePrepayBands[] = {{20000, "0.20", 0}, {50000, "0.30", 2000}, {0, "0.40", 7000}};
const LawBand kBusinessBands[] = {{30000, "0.05", 0},      {90000, "0.10", 1500},
                                  {300000, "0.20", 10500}, {500000, "0.30", 40500},
                                  {0, "0.35", 65500}};
// Stands in for a band's open top, in both LevelHigh and NoLevelHigh, as in the bracket tables.
constexpr qint64 kOpenTop = 99999999;

// Writes a whole band table for `type` (also its EmpType), or nothing when that type already has
// rows. Each band's low bound is the previous band's high, and the net bounds come from the rate
// and quick deduction.
template <std::size_t N>
bool insertLawBands(Database &db, const QString &type, const LawBand (&bands)[N], Money base)
{
    const auto exists =
        db.scalar(QStringLiteral("select count(*) from TaxRate where TaxType = ?"), {type});
    // A failed count fails the whole table.
    if (!exists) {
        return false;
    }
    // Any existing row of the type means the table is in place; nothing is added, so reruns never
    // duplicate bands.
    if (exists->toLongLong() > 0) {
        return true;
    }
    const QString sql = QStringLiteral(
        "insert into TaxRate (TaxType, EmpType, levelLow, LevelHigh, NoLevelLow, NoLevelHigh, "
        "LevelRate, QuickDeduct, BaseMoney) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    qint64 low = 0;
    for (const LawBand &b : bands) {
        const Money rate = *Money::parse(QString::fromLatin1(b.rate));
        const Money quick = Money::fromYuan(b.quickDeduct);
        // Net income at a bound: bound minus (bound × rate − quick). For the monthly {12000, 0.10,
        // 210} band this gives a low of 3000 − (300 − 210) = 2910, the same as the previous band's
        // high of 3000 − 90 = 2910.
        const auto net = [&](qint64 bound) {
            const Money amount = Money::fromYuan(bound);
            // Bound 0 (only the first band's low) yields a default Money instead.
            return bound == 0 ? Money() : amount - (amount * rate - quick);
        };
        const qint64 high = b.high ? b.high : kOpenTop;
        // The top band has no net bound to compute, so both of its upper columns take kOpenTop.
        const Money noHigh = b.high ? net(b.high) : Money::fromYuan(kOpenTop);
        if (!db.exec(sql, {type, type, QVariant::fromValue(Money::fromYuan(low)),
                           QVariant::fromValue(Money::fromYuan(high)), QVariant::fromValue(net(low)),
                           QVariant::fromValue(noHigh), QVariant::fromValue(rate),
                           QVariant::fromValue(quick), QVariant::fromValue(base)})) {
            return false;
        }
        // The next band starts where this one ended.
        low = high;
    }
    return true;
}

// Inserts `values` only when countSql with `key` counts no rows. A failed count returns false
// without inserting; an existing row returns true.
bool insertIfMissing(Database &db, const QString &countSql, const QVariantList &key,
                     const QString &insertSql, const QVariantList &values)
{
    const auto n = db.scalar(countSql, key);
    return n && (n->toLongLong() > 0 || db.exec(insertSql, values));
}

// Inserts every row of `rows` in order under taxType/empType. baseMoney is in whole yuan and is
// the same on each row. Stops at the first failed insert.
template <std::size_t N>
bool insertBrackets(Database &db, const QString &taxType, const QString &empType,
                    const Bracket (&rows)[N], qint64 baseMoney)
{
    const QString sql = QStringLiteral(
        "insert into TaxRate (TaxType, EmpType, levelLow, LevelHigh, NoLevelLow, NoLevelHigh, "
        "LevelRate, QuickDeduct, BaseMoney) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Bracket &b : rows) {
        // The nine values follow the column list of `sql`; bounds come from whole yuan, rate and
        // quick deduction from their text.
        if (!db.exec(sql, {taxType, empType, QVariant::fromValue(Money::fromYuan(b.low)),
                           QVariant::fromValue(Money::fromYuan(b.high)),
                           QVariant::fromValue(Money::fromYuan(b.noLow)),
                           QVariant::fromValue(Money::fromYuan(b.noHigh)),
                           QVariant::fromValue(*Money::parse(QString::fromLatin1(b.rate))),
                           QVariant::fromValue(*Money::parse(QString::fromLatin1(b.quickDeduct))),
                           QVariant::fromValue(Money::fromYuan(baseMoney))})) {
            return false;
        }
    }
    return true;
}

bool insertOtherBrackets(Database &db)
{
    for (const TypedBracket &t : kOtherBrackets) {
        const QString type = QString::fromUtf8(t.taxType);
        // A one-row array, so each entry goes through the same insertBrackets as the plain tables.
        const Bracket rows[1] = {t.bracket};
        if (!insertBrackets(db, type, type, rows, t.baseMoney)) {
            return false;
        }
    }
    return true;
}

// Runs the one-parameter `sql` once per value, in order, stopping at the first failure.
bool insertTexts(Database &db, const QString &sql, const QStringList &values)
{
    for (const QString &v : values) {
        if (!db.exec(sql, {v})) {
            return false;
        }
    }
    return true;
}

} // namespace

// Writes the delivered rows with no existence checks; a second run on the same database inserts
// them again or fails where a unique key refuses them.
bool insertRows(Database &db)
{
    // Used again for both TaxBase rows and both wage bracket sets below, so the type text agrees
    // everywhere.
    const QString wageTax = QStringLiteral("工资所得税");
    bool ok = insertTexts(db, QStringLiteral("insert into Dict_TaxType (TaxType) values (?)"),
                          {wageTax, QStringLiteral("承包经营收入"), QStringLiteral("劳务报酬收入"),
                           QStringLiteral("利息股息偶然所得"), QStringLiteral("其他所得")})
              && insertTexts(db,
                             QStringLiteral("insert into Dict_ItemType (ItemType, IsResult) "
                                            "values (?, 0)"),
                             {QStringLiteral("工资薪金所得纳税项"), QStringLiteral("工资薪金所得免税项"),
                              QStringLiteral("税前列支项"), QStringLiteral("税后列支项"),
                              QStringLiteral("免税扣除项")});
    if (!ok) {
        return false;
    }

    // Each delivered item is in use and read-only.
    const QString itemSql = QStringLiteral(
        "insert into Dict_Item (ItemName, ItemType, IsInUse, ReadOnly, Remark) values (?, ?, 1, 1, ?)");
    const struct
    {
        const char *name, *type, *remark;
    } items[] = {
        {"基本工资", "工资薪金所得纳税项", "每月的基本工资"},
        {"养老保险金", "免税扣除项", "个人缴纳的养老保险金"},
        {"医疗保险金", "免税扣除项", "个人缴纳的医疗保险金"},
        {"住房公积金", "免税扣除项", "个人缴纳的住房公积金"},
    };
    for (const auto &item : items) {
        if (!db.exec(itemSql, {QString::fromUtf8(item.name), QString::fromUtf8(item.type),
                               QString::fromUtf8(item.remark)})) {
            return false;
        }
    }

    // The department, the admin user and the two wage deductions are written in this order; the
    // chain stops at the first failure.
    ok = db.exec(QStringLiteral("insert into Department (DeptID, DeptName, DeptLevel, FatherID, "
                                "DeptLevelID, Remark, Deleted) values (?, ?, 1, ?, ?, ?, 0)"),
                 {QStringLiteral("9999"), QStringLiteral("临时员工"), QStringLiteral("0000"),
                  QStringLiteral("00009999"), QStringLiteral("临时员工及劳务人员")})
         && db.exec(QStringLiteral("insert into SysUser (UserName, UserPwd, Remark) values (?, ?, ?)"),
                    {QStringLiteral("admin"), EncodePassword(QString::fromLatin1(kAdminPassword)),
                     QStringLiteral("系统管理员")})
         && db.exec(QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) values (?, ?, ?)"),
                    {wageTax, QStringLiteral("中方"), QVariant::fromValue(Money::fromYuan(800))})
         && db.exec(QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) values (?, ?, ?)"),
                    {wageTax, QStringLiteral("外方"), QVariant::fromValue(Money::fromYuan(4000))});
    if (!ok) {
        return false;
    }

    // 中方 and 外方 share kWageBrackets and differ only in BaseMoney, 800 against 4000, matching their
    // TaxBase rows above.
    return insertBrackets(db, wageTax, QStringLiteral("中方"), kWageBrackets, 800)
           && insertBrackets(db, wageTax, QStringLiteral("外方"), kWageBrackets, 4000)
           && insertBrackets(db, QStringLiteral("承包经营收入"), QStringLiteral("承包经营收入"),
                             kContractBrackets, 0)
           && insertBrackets(db, QStringLiteral("劳务报酬收入"), QStringLiteral("劳务报酬收入"),
                             kLabourBrackets, 800)
           && insertBrackets(db, QStringLiteral("税后劳务报酬收入"), QStringLiteral("税后劳务报酬收入"),
                             kLabourAfterTaxBrackets, 800)
           && insertOtherBrackets(db);
}

// Adds the current law's base deduction, the two CompanySetting values and four band tables. Each
// piece is checked before it is written, so it can run on a database that already has some of
// them.
bool insertTodaysLawRows(Database &db)
{
    const QString comprehensive = QStringLiteral("综合所得");
    const bool ok =
        insertIfMissing(db, QStringLiteral("select count(*) from TaxBase where TaxType = ?"),
                        {comprehensive},
                        QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) "
                                       "values (?, ?, ?)"),
                        {comprehensive, comprehensive, QVariant::fromValue(Money::fromYuan(5000))}) &&
        insertIfMissing(db, QStringLiteral("select count(*) from CompanySetting where Name = ?"),
                        {QStringLiteral("TaxMethod")},
                        QStringLiteral("insert into CompanySetting (Name, Value) values (?, ?)"),
                        {QStringLiteral("TaxMethod"), QStringLiteral("按月计税")}) &&
        insertIfMissing(db, QStringLiteral("select count(*) from CompanySetting where Name = ?"),
                        {QStringLiteral("SeparateBonusUntil")},
                        QStringLiteral("insert into CompanySetting (Name, Value) values (?, ?)"),
                        {QStringLiteral("SeparateBonusUntil"), QStringLiteral("2027-12-31")});
    if (!ok) {
        return false;
    }
    // The two tables of 综合所得 carry the monthly deduction as the wage sets carry theirs.
    const auto base = db.scalar(QStringLiteral("select BaseMoney from TaxBase where TaxType = ?"),
                                {comprehensive});
    if (!base) {
        return false;
    }
    // The stored value is read back, not the 5000 above, because an existing row was left as it
    // was by insertIfMissing.
    const Money monthlyBase = SqlResult::toMoney(*base);
    // Only the two 综合所得 tables carry the deduction; the service-prepay and business tables get a
    // default Money.
    return insertLawBands(db, QStringLiteral("综合所得年度"), kAnnualBands, monthlyBase) &&
           insertLawBands(db, QStringLiteral("综合所得月度"), kMonthlyBands, monthlyBase) &&
           insertLawBands(db, QStringLiteral("劳务报酬预扣"), kServicePrepayBands, Money()) &&
           insertLawBands(db, QStringLiteral("经营所得"), kBusinessBands, Money());
}

} // namespace Delivered

// corvane-cli corp: the company record of "企业信息", shown or changed with the dialog's
// checks (every box is required) and messages.

#include "CliSupport.h"

#include "base/Password.h"
#include "db/Database.h"
#include "maintenance/CorpInfoStore.h"

namespace {

// Printed by CliSupport::usage whenever the words after "corp" are not exactly one of "show" or
// "set".
const QString kUsage = QStringLiteral(
    "corp show | set [--name 名称] [--obligor-no 编号] [--address 地址] [--tel 电话] [--fax 传真] "
    "[--postal-code 邮编] [--tax-no 税号]  [--db 文件]");

// One company field, described once so that "show" and "set" both loop over the same table: the
// option that sets it, the row title "show" prints, and where it lives in CorpInfo.
struct Field
{
    const char *option;
    const char *title;
    // Pointer to member, read and written as info.*f.member; this lets one loop reach every
    // CorpInfo string without naming each one.
    QString CorpInfo::*member;
};
// The order here is the order of the rows "show" prints. A new entry adds its option to the parser
// and its row to the listing at once.
const Field kFields[] = {{"--name", "企业名称", &CorpInfo::corpName},
                         {"--obligor-no", "扣缴义务人编号", &CorpInfo::obligorNo},
                         {"--address", "地址", &CorpInfo::address},
                         {"--tel", "电话", &CorpInfo::tel},
                         {"--fax", "传真", &CorpInfo::fax},
                         {"--postal-code", "邮编", &CorpInfo::postalCode},
                         {"--tax-no", "税务登记号", &CorpInfo::taxNo}};

int corpCommand(CliContext &ctx)
{
    // Each field option takes a value, and so does --db. The list is built from kFields so the
    // parser accepts exactly the options the table knows.
    QStringList valued{QStringLiteral("--db")};
    for (const Field &f : kFields) {
        valued << QString::fromLatin1(f.option);
    }
    CliOptions options(valued);
    if (!ctx.parse(options)) {
        return 2;
    }
    // value(0) yields an empty string when nothing was given, which then fails the show/set test
    // and prints the usage.
    const QString sub = options.positional().value(0);
    if (options.positional().size() != 1 || (sub != u"show" && sub != u"set")) {
        return CliSupport::usage(ctx, kUsage);
    }
    Database db;
    if (!db.open(CliArgs::databasePath(options), DatabasePassword())) {
        ctx.err << "打开数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    // The result is doubly optional: an empty outer value means the query failed, and an empty
    // inner value means no company record is stored yet.
    const auto stored = CorpInfoStore(db).load();
    if (!stored) {
        ctx.err << "查询数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    // With no stored record, "show" prints empty cells and "set" starts from blanks, so a first
    // "set" must supply every field to pass the check.
    CorpInfo info = stored->value_or(CorpInfo());
    if (sub == u"show") {
        QList<QStringList> rows;
        for (const Field &f : kFields) {
            rows << QStringList{QString::fromUtf8(f.title), info.*f.member};
        }
        CliSupport::printListing(ctx.out, {QStringLiteral("项目"), QStringLiteral("内容")}, rows,
                                 false);
        return 0;
    }
    // Only the options given overwrite; the rest keep their stored values. For example, "corp set
    // --tel X" on a complete record changes the telephone alone.
    for (const Field &f : kFields) {
        const QString option = QString::fromLatin1(f.option);
        if (options.has(option)) {
            info.*f.member = options.value(option);
        }
    }
    // The check runs on the merged record, so a field left blank in the database is still reported
    // even if its option was not typed.
    const CorpField missing = CheckCorpInfo(info);
    if (missing != CorpField::None) {
        return CliSupport::refuse(ctx, CorpInfoMessage(missing));
    }
    if (!SaveCorpInfo(db, info)) {
        ctx.err << "保存失败！\n" << db.lastError() << '\n';
        return 1;
    }
    return 0;
}

const CliCommand corp("corp",
                      "corp show | set [--name 名称] [--obligor-no 编号] [--tax-no 税号] […]  "
                      "[--db 文件]  企业信息",
                      corpCommand);

} // namespace

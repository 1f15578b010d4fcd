// corvane-cli company show|set: the company record of "企业基本信息", with the dialog's checks
// (every box filled, none longer than the dialog takes).

#include "CliSupport.h"

#include "base/SafeText.h"
#include "db/Database.h"
#include "maintenance/CorpInfoStore.h"

namespace {

// One form box: the option that sets it, the dialog title used as its column header and in
// refusals, and the CorpInfo field it reads and writes.
struct Box
{
    const char *option;
    const char *title;
    // A pointer to a CorpInfo member, applied as info.*b.value both to read and to write the
    // field.
    QString CorpInfo::*value;
};

// In the order of the dialog.
const Box kBoxes[] = {{"--name", "扣缴义务人名称", &CorpInfo::corpName},
                      {"--obligor", "扣缴义务人编码", &CorpInfo::obligorNo},
                      {"--address", "地址", &CorpInfo::address},
                      {"--tel", "电话", &CorpInfo::tel},
                      {"--fax", "传真", &CorpInfo::fax},
                      {"--postcode", "邮政编码", &CorpInfo::postalCode},
                      {"--taxno", "税号", &CorpInfo::taxNo}};

int companyCommand(CliContext &ctx)
{
    // The valued options come from kBoxes, so adding a box to the table also adds its option.
    QStringList valued{QStringLiteral("--db")};
    for (const Box &b : kBoxes) {
        valued << QString::fromLatin1(b.option);
    }
    CliOptions options(valued, {QStringLiteral("--csv")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    const QString sub = pos.value(0);
    if (pos.size() != 1 || (sub != u"show" && sub != u"set")) {
        return ctx.usageError();
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    // Two layers of optional: an empty outer value means the query failed; an empty inner value
    // means no record has been saved yet.
    const auto record = CorpInfoStore(db).load();
    if (!record) {
        ctx.err << "查询数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    // When there is no record yet, set starts from an empty CorpInfo, so every box must be given
    // at once to pass the checks below.
    CorpInfo info = record->value_or(CorpInfo{});
    if (sub == u"show") {
        if (!*record) {
            return CliSupport::refuse(ctx, QStringLiteral("尚未填写企业基本信息！"));
        }
        QStringList header;
        QStringList row;
        for (const Box &b : kBoxes) {
            header << QString::fromUtf8(b.title);
            row << info.*b.value;
        }
        CliSupport::printListing(ctx.out, header, {row}, options.has(QStringLiteral("--csv")));
        return 0;
    }
    // any records whether at least one box option was given; set with none is a usage error.
    bool any = false;
    for (const Box &b : kBoxes) {
        if (options.has(QString::fromLatin1(b.option))) {
            info.*b.value = options.value(QString::fromLatin1(b.option));
            any = true;
        }
    }
    if (!any) {
        return ctx.usageError();
    }
    // The checks run in order (missing boxes, then lengths, then control characters), and only the
    // first failure is reported.
    if (const CorpField missing = CheckCorpInfo(info); missing != CorpField::None) {
        return CliSupport::refuse(ctx, CorpInfoMessage(missing));
    }
    if (const CorpField tooLong = CheckCorpInfoLengths(info); tooLong != CorpField::None) {
        return CliSupport::refuse(ctx, CorpInfoTooLongMessage(tooLong));
    }
    for (const Box &b : kBoxes) {
        // A non-negative index means a forbidden character was found; the refusal names the title
        // of the first box that has one.
        if (FindForbiddenChar(info.*b.value) >= 0) {
            return CliSupport::refuse(ctx, QString::fromUtf8(b.title) +
                                               QStringLiteral("不能包含换行、制表符等控制字符！"));
        }
    }
    if (!SaveCorpInfo(db, info)) {
        ctx.err << "保存失败！\n" << db.lastError() << '\n';
        return 1;
    }
    ctx.out << "已保存企业基本信息\n";
    return 0;
}

const CliCommand
    company("company",
            "company show [--csv] | set [--name 名称] [--obligor 编码] [--address 地址] "
            "[--tel 电话] [--fax 传真] [--postcode 邮编] [--taxno 税号]  [--db 文件]  "
            "企业基本信息",
            companyCommand);

} // namespace

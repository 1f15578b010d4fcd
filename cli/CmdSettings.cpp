// corvane-cli settings deductions|title: the two pages of "其他设置" — the monthly wage
// deductions of Chinese and foreign staff, and the region printed before the returns' titles —
// with the dialog's checks. Without options each prints what is set.

#include "CliSupport.h"

#include "base/SafeText.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "tax/DeductionSettings.h"
#include "tax/TaxTexts.h"

namespace {

constexpr int kRegionLength = 30; // what the dialog's box takes

int deductions(CliContext &ctx, const CliOptions &options)
{
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    const auto stored = LoadDeductionBases(db);
    if (!stored) {
        ctx.err << "查询数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    const QString domestic = QStringLiteral("--domestic");
    const QString foreign = QStringLiteral("--foreign");
    if (!options.has(domestic) && !options.has(foreign)) {
        CliSupport::printListing(ctx.out, {TaxText::chinese(), TaxText::foreign()},
                                 {{FormatMoney(stored->chinese), FormatMoney(stored->foreign)}},
                                 options.has(QStringLiteral("--csv")));
        return 0;
    }
    const DeductionInput in =
        CheckDeductionInput(options.value(domestic, FormatMoney(stored->chinese)),
                            options.value(foreign, FormatMoney(stored->foreign)));
    if (in.failed != DeductionInput::Failed::None) {
        return CliSupport::refuse(ctx, in.message);
    }
    switch (SaveDeductionBases(db, in.bases)) {
    case DeductionSave::Saved:
        ctx.out << "中方 " << in.chineseText << "，外方 " << in.foreignText << '\n';
        return 0;
    case DeductionSave::DraftPending:
        return CliSupport::refuse(ctx, TaxText::deductionsWithDraft());
    case DeductionSave::Failed:
        break;
    }
    ctx.err << TaxText::saveFailed() << '\n' << db.lastError() << '\n';
    return 1;
}

int title(CliContext &ctx, const CliOptions &options)
{
    PrintTitleSettings settings = ReadPrintTitleSettings();
    const QString region = QStringLiteral("--region");
    const QString print = QStringLiteral("--print");
    if (!options.has(region) && !options.has(print)) {
        CliSupport::printListing(ctx.out, {QStringLiteral("地区"), QStringLiteral("打印")},
                                 {{settings.region, settings.printRegion ? QStringLiteral("yes")
                                                                         : QStringLiteral("no")}},
                                 options.has(QStringLiteral("--csv")));
        return 0;
    }
    if (options.has(print)) {
        const QString value = options.value(print);
        if (value != u"yes" && value != u"no") {
            return CliSupport::refuse(ctx, QStringLiteral("--print 只能为 yes 或 no"));
        }
        settings.printRegion = value == u"yes";
    }
    if (options.has(region)) {
        settings.region = options.value(region).trimmed();
        if (settings.region.size() > kRegionLength) {
            return CliSupport::refuse(
                ctx, QStringLiteral("地区名称不能超过%1个字符！").arg(kRegionLength));
        }
        if (FindForbiddenChar(settings.region) >= 0) {
            return CliSupport::refuse(ctx,
                                      QStringLiteral("地区名称不能包含换行、制表符等控制字符！"));
        }
    }
    if (!WritePrintTitleSettings(settings)) {
        ctx.err << TaxText::saveFailed() << '\n';
        return 1;
    }
    ctx.out << "已保存打印设置\n";
    return 0;
}

int settingsCommand(CliContext &ctx)
{
    const auto options = CliSupport::parseSubCommand(
        ctx, CliOptions({"--db", "--domestic", "--foreign", "--region", "--print"}, {"--csv"}),
        [](const QString &sub) {
            if (sub == u"title") {
                return CliOptions({"--db", "--region", "--print"}, {"--csv"});
            }
            return CliOptions({"--db", "--domestic", "--foreign"}, {"--csv"});
        });
    if (!options) {
        return 2;
    }
    const QStringList pos = options->positional();
    if (pos.size() == 1 && pos.first() == u"deductions") {
        return deductions(ctx, *options);
    }
    if (pos.size() == 1 && pos.first() == u"title") {
        return title(ctx, *options);
    }
    return ctx.usageError();
}

const CliCommand settings("settings",
                          "settings deductions [--domestic 金额] [--foreign 金额] | title "
                          "[--region 地区] [--print yes|no]  [--csv] [--db 文件]  其他设置",
                          settingsCommand);

} // namespace

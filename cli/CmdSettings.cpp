// corvane-cli settings deductions|title|tax-method|bonus-until|comprehensive-deduction: the
// pages of "其他设置" — the monthly wage deductions of Chinese and foreign staff, the region
// printed before the returns' titles, and the page "计税办法" (the tax method, the last day a
// bonus may be taxed on its own, today's monthly deduction) — with the dialog's checks. Without
// a value each prints what is set.

#include "CliSupport.h"

#include "base/SafeText.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "tax/DeductionSettings.h"
#include "tax/TaxRates.h"
#include "tax/TaxSettings.h"
#include "tax/TaxTexts.h"

namespace {

// The limit is compared with QString::size(), which counts UTF-16 code units.
constexpr int kRegionLength = 30; // what the dialog's box takes
// These three sub-commands are handled by taxSetting and each accepts only --db.
const QStringList kTaxSettings{QStringLiteral("tax-method"), QStringLiteral("bonus-until"),
                               QStringLiteral("comprehensive-deduction")};

// With neither --domestic nor --foreign given, the stored bases are printed. Otherwise a missing
// amount defaults to the stored value as formatted text, so "--domestic 5000" alone keeps the
// foreign base, and both values still pass through CheckDeductionInput.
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
    // Failed, and any value the switch does not name, falls through to the failure message with
    // exit 1.
    switch (SaveDeductionBases(db, in.bases)) {
    case DeductionSave::Saved:
        // This prints the texts that CheckDeductionInput returned, not the raw option values.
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
    // The current settings are read first, so changing only --region or only --print keeps the
    // other field as stored.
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
        // Only the lowercase words yes and no are accepted.
        if (value != u"yes" && value != u"no") {
            return CliSupport::refuse(ctx, QStringLiteral("--print 只能为 yes 或 no"));
        }
        settings.printRegion = value == u"yes";
    }
    if (options.has(region)) {
        // Trimming happens before the length check, so surrounding spaces do not count: 30
        // characters plus one leading space still pass.
        settings.region = options.value(region).trimmed();
        if (settings.region.size() > kRegionLength) {
            return CliSupport::refuse(
                ctx, QStringLiteral("地区名称不能超过%1个字符！").arg(kRegionLength));
        }
        // A non-negative index means a forbidden character was found.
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

// The exit code of a save: refused while a draft exists, failed, or done.
int saved(CliContext &ctx, Database &db, SettingsSave result)
{
    switch (result) {
    case SettingsSave::Saved:
        return 0;
    case SettingsSave::DraftPending:
        return CliSupport::refuse(ctx, TaxText::deductionsWithDraft());
    case SettingsSave::Failed:
        break;
    }
    ctx.err << db.failureText(TaxText::saveFailed()) << '\n';
    return 1;
}

int taxMethod(CliContext &ctx, Database &db, CliMessages &messages, const QStringList &pos)
{
    // pos[0] is the sub-command and pos[1] its value. With only the sub-command given, nothing
    // changes and the current method is printed.
    if (pos.size() == 2) {
        const auto method = ParseTaxMethod(pos[1]);
        if (!method) {
            return CliSupport::refuse(ctx, QStringLiteral("计税办法只能是“按月计税”或“累计预扣法”！"));
        }
        // Any failure has already been reported through messages, which also supplies the exit
        // code.
        if (!ChangeTaxMethod(db, messages, *method)) {
            return messages.exitCode();
        }
    }
    // The method is read again after a change, so what is printed is what the database now holds.
    const auto method = TaxSettingsStore(db).method();
    if (!method) {
        messages.showError(QStringLiteral("查询数据库失败！"));
        return 1;
    }
    ctx.out << "计税办法: " << TaxMethodName(*method) << '\n';
    return 0;
}

int bonusUntil(CliContext &ctx, Database &db, const QStringList &pos)
{
    if (pos.size() == 2) {
        // Only the ISO form yyyy-MM-dd is accepted; any other layout gives an invalid date and is
        // refused.
        const QDate date = QDate::fromString(pos[1], Qt::ISODate);
        if (!date.isValid()) {
            return CliSupport::refuse(ctx, QStringLiteral("日期格式应为yyyy-mm-dd！"));
        }
        if (const int code = saved(ctx, db, SaveSeparateBonusUntil(db, date))) {
            return code;
        }
    }
    const auto settings = TaxSettingsStore(db).load();
    if (!settings) {
        ctx.err << "查询数据库失败！\n";
        return 1;
    }
    ctx.out << "一次性奖金单独计税截止日期: " << settings->separateBonusUntil.toString(Qt::ISODate)
            << '\n';
    return 0;
}

int comprehensiveDeduction(CliContext &ctx, Database &db, const QStringList &pos)
{
    if (pos.size() == 2) {
        // The size is checked before parsing, so an over-long number gets amountTooLarge rather
        // than notAnAmount.
        if (!MoneyTextFits(pos[1])) {
            return CliSupport::refuse(ctx, TaxText::amountTooLarge());
        }
        const auto amount = Money::parse(pos[1]);
        // Negative amounts are refused; zero is allowed.
        if (!amount || *amount < Money()) {
            return CliSupport::refuse(ctx, TaxText::notAnAmount(pos[1]));
        }
        // The amount is rounded by RoundMoney before it is saved, and the printout that follows
        // shows the rounded stored value.
        if (const int code = saved(ctx, db, SaveComprehensiveBase(db, RoundMoney(*amount)))) {
            return code;
        }
    }
    const auto settings = TaxSettingsStore(db).load();
    if (!settings) {
        ctx.err << "查询数据库失败！\n";
        return 1;
    }
    ctx.out << "综合所得每月减除费用: " << FormatMoney(settings->comprehensiveBase) << '\n';
    return 0;
}

// The sub-commands of the page "计税办法", each with its value as the second word.
int taxSetting(CliContext &ctx, const CliOptions &options)
{
    // settingsCommand routes only the kTaxSettings words here, so pos is never empty; more than
    // one value word is a usage error.
    const QStringList pos = options.positional();
    if (pos.size() > 2) {
        return ctx.usageError();
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    CliMessages messages(ctx.err);
    if (pos.first() == u"tax-method") {
        return taxMethod(ctx, db, messages, pos);
    }
    if (pos.first() == u"bonus-until") {
        return bonusUntil(ctx, db, pos);
    }
    // The only remaining case is comprehensive-deduction.
    return comprehensiveDeduction(ctx, db, pos);
}

int settingsCommand(CliContext &ctx)
{
    // parseSubCommand gets a general option set and a lambda that chooses the set for each
    // sub-command: title, the three tax settings with --db only, and the deduction options for
    // anything else.
    const auto options = CliSupport::parseSubCommand(
        ctx, CliOptions({"--db", "--domestic", "--foreign", "--region", "--print"}, {"--csv"}),
        [](const QString &sub) {
            if (sub == u"title") {
                return CliOptions({"--db", "--region", "--print"}, {"--csv"});
            }
            if (kTaxSettings.contains(sub)) {
                return CliOptions({"--db"});
            }
            return CliOptions({"--db", "--domestic", "--foreign"}, {"--csv"});
        });
    if (!options) {
        return 2;
    }
    const QStringList pos = options->positional();
    // deductions and title take no value word, so "settings deductions 5000" falls through to the
    // usage error.
    if (pos.size() == 1 && pos.first() == u"deductions") {
        return deductions(ctx, *options);
    }
    if (pos.size() == 1 && pos.first() == u"title") {
        return title(ctx, *options);
    }
    if (!pos.isEmpty() && kTaxSettings.contains(pos.first())) {
        return taxSetting(ctx, *options);
    }
    return ctx.usageError();
}

const CliCommand settings("settings",
                          "settings deductions [--domestic 金额] [--foreign 金额] | title "
                          "[--region 地区] [--print yes|no] | tax-method [按月计税|累计预扣法] | "
                          "bonus-until [yyyy-mm-dd] | comprehensive-deduction [金额]  [--csv] "
                          "[--db 文件]  其他设置",
                          settingsCommand);

} // namespace

// corvane-cli settings …: the company's withholding settings of the page "计税办法" (其他设置):
// the tax method, the last day a bonus may be taxed on its own, the monthly deduction of
// today's law. Without a value each prints what is set.

#include "CliSupport.h"

#include "base/Password.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "tax/TaxRates.h"
#include "tax/TaxSettings.h"
#include "tax/TaxTexts.h"

namespace {

const QString kUsage = QStringLiteral(
    "settings tax-method [按月计税|累计预扣法] | bonus-until [yyyy-mm-dd] | deduction [金额]  "
    "[--db 文件]");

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
    if (pos.size() == 2) {
        const auto method = ParseTaxMethod(pos[1]);
        if (!method) {
            return CliSupport::refuse(ctx, QStringLiteral("计税办法只能是“按月计税”或“累计预扣法”！"));
        }
        if (!ChangeTaxMethod(db, messages, *method)) {
            return messages.exitCode();
        }
    }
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

int deduction(CliContext &ctx, Database &db, const QStringList &pos)
{
    if (pos.size() == 2) {
        if (!MoneyTextFits(pos[1])) {
            return CliSupport::refuse(ctx, TaxText::amountTooLarge());
        }
        const auto amount = Money::parse(pos[1]);
        if (!amount || *amount < Money()) {
            return CliSupport::refuse(ctx, TaxText::notAnAmount(pos[1]));
        }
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

int settingsCommand(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    const QString sub = pos.value(0);
    static const QStringList subs{QStringLiteral("tax-method"), QStringLiteral("bonus-until"),
                                  QStringLiteral("deduction")};
    if (!subs.contains(sub) || pos.size() > 2) {
        return CliSupport::usage(ctx, kUsage);
    }
    Database db;
    if (!db.open(CliArgs::databasePath(options), DatabasePassword())) {
        ctx.err << "打开数据库失败: " << db.lastError() << '\n';
        return 1;
    }
    CliSupport::bringUpToDate(ctx.err, db);
    CliMessages messages(ctx.err);
    if (sub == QLatin1String("tax-method")) {
        return taxMethod(ctx, db, messages, pos);
    }
    if (sub == QLatin1String("bonus-until")) {
        return bonusUntil(ctx, db, pos);
    }
    return deduction(ctx, db, pos);
}

const CliCommand settings("settings",
                          "settings tax-method|bonus-until|deduction [值]  计税办法设置",
                          settingsCommand);

} // namespace

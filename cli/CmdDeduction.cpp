// corvane-cli deduction: the monthly deductions of "扣除费用设置" (中方, 外方), shown or
// changed with the dialog's checks and messages.

#include "CliSupport.h"

#include "base/Password.h"
#include "db/Database.h"
#include "tax/DeductionSettings.h"
#include "tax/TaxTexts.h"

namespace {

const QString kUsage =
    QStringLiteral("deduction show | set --chinese 金额 --foreign 金额  [--db 文件]");

int deductionCommand(CliContext &ctx)
{
    // All three options take a value; no flag options are accepted.
    CliOptions options({"--db", "--chinese", "--foreign"});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QString sub = options.positional().value(0);
    // The amounts count only as a pair: "set" with just one of them is shown the usage.
    const bool amounts =
        options.has(QStringLiteral("--chinese")) && options.has(QStringLiteral("--foreign"));
    // "show" together with both amounts is also refused, so each subcommand has exactly one
    // accepted shape.
    if (options.positional().size() != 1 ||
        !((sub == u"show" && !amounts) || (sub == u"set" && amounts))) {
        return CliSupport::usage(ctx, kUsage);
    }
    Database db;
    if (!db.open(CliArgs::databasePath(options), DatabasePassword())) {
        ctx.err << "打开数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    if (sub == u"show") {
        // Empty on a failed query, which is reported with the database's error.
        const auto bases = LoadDeductionBases(db);
        if (!bases) {
            ctx.err << "查询数据库失败！\n" << db.lastError() << '\n';
            return 1;
        }
        // One row of two cells, each amount printed with two decimals.
        CliSupport::printListing(ctx.out, {QStringLiteral("中方"), QStringLiteral("外方")},
                                 {{bases->chinese.toString(2), bases->foreign.toString(2)}}, false);
        return 0;
    }
    // Both texts are checked together; on failure, `failed` names the problem and `message`
    // carries the dialog's text, which is printed as a refusal.
    const DeductionInput in = CheckDeductionInput(options.value(QStringLiteral("--chinese")),
                                                  options.value(QStringLiteral("--foreign")));
    if (in.failed != DeductionInput::Failed::None) {
        return CliSupport::refuse(ctx, in.message);
    }
    // A pending draft blocks the change with its own refusal. Failed falls out of the switch to
    // the database error below.
    switch (SaveDeductionBases(db, in.bases)) {
    case DeductionSave::Saved:
        return 0;
    case DeductionSave::DraftPending:
        return CliSupport::refuse(ctx, TaxText::deductionsWithDraft());
    case DeductionSave::Failed:
        break;
    }
    // Reached on Failed, and on any result the switch does not return for.
    ctx.err << "保存失败！\n" << db.lastError() << '\n';
    return 1;
}

const CliCommand deduction("deduction",
                           "deduction show | set --chinese 金额 --foreign 金额  [--db 文件]  "
                           "扣除费用设置",
                           deductionCommand);

} // namespace

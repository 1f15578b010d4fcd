// corvane-cli wage bonus-plan YEAR MONTH [--apply all|EMPID,…] [--csv]: the window "年终奖筹划"
// on a draft month withheld the cumulative way. It lists, per resident with a bonus, the tax
// with the bonus taxed on its own and merged, the cheaper way and what it saves, the way the
// sheet takes now and the warning of a bonus where a larger one leaves less after tax.
// --apply takes the cheaper way for every listed employee or the ones named, then lists again.

#include "CliSupport.h"

#include "db/Database.h"
#include "org/EmpRules.h"
#include "payroll/BonusPlanner.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemRules.h"
#include "payroll/WageSheet.h"
#include "tax/TaxRates.h"

#include <QSet>

namespace {

// The plan rows --apply names: all of them, or those whose codes are listed (ignoring case).
std::optional<std::vector<BonusPlanRow>> chosenRows(CliContext &ctx, const BonusPlan &plan,
                                                    const QString &which)
{
    if (which == u"all") {
        return plan.rows;
    }
    QSet<QString> wanted;
    for (const QString &code : which.split(u',', Qt::SkipEmptyParts)) {
        wanted.insert(code.trimmed().toCaseFolded());
    }
    std::vector<BonusPlanRow> rows;
    for (const BonusPlanRow &r : plan.rows) {
        if (wanted.remove(r.empId.toCaseFolded())) {
            rows.push_back(r);
        }
    }
    if (!wanted.isEmpty() || rows.empty()) {
        CliSupport::refuse(ctx, QStringLiteral("没有这些员工的年终奖：") + which);
        return std::nullopt;
    }
    return rows;
}

int bonusPlan(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db"), QStringLiteral("--apply")},
                       {QStringLiteral("--csv")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    if (pos.size() != 2) {
        return ctx.usageError();
    }
    int year = 0;
    int month = 0;
    if (!CliSupport::parsePeriod(ctx, pos[0], pos[1], year, month)) {
        return 2;
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    CliMessages messages(ctx.err);
    TaxRates rates;
    LoadEveryTaxRateSet(db, rates, messages);
    if (!AddMissingItemColumns(db)) {
        messages.showError(WageText::UpdateWageFailed);
        return 1;
    }
    WageSheet sheet(db, rates);
    if (!sheet.browse(messages, year, month)) {
        return messages.exitCode();
    }
    BonusPlan plan = PlanBonuses(sheet);
    if (!plan.ok()) {
        return CliSupport::refuse(ctx, plan.refusal);
    }
    if (options.has(QStringLiteral("--apply"))) {
        const auto rows = chosenRows(ctx, plan, options.value(QStringLiteral("--apply")));
        if (!rows) {
            return 2;
        }
        if (!ApplyBonusWays(sheet, messages, CheaperWays(*rows))) {
            return messages.exitCode();
        }
        plan = PlanBonuses(sheet);
    }
    QList<QStringList> lines;
    for (const BonusPlanRow &r : plan.rows) {
        lines << BonusPlanTexts(r);
    }
    CliSupport::printListing(ctx.out, BonusPlanHeader(), lines,
                             options.has(QStringLiteral("--csv")));
    return 0;
}

const CliCommand command("wage bonus-plan",
                         "wage bonus-plan 年 月 [--apply all|员工编号,…] [--csv] [--db 文件]",
                         bonusPlan);

} // namespace

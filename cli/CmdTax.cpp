/*
 * Runs the income tax calculator from the command line. The tax handler checks its options and
 * builds a CalculatorInput. It then takes rates and a tax method from a database and prints the
 * tax together with the income on the other side of it. readAmount screens both --amount and
 * --deduction, so only text made of digits and points reaches Money::parse. The order of steps
 * matters. Type and amount are checked before the database is opened. The method is known only
 * after it is opened, either from --method or from the stored setting. The default deduction
 * depends on that method, and --deduction may then replace it. Refused arguments exit with 2, a
 * database or rate failure with 1, and success with 0.
 */
#include "Command.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "tax/IncomeTaxCalculator.h"
#include "tax/TaxRates.h"
#include "tax/TaxSettings.h"
#include "tax/TaxTexts.h"

namespace {

// Only what the calculator's amount box lets through: digits with at most one decimal point.
std::optional<Money> readAmount(const QString &text)
{
    // Any character other than a digit or '.' rejects the text, so signs, spaces, commas and
    // exponents never reach Money::parse; e.g. "-5" and "1e3" both give nothing.
    for (QChar c : text) {
        if (!(c.isDigit() || c == u'.')) {
            return std::nullopt;
        }
    }
    // Checked after the loop because an empty string passes the loop with nothing to test, and
    // "1.2.3" passes it while holding two points.
    if (text.isEmpty() || text.count(u'.') > 1) {
        return std::nullopt;
    }
    return Money::parse(text);
}

int tax(CliContext &ctx)
{
    CliOptions args({QStringLiteral("--type"), QStringLiteral("--amount"),
                     QStringLiteral("--deduction"), QStringLiteral("--db"),
                     QStringLiteral("--method")},
                    {QStringLiteral("--after-tax"), QStringLiteral("--foreign")});
    if (!ctx.parse(args)) {
        return 2;
    }
    if (!args.positional().isEmpty()) {
        ctx.err << "多余的参数: " << args.positional().join(u' ') << '\n';
        return 2;
    }

    CalculatorInput input;
    input.incomeType = args.value(QStringLiteral("--type"));
    // The cumulative method's list is used as the full set of types; a type found here but missing
    // from the chosen method's list is reported further down as belonging to the cumulative method
    // only.
    const QStringList allTypes = CalculatorIncomeTypes(TaxMethod::Cumulative);
    if (!allTypes.contains(input.incomeType)) {
        ctx.err << "未知的收入类型: " << input.incomeType << "（可用: "
                << allTypes.join(QStringLiteral("、")) << "）\n";
        return 2;
    }
    std::optional<TaxMethod> method;
    if (args.has(QStringLiteral("--method"))) {
        // A --method that does not parse is refused; without the option the method comes from the
        // database below.
        method = ParseTaxMethod(args.value(QStringLiteral("--method")));
        if (!method) {
            ctx.err << "计税办法只能是“按月计税”或“累计预扣法”！\n";
            return 2;
        }
    }
    const QString amountText = args.value(QStringLiteral("--amount"));
    const auto amount = readAmount(amountText);
    if (!amount) {
        ctx.err << "金额不是有效的数字: " << amountText << '\n';
        return 2;
    }
    // The after-tax routines can nearly double an amount; ten digits before the point and more
    // would leave the range of money values on the way and print nonsense.
    if (!MoneyTextFits(amountText)) {
        ctx.err << TaxText::amountTooLarge() << '\n';
        return 2;
    }
    input.amount = *amount;
    input.afterTax = args.has(QStringLiteral("--after-tax"));
    input.chinese = !args.has(QStringLiteral("--foreign"));
    const bool isWage = input.incomeType == CalculatorWageType();

    // Without --db the rates are those of a database as delivered, made in memory; with it,
    // those of that file (its deductions may have been changed), and its tax method unless
    // --method names one.
    Database db;
    const QString path = args.value(QStringLiteral("--db"));
    // The in-memory database is created with an empty password and then given the schema; if
    // either step fails the command exits with 1.
    const bool opened = path.isEmpty()
                            ? db.create(QStringLiteral(":memory:"), QString()) && Schema::createDatabase(db)
                            : db.open(path, DatabasePassword());
    if (!opened) {
        ctx.err << "打开数据库失败: " << db.lastError() << '\n';
        return 1;
    }
    // Precedence: --method first, then the method stored in the database, then Monthly when none
    // is stored.
    input.method = method ? *method : TaxSettingsStore(db).method().value_or(TaxMethod::Monthly);
    const bool today = input.method == TaxMethod::Cumulative;
    if (!CalculatorIncomeTypes(input.method).contains(input.incomeType)) {
        ctx.err << input.incomeType << "只用于累计预扣法\n";
        return 2;
    }
    // Today's law taxes every income by the payee's status; the delivered rules only wages.
    if (!isWage && (args.has(QStringLiteral("--deduction")) ||
                    (!today && args.has(QStringLiteral("--foreign"))))) {
        ctx.err << (today ? "--deduction 只用于工资、薪金\n"
                          : "--deduction 和 --foreign 只用于工资、薪金\n");
        return 2;
    }
    TaxRates rates;
    if (today) {
        rates.load(TaxRates::Kind::Annual, db);
        // Under the cumulative method the default deduction is the base of the annual rate set, or
        // WithholdingSettings::kDefaultBase when that set did not load.
        input.deduction = rates.annual().isLoaded() ? rates.annual().baseMoney()
                                                     : WithholdingSettings::kDefaultBase;
    } else {
        // Monthly method: 800 yuan when chinese is set, 4000 with --foreign.
        input.deduction = input.chinese ? Money::fromYuan(800) : Money::fromYuan(4000);
    }
    if (args.has(QStringLiteral("--deduction"))) {
        const QString text = args.value(QStringLiteral("--deduction"));
        const auto deduction = readAmount(text);
        if (!deduction) {
            ctx.err << "起征点不是有效的数字: " << text << '\n';
            return 2;
        }
        // Same two checks as for --amount, in the same order: the text must parse before its size
        // is tested.
        if (!MoneyTextFits(text)) {
            ctx.err << TaxText::amountTooLarge() << '\n';
            return 2;
        }
        input.deduction = *deduction;
    }

    // The set needed depends on the whole input; rates may already hold the annual set, and
    // failing to load this one exits with 1.
    const TaxRates::Kind kind = CalculatorRateKind(input);
    if (!rates.load(kind, db)) {
        ctx.err << TaxRates::failureMessage(kind) << '\n';
        return 1;
    }
    const auto result = CalculateIncomeTax(rates, input);
    if (!result) {
        ctx.err << TaxRates::failureMessage(kind) << '\n';
        return 1;
    }
    ctx.out << "应纳税金额: " << FormatMoney(result->tax) << '\n';
    // With --after-tax the amount given was after tax, so other is the pre-tax income; otherwise
    // other is the after-tax income.
    ctx.out << (input.afterTax ? "税前收入: " : "税后收入: ") << FormatMoney(result->other) << '\n';
    return 0;
}

// Binds the name "tax", its usage text and the handler together at namespace scope.
const CliCommand command(
    "tax",
    "tax --type 收入类型 --amount 金额 [--after-tax] [--foreign] [--deduction 金额] "
    "[--method 按月计税|累计预扣法] [--db 文件]\n"
    "                            所得税计算器：应纳税金额及税后（或税前）收入",
    tax);

} // namespace

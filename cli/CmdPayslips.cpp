// corvane-cli report payslips YEAR MONTH (--pdf FILE | --xlsx FILE) [--dept CODE] [--emp CODE]:
// the month's payslips (工资条), everyone on the sheet, one department's or one employee's, as
// the window "打印工资条" saves them.

#include "CliSupport.h"

#include "db/Database.h"
#include "maintenance/CorpInfoStore.h"
#include "payslips/PayslipData.h"
#include "payslips/PayslipForm.h"
#include "payslips/PayslipWorkbook.h"
#include "returns/FormOutput.h"
#include "tax/TaxRates.h"

namespace {

// Gets the period and filters, opens the database, loads every tax rate set and the corporate
// record, builds the payslip set, and writes it to the one file that was asked for. Argument
// errors exit with 2, database, load and write failures with 1, and a refusal returns whatever
// CliSupport::refuse gives.
int payslips(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db"), QStringLiteral("--pdf"), QStringLiteral("--xlsx"),
                        QStringLiteral("--dept"), QStringLiteral("--emp")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    const QString pdf = options.value(QStringLiteral("--pdf"));
    const QString xlsx = options.value(QStringLiteral("--xlsx"));
    // pdf.isEmpty() == xlsx.isEmpty() holds when neither option is given or both are, so exactly
    // one of --pdf and --xlsx must carry a path; with "--pdf a.pdf --xlsx b.xlsx" both values are
    // non-empty and the command is rejected.
    if (pos.size() != 2 || pdf.isEmpty() == xlsx.isEmpty()) {
        return ctx.usageError();
    }
    PayslipRequest request;
    if (!CliSupport::parsePeriod(ctx, pos[0], pos[1], request.year, request.month)) {
        return 2;
    }
    request.deptCode = options.value(QStringLiteral("--dept"));
    request.empCode = options.value(QStringLiteral("--emp"));
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    CliMessages messages(ctx.err);
    TaxRates rates;
    LoadEveryTaxRateSet(db, rates, messages);
    // An empty outer optional means the read failed; the inner value is tested again at the next
    // call, so an existing but empty record gives an empty corporate name instead of an error.
    const auto record = CorpInfoStore(db).load();
    if (!record) {
        ctx.err << "读取企业基本信息失败: " << db.lastError() << '\n';
        return 1;
    }
    PayslipLoad load = LoadPayslips(db, rates, *record ? (*record)->corpName : QString(), request);
    // With no set, failed tells an error, printed as is with exit 1, apart from a refusal, which
    // goes through CliSupport::refuse.
    if (!load.set) {
        if (load.failed) {
            ctx.err << load.refusal << '\n';
            return 1;
        }
        return CliSupport::refuse(ctx, load.refusal);
    }
    // Testing only xlsx is enough, because the check above guarantees that exactly one of the two
    // paths is set.
    if (!xlsx.isEmpty()) {
        if (!WritePayslipWorkbook(*load.set, xlsx)) {
            ctx.err << "工资条保存失败！" << '\n';
            return 1;
        }
        return 0;
    }
    // The set is moved into the form, so load.set must not be used after this line.
    const PayslipForm form(std::move(*load.set));
    if (!WriteFormPdf(form, pdf)) {
        ctx.err << "PDF文件保存失败！" << '\n';
        return 1;
    }
    return 0;
}

const CliCommand command("report payslips",
                         "report payslips 年 月 (--pdf 文件 | --xlsx 文件) [--dept 部门编码] "
                         "[--emp 员工编号] [--db 文件]",
                         payslips, true);

} // namespace

// corvane-cli report withholding-2019|efile …: the forms of today's law for a month withheld the
// cumulative way.
//
//   report withholding-2019 YEAR MONTH (--pdf FILE [--a4] | --csv) [--db FILE]
//   report efile YEAR MONTH --xlsx FILE [--db FILE]
//
// withholding-2019 is 个人所得税扣缴申报表, A3 landscape (--a4: the same pages shrunk onto A4
// landscape), or its lines with the 合计 line, every column under its name, as the form prints
// them. efile is the workbook the tax office's withholding client imports.

#include "CliSupport.h"

#include "db/Database.h"
#include "maintenance/CorpInfoStore.h"
#include "returns/EFilingWorkbook.h"
#include "returns/FormOutput.h"
#include "returns/Withholding2019Data.h"
#include "returns/Withholding2019Form.h"

namespace {

struct MonthRun
{
    CliContext &ctx;
    Database db;
    ReturnPeriod period;
};

// Reads the year and month and opens the database; the exit code when that fails.
int openMonth(MonthRun &run, const CliOptions &options)
{
    const QStringList pos = options.positional();
    if (pos.size() != 2) {
        return run.ctx.usageError();
    }
    if (!CliSupport::parsePeriod(run.ctx, pos[0], pos[1], run.period.year, run.period.month)) {
        return 2;
    }
    return CliSupport::openDatabase(run.ctx, run.db) ? 0 : 1;
}

int withholding2019(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db"), QStringLiteral("--pdf")},
                       {QStringLiteral("--csv"), QStringLiteral("--a4")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const bool csv = options.has(QStringLiteral("--csv"));
    const QString pdf = options.value(QStringLiteral("--pdf"));
    if (csv == !pdf.isEmpty() || (csv && options.has(QStringLiteral("--a4")))) {
        return ctx.usageError();
    }
    MonthRun run{ctx, {}, {}};
    if (const int code = openMonth(run, options)) {
        return code;
    }
    Withholding2019::Rows rows = Withholding2019::load(run.db, run.period);
    if (!rows.table) {
        return CliSupport::refuse(ctx, rows.refusal);
    }
    if (csv) {
        QList<QStringList> lines;
        for (int r = 0; r < rows.table->dataRowCount(); ++r) {
            lines << rows.table->rowTexts(r);
        }
        CliSupport::printListing(ctx.out, rows.table->columns(), lines, true);
        return 0;
    }
    const auto record = CorpInfoStore(run.db).load();
    if (!record) {
        ctx.err << "读取企业基本信息失败: " << run.db.lastError() << '\n';
        return 1;
    }
    const WithholdingAgent agent =
        *record ? WithholdingAgent{(*record)->corpName, (*record)->obligorNo, (*record)->taxNo}
                : WithholdingAgent{};
    const Withholding2019Form form(Withholding2019Heading(agent, run.period),
                                   std::move(*rows.table),
                                   options.has(QStringLiteral("--a4"))
                                       ? Withholding2019Form::Paper::A4Shrunk
                                       : Withholding2019Form::Paper::A3);
    if (!WriteFormPdf(form, pdf)) {
        ctx.err << "PDF文件保存失败！" << '\n';
        return 1;
    }
    return 0;
}

int efile(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db"), QStringLiteral("--xlsx")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QString path = options.value(QStringLiteral("--xlsx"));
    if (path.isEmpty()) {
        return ctx.usageError();
    }
    MonthRun run{ctx, {}, {}};
    if (const int code = openMonth(run, options)) {
        return code;
    }
    const QString failure = EFiling::writeWorkbook(run.db, run.period, path);
    if (failure == EFiling::WriteFailed) {
        ctx.err << failure << '\n';
        return 1;
    }
    return failure.isEmpty() ? 0 : CliSupport::refuse(ctx, failure);
}

const CliCommand withholding("report withholding-2019",
                             "report withholding-2019 年 月 (--pdf 文件 [--a4] | --csv) [--db 文件]",
                             withholding2019, true);
const CliCommand efiling("report efile", "report efile 年 月 --xlsx 文件 [--db 文件]", efile);

} // namespace

// corvane-cli wage import: the wage data import wizard from the command line. The same
// readers, checks, messages and write as the wizard; the overwrite question is answered by
// --yes. A refusal prints the wizard's message on standard error and exits with 2; a failure
// of the database or of reading the file exits with 1.

#include "CliSupport.h"

#include "base/Password.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "payroll/ImportConfig.h"
#include "payroll/ImportTableStore.h"
#include "payroll/ImportTextFile.h"
#include "payroll/ImportTexts.h"
#include "payroll/PayrollTexts.h"
#include "payroll/SourceText.h"
#include "payroll/SourceWorkbook.h"
#include "payroll/WageImport.h"
#include "payroll/WageItemRules.h"
#include "tax/TaxRates.h"

#include <QHash>

namespace {

// The command's help text, registered with it below.
const char *const Usage =
    "wage import 文件 --year 年 --month 月 --map \"源列=目的列,…\" [--sheet 工作表]\n"
    "                            [--separator 字符|tab] [--qualifier 字符] [--start-line 行]\n"
    "                            [--config 1-3] [--yes] [--db 文件]\n"
    "                            导入工资数据（目的列“人员编号”为员工编号）；--config 用保存的配置，\n"
    "                            --yes 覆盖该月的草稿；文本文件默认为逗号分隔、双引号识别";

// Options that take a value, as opposed to the one flag --yes.
const QStringList Valued = {
    QStringLiteral("--year"),      QStringLiteral("--month"),     QStringLiteral("--map"),
    QStringLiteral("--sheet"),     QStringLiteral("--separator"), QStringLiteral("--qualifier"),
    QStringLiteral("--start-line"), QStringLiteral("--config"),   QStringLiteral("--db")};
const QStringList Flags = {QStringLiteral("--yes")};

// Empty when the value is not an integer, e.g. "12a" or an empty value.
std::optional<int> number(const CliOptions &a, const QString &option)
{
    bool ok = false;
    const int n = a.value(option).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// "源列=目的列,源列=目的列": nothing when a pair lacks its "=" or a name.
std::optional<QList<ImportPair>> parseMap(const QString &map)
{
    QList<ImportPair> pairs;
    // Empty parts are kept, so a trailing comma gives an empty item that fails; "A=B," and "=B"
    // are both rejected, the second because '=' is at index 0.
    for (const QString &item : map.split(u',')) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq <= 0) {
            return std::nullopt;
        }
        // The text on each side of '=' is trimmed, and only the first '=' splits, so "A=B=C" maps
        // A to "B=C".
        ImportPair p{item.left(eq).trimmed(), item.mid(eq + 1).trimmed()};
        if (p.source.isEmpty() || p.target.isEmpty()) {
            return std::nullopt;
        }
        pairs << p;
    }
    return pairs;
}

using CliSupport::refuse;

// The source file's sheet with the pairs that go with it (the saved ones when the
// configuration's sheet is the one read), or the exit code of the refusal.
struct Source
{
    ImportSourceTable table;
    // Pairs saved with the configuration; empty when they do not belong to the sheet that was
    // read.
    QList<ImportPair> configPairs;
};

std::variant<Source, int> readWorkbook(CliContext &ctx, const CliOptions &a, const QString &path,
                                       const std::optional<ImportConfig> &config)
{
    const auto book = OpenSourceWorkbook(path);
    if (!book) {
        ctx.err << ImportText::ExcelOpenFailed << '\n';
        return 1;
    }
    const QStringList sheets = book->sheetNames();
    // The saved configuration's sheet as found among the workbook's sheets; empty without a
    // configuration.
    const QString configSheet = config ? FindSheet(sheets, config->tableName) : QString();
    QString sheet = a.value(QStringLiteral("--sheet"));
    // Sheet choice: --sheet, else the configuration's sheet, else the first sheet.
    if (sheet.isEmpty()) {
        sheet = !configSheet.isEmpty() ? configSheet : sheets.value(0);
    }
    if (!sheets.contains(sheet)) {
        return refuse(ctx, QStringLiteral("没有工作表“%1”！（可用: %2）")
                               .arg(sheet, sheets.join(QStringLiteral("、"))));
    }
    auto table = book->readSheet(sheet);
    if (!table) {
        ctx.err << SheetReadFailure(book.get()) << '\n';
        return 1;
    }
    Source source{std::move(*table), {}};
    // Saved pairs are kept only when the sheet read is the one they were saved for.
    if (config && configSheet == sheet) {
        source.configPairs = config->pairs;
    }
    return source;
}

std::variant<Source, int> readText(CliContext &ctx, MessageService &messages, const CliOptions &a,
                                   const QString &path, const std::optional<ImportConfig> &config)
{
    bool tooLarge = false;
    const auto text = ReadSourceText(path, &tooLarge);
    if (!text) {
        ctx.err << (tooLarge ? ImportText::TextTooLarge : ImportText::TextOpenFailed) << '\n';
        return 1;
    }
    TextImportSettings settings{QStringLiteral(","), QStringLiteral("\""), 1};
    if (config) {
        // A configuration with no separator keeps the default separator and qualifier, while its
        // start line is always taken.
        if (config->separate != ImportSeparator::None) {
            settings.separator = SeparatorText(config->separate, config->separateTxt);
            settings.qualifier = config->txtIdentify;
        }
        settings.startLine = config->startLineValue();
    }
    if (a.has(QStringLiteral("--separator"))) {
        const QString s = a.value(QStringLiteral("--separator"));
        // The word tab stands for a tab character; any other text is used as it is.
        settings.separator = s == QLatin1String("tab") ? QStringLiteral("\t") : s;
    }
    if (a.has(QStringLiteral("--qualifier"))) {
        settings.qualifier = a.value(QStringLiteral("--qualifier"));
    }
    if (a.has(QStringLiteral("--start-line"))) {
        const auto line = number(a, QStringLiteral("--start-line"));
        // The accepted range runs from 1 to MaxStartLine inclusive.
        if (!line || *line < 1 || *line > ImportConfigs::MaxStartLine) {
            return refuse(ctx, QStringLiteral("--start-line 应为 1 到 %1 的整数")
                                   .arg(ImportConfigs::MaxStartLine));
        }
        settings.startLine = *line;
    }
    auto table = ImportTextFile(text->text, SplitTextLines(text->text), settings, messages);
    // messages is passed in for the import's own refusals; when no table comes back the command
    // exits with 2.
    if (!table) {
        return 2;
    }
    // For text files the saved pairs always come with the table, since there is no sheet to match.
    return Source{std::move(*table), config ? config->pairs : QList<ImportPair>()};
}

int wageImport(CliContext &ctx)
{
    CliOptions a(Valued, Flags);
    if (!ctx.parse(a)) {
        return 2;
    }
    // At most one positional word is allowed, and it names the file.
    if (a.positional().size() > 1) {
        ctx.err << "多余的参数: " << a.positional().mid(1).join(u' ') << '\n';
        return ctx.usageError();
    }
    CliMessages messages(ctx.err);
    // The one question, whether to overwrite the month's draft, is answered by --yes; without
    // it the question is the refusal.
    const bool yes = a.has(QStringLiteral("--yes"));
    // Captures yes by value; true answers the overwrite question, and otherwise there is no
    // answer.
    messages.answer = [yes](const QString &) -> std::optional<bool> {
        if (yes) {
            return true;
        }
        return std::nullopt;
    };

    std::optional<ImportConfig> config;
    if (a.has(QStringLiteral("--config"))) {
        const auto slot = number(a, QStringLiteral("--config"));
        // The slot must lie between 1 and Slots; a slot with nothing saved is a refusal, and one
        // that cannot be read is a failure.
        if (!slot || *slot < 1 || *slot > ImportConfigs::Slots) {
            return refuse(ctx, QStringLiteral("--config 应为 1 到 %1").arg(ImportConfigs::Slots));
        }
        if (!ImportConfigs::exists(*slot)) {
            return refuse(ctx, ImportText::ConfigMissing);
        }
        config = ImportConfigs::read(*slot);
        if (!config) {
            ctx.err << ImportText::ConfigReadFailed << '\n';
            return 1;
        }
    }
    // File precedence: the positional word, then the configuration's file name; an empty result
    // leads to the ChooseFile refusal below.
    const QString path = !a.positional().isEmpty() ? a.positional().first()
                         : config                 ? config->fileName
                                                  : QString();
    const auto year = number(a, QStringLiteral("--year"));
    const auto month = number(a, QStringLiteral("--month"));
    // Year and month are both required: a year outside 1900 to 2500 or a month outside 1 to 12
    // gets ChooseMonth.
    if (!year || !month || *year < 1900 || *year > 2500 || *month < 1 || *month > 12) {
        return refuse(ctx, ImportText::ChooseMonth);
    }
    if (path.isEmpty()) {
        return refuse(ctx, ImportText::ChooseFile);
    }
    std::optional<QList<ImportPair>> map;
    // A --map that is given replaces the configuration's pairs later on.
    if (a.has(QStringLiteral("--map"))) {
        map = parseMap(a.value(QStringLiteral("--map")));
        if (!map) {
            return refuse(ctx, QStringLiteral("--map 的格式为 \"源列=目的列,源列=目的列\""));
        }
    }

    Database db;
    if (!db.open(CliArgs::databasePath(a), DatabasePassword())) {
        ctx.err << "打开数据库失败: " << db.lastError() << '\n';
        return 1;
    }
    // The database is brought up to date before rates and columns are read from it.
    CliSupport::bringUpToDate(ctx.err, db);
    TaxRates rates;
    LoadEveryTaxRateSet(db, rates, messages);
    // The catalogue's items are columns of Wage before anything is paired with them, as the
    // wage window makes them when it opens.
    if (!AddMissingItemColumns(db)) {
        messages.showError(WageText::UpdateWageFailed);
        return 1;
    }
    WageImportStore store(db);
    // agreed is handed on to ImportWageMonth, telling it whether the month is new or its draft is
    // to be overwritten.
    const ImportMonthCheck agreed = CheckImportMonth(store, messages, *year, *month);
    switch (agreed) {
    case ImportMonthCheck::Failed:
        return 1;
    case ImportMonthCheck::Refused:
        // A refusal that follows a reported failure exits with 1, otherwise with 2.
        return messages.failed() ? 1 : 2;
    case ImportMonthCheck::NewMonth:
    case ImportMonthCheck::OverwriteDraft:
        break;
    }

    // The file's kind picks the reader; each reader returns either the source or an exit code.
    auto read = IsWorkbookFile(path) ? readWorkbook(ctx, a, path, config)
                                     : readText(ctx, messages, a, path, config);
    if (const int *code = std::get_if<int>(&read)) {
        return *code;
    }
    const Source &source = std::get<Source>(read);
    // From the copy into importE to the computed month, one unit: a refusal or a kill
    // anywhere leaves the file as it was.
    Transaction tx(db);
    // An inactive transaction and a failed copy give the same message and exit with 1.
    if (!tx.isActive() || !ImportTableStore(db).fill(source.table)) {
        ctx.err << ImportText::CopyFailed << '\n';
        return 1;
    }
    // --map takes precedence over the configuration's pairs; without either the list is empty.
    const auto rows = BuildImportRows(db, messages, map ? *map : source.configPairs);
    if (!rows) {
        return 2;
    }
    CountingProgress progress;
    switch (ImportWageMonth(db, rates, messages, *year, *month, agreed, *rows, progress, path)) {
    case ImportWriteResult::Duplicates:
        // Duplicate employee codes are listed on standard error before the command exits with 2.
        ctx.err << "重复的人员编号: " << rows->duplicates.join(QStringLiteral("、")) << '\n';
        return 2;
    case ImportWriteResult::Refused:
        return 2;
    case ImportWriteResult::Failed:
        return 1;
    case ImportWriteResult::Written:
        break;
    }
    // Nothing is kept unless the commit succeeds; a failed commit prints the message and then the
    // database's error.
    if (!tx.commit()) {
        messages.showError(ImportText::WriteFailed);
        ctx.err << db.lastError() << '\n';
        return 1;
    }
    // The rows written are printed both as lines imported and as people computed; rows whose code
    // matched no employee are counted separately.
    const qint64 written = qint64(rows->rows.size());
    ctx.out << QStringLiteral("已导入%1年%2月的工资数据: %3行").arg(*year).arg(*month).arg(written);
    if (rows->unknownRows > 0) {
        ctx.out << QStringLiteral("（%1行的人员编号没有对应的员工，未导入）").arg(rows->unknownRows);
    }
    ctx.out << '\n';
    ctx.out << QStringLiteral("已计算%1年%2月工资，%3人\n").arg(*year).arg(*month).arg(written);
    return 0;
}

// Registers wage import with Usage as its help text.
const CliCommand command("wage import", Usage, wageImport);

} // namespace

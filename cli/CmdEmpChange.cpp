// corvane-cli emp edit|leave|delete: what the employee dialog's "修改" and the browser's "删除"
// do, with their checks and messages. Questions (renaming an employee, confirming a delete)
// are answered yes: whoever types the command has decided.

#include "CliSupport.h"

#include "base/AppEnv.h"
#include "db/Database.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"

namespace {

// Every edit option takes a value; the plain names (--tel, --address and the like) overwrite the
// matching field of the loaded row.
const QStringList kEditOptions{"--db",     "--name",        "--idcard", "--sex",
                               "--type",   "--nationality", "--tel",    "--address",
                               "--remark", "--bank",        "--card",   "--start"};

// Maps a save result to the exit code: 0 when it passed, 1 for query or save failures of the
// database, and 2 for every other check, which is a refusal of the input.
int exitOf(const EmpCheckResult &r)
{
    switch (r.check) {
    case EmpCheck::Ok:
        return 0;
    case EmpCheck::QueryFailed:
    case EmpCheck::SaveFailed:
        return 1;
    default:
        return 2;
    }
}

// The employee's row as the dialog loads it, or the exit code after telling why not.
std::optional<EmployeeRecord> loadEmployee(CliContext &ctx, EmployeeStore &store,
                                           const QString &code, int &exitCode)
{
    // The code is trimmed before the lookup. An empty optional means the query failed, an empty
    // list means no such employee, and only the first row is used when several come back.
    const auto rows = store.byId(code.trimmed());
    if (!rows) {
        ctx.err << EmpText::QueryFailed << '\n' << store.database().lastError() << '\n';
        exitCode = 1;
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        exitCode = CliSupport::refuse(ctx, EmpText::NotFound);
        return std::nullopt;
    }
    return rows->first();
}

// The dialog opened on the row: its fields, its state and the dates it shows.
EmpInput inputFor(const EmployeeRecord &e, EmpEditState &state)
{
    // The state records the row as loaded (its department, trimmed name and stored end date);
    // `adding = false` marks the save as a change of an existing employee.
    state.adding = false;
    state.deptId = e.deptId;
    state.loadedName = e.empName.trimmed();
    state.storedEndDate = e.endDate;
    EmpInput in;
    in.fields = e;
    // Only empState 1 counts as in service.
    in.inService = e.empState == 1;
    // A missing entry date shows as today, as the dialog would fill it.
    in.entryDate = e.startDate.isValid() ? e.startDate : Today();
    // The departure date comes from the stored end date only for someone out of service whose end
    // date is valid; otherwise it is today. For example, someone in service with an end date on
    // file still gets today.
    in.departureDate = in.inService || !e.endDate.isValid() ? Today() : e.endDate;
    return in;
}

// `done` is UTF-8 text, printed with the employee code when the save succeeds.
int saveEdited(CliContext &ctx, EmployeeStore &store, const EmpInput &in, const EmpEditState &state,
               const char *done)
{
    // SaveEmp's own messages and refusals go to stderr through this object, so nothing more is
    // printed here for a refused input.
    CliMessages messages(ctx.err);
    const EmpCheckResult r = SaveEmp(store, messages, in, state);
    if (r.ok()) {
        ctx.out << QString::fromUtf8(done) << ' ' << in.fields.empId << '\n';
    } else if (exitOf(r) == 1) {
        ctx.err << store.database().lastError() << '\n';
    }
    return exitOf(r);
}

int edit(CliContext &ctx)
{
    CliOptions options(kEditOptions);
    if (!ctx.parse(options)) {
        return 2;
    }
    if (options.positional().size() != 1) {
        return ctx.usageError();
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    EmployeeStore store(db);
    // Set by loadEmployee only when it returns nothing; it is then the exit code.
    int code = 0;
    const auto stored = loadEmployee(ctx, store, options.positional().first(), code);
    if (!stored) {
        return code;
    }
    EmpEditState state;
    EmpInput in = inputFor(*stored, state);
    EmployeeRecord &f = in.fields;
    // Copies an option into the field only when it was given, so every omitted option keeps the
    // value loaded from the row.
    const auto take = [&](const char *option, QString &field) {
        if (options.has(QString::fromLatin1(option))) {
            field = options.value(QString::fromLatin1(option));
        }
    };
    take("--name", f.empName);
    take("--idcard", f.idCardNo);
    take("--tel", f.tel);
    take("--address", f.address);
    take("--remark", f.remark);
    take("--bank", f.bankName);
    take("--card", f.cardNo);
    // The sex is checked only when it is given; a stored value is not rechecked here.
    if (options.has(QStringLiteral("--sex"))) {
        f.sex = options.value(QStringLiteral("--sex"));
        if (f.sex != QStringLiteral("男") && f.sex != QStringLiteral("女")) {
            return CliSupport::refuse(ctx, QStringLiteral("性别只能为\"男\"或\"女\"！"));
        }
    }
    if (options.has(QStringLiteral("--type"))) {
        const QString type = options.value(QStringLiteral("--type"));
        // The type must be one of the two accepted types; anything else is refused before any
        // field is saved.
        if (type != kDomestic && type != kForeign) {
            return CliSupport::refuse(ctx, QStringLiteral("员工类型只能为\"中方\"或\"外方\"！"));
        }
        // Choosing another type in the dialog puts that type's nationality in its box.
        if (type != f.empType.trimmed()) {
            // Runs only on an actual change, compared with the trimmed stored type, so repeating
            // the current type keeps the stored nationality.
            f.nationality = NationalityDefault(type);
        }
        f.empType = type;
    }
    // Taken after the type, so an explicit --nationality wins over the default a type change put
    // in.
    take("--nationality", f.nationality);
    if (options.has(QStringLiteral("--start"))) {
        // The dialog lets the entry date change only for staff in service.
        if (!in.inService) {
            return CliSupport::refuse(ctx, QStringLiteral("离职员工的入职日期不能修改！"));
        }
        // Only ISO yyyy-mm-dd is read; any other text gives an invalid date and the refusal below.
        in.entryDate = QDate::fromString(options.value(QStringLiteral("--start")), Qt::ISODate);
        if (!in.entryDate.isValid()) {
            return CliSupport::refuse(ctx, QStringLiteral("日期格式应为yyyy-mm-dd！"));
        }
    }
    return saveEdited(ctx, store, in, state, "已修改员工");
}

int leave(CliContext &ctx)
{
    CliOptions options({"--db", "--date"});
    if (!ctx.parse(options)) {
        return 2;
    }
    // Both the employee code and --date are required; anything else prints the usage.
    if (options.positional().size() != 1 || !options.has(QStringLiteral("--date"))) {
        return ctx.usageError();
    }
    // The date is checked before the database is opened, so a bad date never touches it.
    const QDate date = QDate::fromString(options.value(QStringLiteral("--date")), Qt::ISODate);
    if (!date.isValid()) {
        return CliSupport::refuse(ctx, QStringLiteral("日期格式应为yyyy-mm-dd！"));
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    EmployeeStore store(db);
    int code = 0;
    const auto stored = loadEmployee(ctx, store, options.positional().first(), code);
    if (!stored) {
        return code;
    }
    EmpEditState state;
    EmpInput in = inputFor(*stored, state);
    // Leaving is a normal edit of the loaded row with only the service state and departure date
    // changed, so SaveEmp applies the dialog's rules to it.
    in.inService = false;
    in.departureDate = date;
    return saveEdited(ctx, store, in, state, "已办理离职");
}

int remove(CliContext &ctx)
{
    CliOptions options({"--db"});
    if (!ctx.parse(options)) {
        return 2;
    }
    if (options.positional().size() != 1) {
        return ctx.usageError();
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    EmployeeStore store(db);
    int code = 0;
    const auto stored = loadEmployee(ctx, store, options.positional().first(), code);
    if (!stored) {
        return code;
    }
    CliMessages messages(ctx.err);
    // DeleteEmp prints its own questions' outcomes and refusals through `messages`. InUse
    // therefore only sets the exit code, and Failed adds the database's error.
    switch (DeleteEmp(store, messages, stored->empId)) {
    case EmpDeleteResult::Deleted:
        ctx.out << "已删除员工 " << stored->empId << '\n';
        return 0;
    case EmpDeleteResult::InUse:
        return 2;
    case EmpDeleteResult::Failed:
        ctx.err << db.lastError() << '\n';
        return 1;
    }
    // Reached only for a result the switch does not list.
    return 1;
}

// Each command is registered under its two-word name with the help line shown for it.
const CliCommand editCommand("emp edit",
                             "emp edit 编号 [--name 姓名] [--idcard 号码] [--sex 男|女] "
                             "[--type 中方|外方] [--nationality 国籍] [--tel] [--address] "
                             "[--remark] [--bank] [--card] [--start yyyy-mm-dd]  [--db 文件]  "
                             "修改员工信息",
                             edit);
const CliCommand leaveCommand("emp leave",
                              "emp leave 编号 --date yyyy-mm-dd  [--db 文件]  员工离职", leave);
const CliCommand deleteCommand("emp delete", "emp delete 编号  [--db 文件]  删除员工", remove);

} // namespace

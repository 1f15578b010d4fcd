// corvane-cli emp id-type EMPID [TYPE|默认]: the employee's 证件类型, as the 2019 return and
// the e-filing workbook print it. Without a type it prints the one he has; "默认" lets it
// follow from his ID number again.

#include "CliSupport.h"

#include "base/Password.h"
#include "base/SafeText.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "org/IdType.h"

namespace {

// The word that clears the stored type, so that the type follows from the ID number again.
const QString kDefault = QStringLiteral("默认");

int empIdType(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    // One positional only shows the type; a second one also changes it.
    if (pos.isEmpty() || pos.size() > 2) {
        return ctx.usageError();
    }
    const bool change = pos.size() == 2;
    const QString wanted = change ? pos[1].trimmed() : QString();
    // The wanted type is checked before the database is opened. The refusal lists every known name
    // joined by "、", plus the "默认" choice.
    if (change && wanted != kDefault && !IsIdTypeName(wanted)) {
        return CliSupport::refuse(ctx, IdTypeText::Unknown + IdTypeNames().join(u'、') +
                                           QStringLiteral("（或“默认”）"));
    }
    Database db;
    if (!CliSupport::openDatabase(ctx, db)) {
        return 1;
    }
    EmployeeStore store(db);
    // The read, the change, the log entry and the commit share one transaction. If it did not
    // start, the lookup is skipped and reported as a query failure.
    Transaction tx(db);
    const auto found = tx.isActive() ? store.byId(pos[0].trimmed()) : std::nullopt;
    if (!found) {
        ctx.err << EmpText::QueryFailed << '\n' << db.lastError() << '\n';
        return 1;
    }
    if (found->isEmpty()) {
        return CliSupport::refuse(ctx, EmpText::NotFound);
    }
    EmployeeRecord e = found->first();
    if (change) {
        // "默认" stores an empty string, which makes IdTypeOf derive the type from the ID card
        // number.
        e.idType = wanted == kDefault ? QString() : wanted;
        const QString type = IdTypeOf(e.idType, e.idCardNo);
        // Setting the type, logging it and committing run in this order; the first failure stops
        // the rest, so nothing is committed, and the save-failed text is printed.
        if (!store.setIdType(e.empId, e.idType) ||
            !LogOperation(db, LogKind::EmpChanged,
                          e.empId + u' ' + e.empName + QStringLiteral("，证件类型：") + type) ||
            !tx.commit()) {
            ctx.err << db.failureText(EmpText::SaveFailed) << '\n';
            return 1;
        }
    }
    // The printed type is the effective one from IdTypeOf, both after a change and when only
    // showing.
    ctx.out << EscapeForListing(e.empId) << '\t' << EscapeForListing(e.empName) << '\t'
            << IdTypeOf(e.idType, e.idCardNo) << '\n';
    return 0;
}

const CliCommand idType("emp id-type", "emp id-type 员工编号 [证件类型|默认] [--db 文件]",
                        empIdType);

} // namespace

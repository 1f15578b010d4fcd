/*
 * Imports employees from a UTF-8 CSV file in one all-or-nothing pass. ImportEmployees builds an
 * Import, which reads and parses the file, maps the header cells to known columns, then checks
 * every data line against the database's departments and codes and against the lines accepted
 * before it. Each refused line adds a numbered problem, and any problem stops the import before
 * anything is written. Only when every line passes are the rows inserted and the import logged in
 * one transaction. The result carries the problems, a failure text or the count imported.
 */
#include "org/EmployeeImport.h"

#include "base/AppEnv.h"
#include "base/CodeFold.h"
#include "base/CsvReader.h"
#include "base/MessageService.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "org/DepartmentStore.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QStringList kColumns{"EmpID",   "EmpName",     "DeptID",   "IDCardNo",  "Sex",
                           "EmpType", "nationality", "EmpState", "StartDate", "EndDate",
                           "Address", "Tel",         "BankName", "CardNo",    "Remark"};
const QStringList kRequired{"EmpID", "EmpName", "DeptID", "IDCardNo"};

// Key for comparing codes: the trimmed code put through FoldCode, so codes that fold alike share
// one entry in m_codes and m_departments.
QString codeKey(const QString &code)
{
    return FoldCode(code.trimmed());
}

// Keeps what the checks would have shown, to report it against the line.
class LineMessages final : public MessageService
{
public:
    void showError(const QString &text) override { last = text; }
    void showWarning(const QString &text) override { last = text; }
    void showInfo(const QString &text) override { last = text; }
    // Answers every question yes without asking anyone, so an import never stops for a dialog on a
    // line.
    bool askYesNo(const QString &) override { return true; }
    QString last;
};

class Import
{
public:
    explicit Import(Database &db) : m_db(db) {}
    EmpImportResult run(const QString &path);

private:
    bool readHeader(const CsvRecord &header);
    // The row of one line, or the reason it is refused.
    std::optional<EmployeeRecord> readLine(const CsvRecord &line, QString &reason);
    // Text of a named column on this line; empty when the header lacks that optional column or the
    // line has no field at its index.
    QString field(const CsvRecord &line, const char *column) const
    {
        const int i = m_index.value(QString::fromLatin1(column), -1);
        return i < 0 ? QString() : line.fields.value(i);
    }
    bool has(const char *column) const { return m_index.contains(QString::fromLatin1(column)); }

    Database &m_db;
    QHash<QString, int> m_index;           // column name as in kColumns -> field index
    QHash<QString, QString> m_departments; // folded code -> code
    // Filled with the database's codes first, then with each accepted line's code, so a code
    // repeated later in the file is refused as well.
    QSet<QString> m_codes;                 // folded codes taken
    QDate m_today = Today();               // asked once: the clock reads the time zone
    EmpImportResult m_result;
};

// Matches each trimmed header cell to kColumns regardless of case and records its index under the
// kColumns spelling, so a cell empid maps to EmpID. Unknown, repeated and missing required columns
// become problems, while optional columns may be absent. Returns true only if nothing was
// recorded, and at this point any problem can only come from the header.
bool Import::readHeader(const CsvRecord &header)
{
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields[i].trimmed();
        const auto known = std::find_if(kColumns.begin(), kColumns.end(), [&](const QString &c) {
            return c.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known == kColumns.end()) {
            m_result.problems << QStringLiteral("第%1行: 未知的列“%2”").arg(header.line).arg(name);
        } else if (m_index.contains(*known)) {
            m_result.problems << QStringLiteral("第%1行: 列“%2”重复").arg(header.line).arg(name);
        } else {
            m_index.insert(*known, i);
        }
    }
    for (const QString &c : kRequired) {
        if (!m_index.contains(c)) {
            m_result.problems << QStringLiteral("第%1行: 缺少列“%2”").arg(header.line).arg(c);
        }
    }
    return m_result.problems.isEmpty();
}

std::optional<EmployeeRecord> Import::readLine(const CsvRecord &line, QString &reason)
{
    // Header problems stop the import, so m_index holds one entry per header cell here; a line
    // with a different number of fields is refused rather than read by position.
    if (line.fields.size() != m_index.size()) {
        reason = QStringLiteral("列数与标题行不符");
        return std::nullopt;
    }
    const QString dept = field(line, "DeptID").trimmed();
    // The root code gets the choose-a-department reason rather than not-found, because it is kept
    // out of m_departments.
    if (dept.isEmpty() || dept == kRootDeptId) {
        reason = QStringLiteral("请选择部门！");
        return std::nullopt;
    }
    // Looks the code up folded but keeps the stored spelling, so the saved row names the
    // department as the database does.
    const QString deptId = m_departments.value(codeKey(dept));
    if (deptId.isEmpty()) {
        reason = QStringLiteral("未找到该部门！");
        return std::nullopt;
    }
    EmpInput in;
    in.fields.empId = field(line, "EmpID");
    in.fields.empName = field(line, "EmpName");
    in.fields.idCardNo = field(line, "IDCardNo");
    // Blank sex and type take their defaults before the checks, so only a non-blank value outside
    // the two allowed ones refuses the line.
    const QString sex = field(line, "Sex").trimmed();
    in.fields.sex = sex.isEmpty() ? QStringLiteral("男") : sex;
    const QString type = field(line, "EmpType").trimmed();
    in.fields.empType = type.isEmpty() ? kDomestic : type;
    if (in.fields.sex != QStringLiteral("男") && in.fields.sex != QStringLiteral("女")) {
        reason = QStringLiteral("性别只能为\"男\"或\"女\"！");
        return std::nullopt;
    }
    if (in.fields.empType != kDomestic && in.fields.empType != kForeign) {
        reason = QStringLiteral("员工类型只能为\"中方\"或\"外方\"！");
        return std::nullopt;
    }
    // A blank or absent nationality falls back to the default for the employee type; a filled one
    // is kept untrimmed.
    in.fields.nationality = has("nationality") && !field(line, "nationality").trimmed().isEmpty()
                                ? field(line, "nationality")
                                : NationalityDefault(in.fields.empType);
    in.fields.address = field(line, "Address");
    in.fields.tel = field(line, "Tel");
    in.fields.bankName = field(line, "BankName");
    in.fields.cardNo = field(line, "CardNo");
    in.fields.remark = field(line, "Remark");
    const QString state = field(line, "EmpState").trimmed();
    if (state.isEmpty() || state == QLatin1String("1") || state == QStringLiteral("在职")) {
        in.inService = true;
    } else if (state == QLatin1String("0") || state == QStringLiteral("离职")) {
        in.inService = false;
    } else {
        reason = QStringLiteral("在职状态只能为1(在职)或0(离职)！");
        return std::nullopt;
    }
    // A blank date becomes today; any other text must follow yyyy-MM-dd or the QDate is invalid
    // and the line is refused.
    const auto date = [&](const char *column, QDate &out) {
        const QString text = field(line, column).trimmed();
        out = text.isEmpty() ? m_today : QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return out.isValid();
    };
    if (!date("StartDate", in.entryDate) || !date("EndDate", in.departureDate)) {
        reason = QStringLiteral("日期格式应为yyyy-mm-dd！");
        return std::nullopt;
    }
    EmpEditState editState;
    editState.deptId = deptId;
    LineMessages messages;
    // Answers from m_codes alone, never the database, so it always has a value and also sees the
    // earlier lines of this file.
    const auto taken = [&](const QString &code) -> std::optional<bool> {
        return m_codes.contains(codeKey(code));
    };
    if (!CheckEmpInput(taken, messages, in, editState).ok()) {
        reason = messages.last;
        return std::nullopt;
    }
    const EmployeeRecord record = EmpRecordToSave(in, editState);
    // The code is reserved only after the line passes, so a refused line does not block a later
    // line with the same code.
    m_codes.insert(codeKey(record.empId));
    return record;
}

EmpImportResult Import::run(const QString &path)
{
    QString error;
    const auto text = ReadUtf8File(path, &error);
    const auto records = text ? ParseCsv(*text, &error) : std::nullopt;
    if (!records) {
        m_result.problems << error;
        return m_result;
    }
    if (records->isEmpty()) {
        m_result.problems << QStringLiteral("文件中没有标题行！");
        return m_result;
    }
    if (!readHeader(records->first())) {
        return m_result;
    }
    EmployeeStore employees(m_db);
    const auto codes = employees.allCodes();
    const auto departments = DepartmentStore(m_db).allRows();
    // Either read failing ends the import with the database's error text in failure rather than in
    // problems.
    if (!codes || !departments) {
        m_result.failure = EmpText::QueryFailed + u'\n' + m_db.lastError();
        return m_result;
    }
    for (const QString &c : *codes) {
        m_codes.insert(codeKey(c));
    }
    for (const DeptRecord &d : *departments) {
        // Root and flagged departments are left out, so lines naming them find no department.
        if (d.deptId != kRootDeptId && !d.deleted) {
            m_departments.insert(codeKey(d.deptId), d.deptId);
        }
    }
    QList<EmployeeRecord> rows;
    rows.reserve(records->size() - 1);
    for (qsizetype i = 1; i < records->size(); ++i) {
        const CsvRecord &line = records->at(i);
        QString reason;
        if (const auto record = readLine(line, reason)) {
            rows << *record;
        } else {
            // Each refusal carries the parser's line number, e.g. 第5行: 请选择部门！. Reading goes on, so
            // every bad line is reported in one pass.
            m_result.problems << QStringLiteral("第%1行: %2").arg(line.line).arg(reason);
        }
    }
    if (!m_result.problems.isEmpty()) {
        return m_result;
    }
    Transaction tx(m_db);
    // Inserting, logging the file name with the count, and committing all run under one
    // transaction. If any step fails, the commit is never reached and failure carries the database
    // error.
    if (!tx.isActive() || !employees.insertAll(rows) ||
        !LogOperation(
            m_db, LogKind::EmpImported,
            QStringLiteral("%1，%2人").arg(QFileInfo(path).fileName()).arg(rows.size())) ||
        !tx.commit()) {
        m_result.failure = EmpText::SaveFailed + u'\n' + m_db.lastError();
        return m_result;
    }
    m_result.imported = int(rows.size());
    return m_result;
}

} // namespace

EmpImportResult ImportEmployees(Database &db, const QString &csvPath)
{
    return Import(db).run(csvPath);
}

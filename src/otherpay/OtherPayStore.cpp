/*
 * Reads and writes the TaxIncome ledger rows that are not wage, bonus or back-pay rows, and looks
 * up the income types and the person a payment is for. The list reads, the update and the delete
 * all carry kOtherPaymentsOnly, whose three placeholders withWageTypes fills. For reads they go
 * before the caller's parameters, because the filter sits in kSelect ahead of the caller's where
 * text. For update and delete they go after, because the filter closes the statement. read maps
 * each result row into an OtherPayment by column position, and list and byId supply only the where
 * tail. A failed statement comes back as nullopt or false.
 */
#include "otherpay/OtherPayStore.h"

#include "db/Database.h"
#include "org/DepartmentStore.h"
#include "org/EmployeeStore.h"
#include "otherpay/OtherPayTexts.h"
#include "tax/TaxLedger.h"

namespace {

// Wage, bonus and back-pay rows are out of reach of everything here.
const QString kOtherPaymentsOnly = QStringLiteral("coalesce(TaxType, '') not in (?, ?, ?) ");

// The list's columns, in the order the window shows them.
const QString kSelect =
    QStringLiteral(
        "select a.ID, a.EmpName, a.EmpId, a.EmpCardNo, a.EmpType, a.TaxType, a.DeptID, b.DeptName, "
        "a.Address, a.TaxRate, a.TakeOutMoney, a.TaxNumber, a.TaxDate, a.Income, a.TaxIncome, "
        "a.ReceiveTaxMoney, a.MinusFare, a.TaxMoney, a.OughtTaxMoney, a.TaxYear, a.TaxMonth "
        "from TaxIncome a join Department b on a.DeptID = b.DeptID where ") +
    kOtherPaymentsOnly;

// Says which side of the caller's parameters the three type values go on. It must match where
// kOtherPaymentsOnly sits in the statement text, or the values bind to the wrong placeholders.
enum Where { Prepend, Append };
// The parameters of a statement with kOtherPaymentsOnly before or after the others.
QVariantList withWageTypes(const QVariantList &params, Where where = Prepend)
{
    const QVariantList types{OtherPayText::WageTax, OtherPayText::Bonus, OtherPayText::BackPay};
    // Example: withWageTypes({2005, 3}) gives WageTax, Bonus, BackPay, 2005, 3, while
    // withWageTypes({7}, Append) gives 7, WageTax, Bonus, BackPay.
    return where == Prepend ? types + params : params + types;
}

QVariant money(Money m)
{
    // Wraps a Money in a QVariant so amounts can sit in the parameter lists below.
    return QVariant::fromValue(m);
}

} // namespace

std::optional<QList<OtherPayment>> OtherPayStore::read(const QString &where,
                                                       const QVariantList &params)
{
    // `where` is appended right after the filter, so it must begin with "and", and its
    // placeholders come after the three type values.
    const auto rows = m_db.query(kSelect + where, withWageTypes(params));
    if (!rows) {
        return std::nullopt;
    }
    QList<OtherPayment> result;
    // The column indices below follow kSelect's column order, so adding or moving a column there
    // means shifting every index after it.
    result.reserve(rows->rowCount());
    for (int r = 0; r < rows->rowCount(); ++r) {
        OtherPayment p;
        p.id = rows->value(r, 0).toLongLong();
        p.empName = rows->text(r, 1);
        p.empId = rows->text(r, 2);
        p.empCardNo = rows->text(r, 3);
        p.empType = rows->text(r, 4);
        p.taxType = rows->text(r, 5);
        p.deptId = rows->text(r, 6);
        p.deptName = rows->text(r, 7);
        p.address = rows->text(r, 8);
        p.taxRate = rows->money(r, 9);
        p.takeOutMoney = rows->money(r, 10);
        p.taxNumber = rows->text(r, 11);
        p.taxDate = rows->text(r, 12);
        p.income = rows->money(r, 13);
        p.taxIncome = rows->money(r, 14);
        p.receiveTaxMoney = rows->money(r, 15);
        p.minusFare = rows->money(r, 16);
        p.taxMoney = rows->money(r, 17);
        p.oughtTaxMoney = rows->money(r, 18);
        // Year and month are read as 64-bit values and narrowed to int.
        p.taxYear = int(rows->value(r, 19).toLongLong());
        p.taxMonth = int(rows->value(r, 20).toLongLong());
        result.append(p);
    }
    return result;
}

std::optional<QList<OtherPayment>> OtherPayStore::list(int year, int month)
{
    // Rows are ordered by department, then employee, then ID, so one person's payments stay
    // together in a stable order.
    return read(QStringLiteral("and a.TaxYear = ? and a.TaxMonth = ? "
                               "order by a.DeptID, a.EmpId, a.ID"),
                {year, month});
}

std::optional<QList<OtherPayment>> OtherPayStore::byId(qint64 id)
{
    // An ID that belongs to a wage-ledger row gives an empty list, not nullopt, because the filter
    // drops the row.
    return read(QStringLiteral("and a.ID = ?"), {id});
}

std::optional<QStringList> OtherPayStore::incomeTypes()
{
    // Only WageTax is excluded from the offered types here, and rows come in dictionary insertion
    // order. Empty type names are skipped below.
    const auto rows = m_db.query(
        QStringLiteral("select TaxType from Dict_TaxType where TaxType <> ? order by rowid"),
        {OtherPayText::WageTax});
    if (!rows) {
        return std::nullopt;
    }
    QStringList types;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QString t = rows->text(r, 0);
        if (!t.isEmpty()) {
            types << t;
        }
    }
    return types;
}

std::optional<QList<PaymentPerson>> OtherPayStore::person(const QString &empId)
{
    // Each matching employee gives one PaymentPerson, and nothing found gives an empty list.
    EmployeeStore employees(m_db);
    const auto found = employees.byId(empId);
    if (!found) {
        return std::nullopt;
    }
    QList<PaymentPerson> result;
    for (const EmployeeRecord &e : *found) {
        // A failed department query fails the whole lookup. A department with no row leaves
        // deptName empty.
        const auto dept = DepartmentStore(m_db).byCode(e.deptId);
        if (!dept) {
            return std::nullopt;
        }
        result.append({e.empId, e.empName, e.deptId,
                       dept->isEmpty() ? QString() : dept->first().deptName, e.idCardNo, e.address,
                       e.empType, e.taxStatus});
    }
    return result;
}

std::optional<qint64> OtherPayStore::insert(const RdTaxIncome &row, const QString &taxNumber)
{
    // The foreign-currency columns, ReceiveTaxMoney and OughtTaxMoney are written as zero and
    // MoneyType as '0'. An empty TaxDate is stored as NULL.
    const bool ok = m_db.exec(
        QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                       "EmpCardNo, EmpType, DeptID, Address, ChinaIncome, ForeignIncome, "
                       "MoneyType, ForeignExchange, ForeignToChinaIncome, FactIncome, Income, "
                       "MinusFare, TaxIncome, TaxRate, TakeOutMoney, TaxMoney, ReceiveTaxMoney, "
                       "OughtTaxMoney, TaxNumber, TaxDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "0, 0, '0', 0, 0, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
        {row.TaxYear, row.TaxMonth, row.TaxType, row.EmpId, row.EmpName, row.EmpCardNo, row.EmpType,
         row.DeptID, row.Address, money(row.FactIncome), money(row.Income), money(row.MinusFare),
         money(row.TaxIncome), money(row.TaxRate), money(row.TakeOutMoney), money(row.TaxMoney),
         taxNumber, row.TaxDate.isEmpty() ? QVariant() : QVariant(row.TaxDate)});
    if (!ok) {
        return std::nullopt;
    }
    // The new row's ID, which SavePayment returns and writes into the log label.
    return m_db.lastInsertId();
}

bool OtherPayStore::update(qint64 id, const RdTaxIncome &row, const QString &taxNumber)
{
    const bool ok =
        m_db.exec(QStringLiteral("update TaxIncome set TaxType = ?, FactIncome = ?, Income = ?, "
                                 "MinusFare = ?, TaxIncome = ?, TaxRate = ?, TakeOutMoney = ?, "
                                 "TaxMoney = ?, TaxNumber = ?, TaxDate = ? where ID = ? and ") +
                      kOtherPaymentsOnly,
                  withWageTypes({row.TaxType, money(row.FactIncome), money(row.Income),
                                 money(row.MinusFare), money(row.TaxIncome), money(row.TaxRate),
                                 money(row.TakeOutMoney), money(row.TaxMoney), taxNumber,
                                 row.TaxDate.isEmpty() ? QVariant() : QVariant(row.TaxDate), id},
                                Append));
    // Requiring exactly one changed row turns a missing ID, or an ID of a wage-ledger row that the
    // filter excludes, into a failure.
    return ok && m_db.changes() == 1;
}

bool OtherPayStore::remove(qint64 id)
{
    // Returns whether the statement ran, not how many rows it removed. The filter keeps
    // wage-ledger rows out of reach.
    return m_db.exec(QStringLiteral("delete from TaxIncome where ID = ? and ") + kOtherPaymentsOnly,
                     withWageTypes({id}, Append));
}

#pragma once

#include "tax/AdditionalDeduction.h"

#include <QList>
#include <QString>

#include <optional>

class Database;
class Statement;

// The SQL of an employee's 专项附加扣除 (AdditionalDeduction) and of his years with 全年6万元减除
// (FullYearDeduction). Codes are the employee's code as Employee holds it. Every query returns
// nothing when the engine failed.
class AdditionalDeductionStore
{
public:
    explicit AdditionalDeductionStore(Database &db) : m_db(db) {}

    Database &database() { return m_db; }

    // The employee's entries, by first month and kind.
    std::optional<QList<AdditionalDeductionEntry>> entriesOf(const QString &empId);
    // Writes a new entry and gives it its id.
    bool insert(AdditionalDeductionEntry &entry);
    // Kind, amount and months of the entry with that id and employee.
    bool update(const AdditionalDeductionEntry &entry);
    // False when the employee has no entry with that id; nothing when the engine failed.
    std::optional<bool> remove(const QString &empId, qint64 id);

    std::optional<QList<int>> fullYearDeductionYears(const QString &empId);
    bool setFullYearDeduction(const QString &empId, int year, bool on);

    // Everything of the employee, when he is deleted.
    bool removeAllOf(const QString &empId);

    // The columns an entry is read from, in the order entry() reads them.
    static const QString &entryColumns();
    // The entry of the statement's current row; nothing for a row this program did not write.
    static std::optional<AdditionalDeductionEntry> entry(const Statement &st);

private:
    Database &m_db;
};

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// 纳税人身份: residents are withheld on the year's cumulated wages, non-residents month by
// month. Foreign staff can be residents (183 days in the country), so the status is its own
// field of the employee; until it is set it follows the employee type.
enum class TaxStatus { Resident, NonResident };

QString TaxStatusName(TaxStatus status);
const QStringList &TaxStatusNames();
std::optional<TaxStatus> ParseTaxStatus(const QString &text);
// The default of an employee type: "中方" residents, everyone else non-residents (as everyone
// but Chinese staff is taxed on the foreign set the delivered way).
TaxStatus DefaultTaxStatus(const QString &empType);
// The status an employee has: the stored one, or the default of his type when none is stored.
TaxStatus TaxStatusOf(const QString &stored, const QString &empType);

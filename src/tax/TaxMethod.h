#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How wages are withheld. The delivered way taxes each month on its own with the monthly
// brackets of the employee type; the cumulative way (the law since 2019) taxes the year's
// income so far on the annual table and withholds the difference to what was withheld before.
// The company chooses one (a setting in the database); every sheet records the method it was
// generated with, so a posted month keeps its figures whatever the setting says later.
enum class TaxMethod { Monthly, Cumulative };

QString TaxMethodName(TaxMethod method);
// The two names in the order the settings page offers them.
const QStringList &TaxMethodNames();
// A stored or typed name: the full names, or "累计预扣法" alone for the cumulative method.
std::optional<TaxMethod> ParseTaxMethod(const QString &text);

#pragma once

#include "base/Money.h"

#include <QHash>
#include <QString>

#include <optional>

class Database;

// The funds an employee paid in a month (the items of type 免税扣除项), as the tax office's
// forms name them: the delivered 养老保险金, 医疗保险金 and 住房公积金 are 基本养老保险费,
// 基本医疗保险费 and 住房公积金; an item named 失业保险金 or 失业保险费 is 失业保险费; any
// other fund item goes under 其他.
enum class FundKind { Pension, Medical, Unemployment, Housing, Other };

FundKind FundKindOf(const QString &itemName);

struct FundSplit
{
    Money pension;
    Money medical;
    Money unemployment;
    Money housing;
    Money other;
    Money &of(FundKind kind);
    Money total() const { return pension + medical + unemployment + housing + other; }
    bool operator==(const FundSplit &) const = default;
};

// Every employee's funds of a posted month (all its runs), by the code as the sheet holds it,
// under the items of the month's snapshot. Nothing when the file could not be read.
std::optional<QHash<QString, FundSplit>> ReadPostedFunds(Database &db, int year, int month);

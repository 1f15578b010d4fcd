#pragma once

#include "payroll/BonusPlan.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

class MessageService;
class WageSheet;

// "年终奖筹划" over the draft sheet of a month withheld the cumulative way: for each resident
// with a bonus, the two ways side by side (BonusPlan.h), the way the sheet takes now, and the
// warning when the bonus lies where a larger one leaves less after tax.
struct BonusPlanRow
{
    int index = -1; // the sheet's row
    QString empId;
    QString empName;
    QString deptName;
    Money bonus;
    BonusWay current = BonusWay::Separate;
    BonusComparison comparison;
};

struct BonusPlan
{
    std::vector<BonusPlanRow> rows;
    QString refusal; // why there is no plan (the sheet is not such a draft, a table is missing)
    bool ok() const { return refusal.isEmpty(); }
};

namespace BonusPlanText {
inline const QString NotCumulative =
    QStringLiteral("只有按累计预扣法计税的草稿工资表才能进行年终奖筹划！");
inline const QString NoBonus = QStringLiteral("本月没有居民个人的一次性奖金！");
inline const QString ApplyFailed = QStringLiteral("年终奖计税方式保存失败！");
// The warning of a bonus in a range where a larger bonus leaves less after tax.
QString TrapWarning(const BonusTrap &trap);
} // namespace BonusPlanText

// The columns of a plan as the window and the command line show them, and a row's texts.
QStringList BonusPlanHeader();
QStringList BonusPlanTexts(const BonusPlanRow &row);

// The plan of the sheet as it is loaded, in the sheet's order.
BonusPlan PlanBonuses(const WageSheet &sheet);

// Takes the chosen way for each (sheet row, way): the rows are computed again and saved, all
// in one transaction with one line in the operations log, after checking under the write lock
// that the month is still a draft. Refusals and failures through `messages`; on a failure
// nothing is kept and the sheet is read again, so that it shows what is stored. True when
// every row takes its way (rows already taking it are left as they are).
bool ApplyBonusWays(WageSheet &sheet, MessageService &messages,
                    const QList<std::pair<int, BonusWay>> &choices);
// The cheaper way of each plan row given.
QList<std::pair<int, BonusWay>> CheaperWays(const std::vector<BonusPlanRow> &rows);

#pragma once

#include "returns/ReturnPeriod.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

class Database;

// The workbook the tax office's withholding client imports for a month withheld the cumulative
// way, its sheets and headings exactly as the client's templates have them:
//   正常工资薪金所得   one row per employee with wages (or back pay) in the month: 本期收入 the
//                     month's income with the back pay paid in it, 本期免税收入, the funds by
//                     kind, the year's special additional deductions by kind;
//   全年一次性奖金收入 one row per bonus taxed on its own (only when the month has one).
// 证件类型 and 证件号码 as the return prints them; amounts as numbers with two decimals, the
// columns the program does not keep left empty; ID numbers as text.
namespace EFiling {

inline const QString WageSheet = QStringLiteral("正常工资薪金所得");
inline const QString BonusSheet = QStringLiteral("全年一次性奖金收入");
QStringList wageHeadings();
QStringList bonusHeadings();

struct Sheets
{
    std::vector<QVariantList> wages;
    std::vector<QVariantList> bonuses;
    QString refusal; // nothing posted the cumulative way that month, or a failed read
};
Sheets load(Database &db, ReturnPeriod period);

// Writes the month into a new workbook at `path` (0600). The refusal or failure's message, or
// empty when it is written.
QString writeWorkbook(Database &db, ReturnPeriod period, const QString &path);
// The sheets loaded (without a refusal) into a new workbook: empty, or the failure's message.
QString writeSheets(const Sheets &sheets, const QString &path);

inline const QString WriteFailed = QStringLiteral("扣缴申报数据导出失败！");

} // namespace EFiling

#pragma once

#include <QString>

// Fixed texts of the tax engine: income types as stored in TaxRate and the messages shown.
namespace TaxText {

inline QString wageTax() { return QStringLiteral("工资所得税"); }
inline QString chinese() { return QStringLiteral("中方"); }
inline QString foreign() { return QStringLiteral("外方"); }
inline QString contract() { return QStringLiteral("承包经营收入"); }
inline QString service() { return QStringLiteral("劳务报酬收入"); }
inline QString netService() { return QStringLiteral("税后劳务报酬收入"); }
inline QString royalty() { return QStringLiteral("稿酬"); }
inline QString royaltyReduction() { return QStringLiteral("稿酬减免"); }
inline QString franchiseLease() { return QStringLiteral("特许权财产租赁"); }
inline QString interest() { return QStringLiteral("利息股息偶然所得"); }
// The band tables of today's law, each its own TaxType (EmpType the same, as the contract and
// labour sets have it), and the TaxBase row of the monthly deduction both wage tables carry.
inline QString annualTable() { return QStringLiteral("综合所得年度"); }
inline QString monthlyTable() { return QStringLiteral("综合所得月度"); }
inline QString servicePrepayTable() { return QStringLiteral("劳务报酬预扣"); }
inline QString businessTable() { return QStringLiteral("经营所得"); }
inline QString comprehensiveBase() { return QStringLiteral("综合所得"); }

inline QString saveFailed() { return QStringLiteral("保存失败！"); }
// The state of a wage sheet that is not yet posted (as Wage.WageState holds it).
inline QString draftState() { return QStringLiteral("草稿中"); }
inline QString deductionsWithDraft()
{
    return QStringLiteral("已有草稿中的工资数据，不能修改扣除费用！请先过账或清除草稿数据。");
}
inline QString amountTooLarge() { return QStringLiteral("输入金额太大！"); }
inline QString enterAmount() { return QStringLiteral("请输入金额！"); }
// The refusal of a typed amount that is not a number (a lone decimal point is the only such
// text the amount boxes let through).
inline QString notAnAmount(const QString &text)
{
    return QStringLiteral("“%1”不是有效的金额！").arg(text.trimmed());
}

} // namespace TaxText

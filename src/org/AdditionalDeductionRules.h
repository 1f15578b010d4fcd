#pragma once

#include "tax/AdditionalDeduction.h"

#include <QString>

class MessageService;
class AdditionalDeductionStore;

// Changing an employee's 专项附加扣除 and 全年6万元减除, for the employee dialog and the
// command line alike. Each change is checked and written in one transaction, the check against
// the employee's entries as they are once the write lock is held. Refusals are information
// boxes naming the rule that failed; failures error boxes.

namespace DeductionText {
inline const QString EntryGone = QStringLiteral("未找到该专项附加扣除！");
inline const QString ConfirmDelete = QStringLiteral("确定要删除该专项附加扣除吗？");
inline const QString SaveFailed = QStringLiteral("保存失败！");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
inline const QString BadMonth = QStringLiteral("月份应写作“年-月”，例如2026-03！");
inline const QString BadKind = QStringLiteral("专项附加扣除的类别只能是：");
} // namespace DeductionText

enum class DeductionOutcome { Done, Refused, Failed };

// Adds the entry (id 0) or changes the employee's entry with its id. `entry.empId` is the code
// as Employee holds it. The entry receives its id.
DeductionOutcome SaveAdditionalDeduction(AdditionalDeductionStore &store, MessageService &messages,
                                         AdditionalDeductionEntry &entry);
DeductionOutcome DeleteAdditionalDeduction(AdditionalDeductionStore &store,
                                           MessageService &messages, const QString &empId,
                                           qint64 id);
DeductionOutcome SetFullYearDeduction(AdditionalDeductionStore &store, MessageService &messages,
                                      const QString &empId, int year, bool on);

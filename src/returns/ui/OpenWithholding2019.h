#pragma once

#include "returns/ui/OpenReturn.h"

// "《个人所得税扣缴申报表》（2019年起）": asks for the month, reads its ledger and shows the
// return in the modal preview, A3 landscape; "缩印到A4" in the preview's tool bar shows (and
// prints and saves) the same pages shrunk onto A4 landscape. A month that cannot be filed on
// this form is told why and shows nothing. False when the period dialog was cancelled.
bool OpenWithholding2019(QWidget *parent, ReturnContext &context);

// "导出扣缴申报数据": asks for the month, reads it, then asks where to save the workbook the
// tax office's client imports. False when nothing was written.
bool ExportEFiling(QWidget *parent, ReturnContext &context);

namespace Withholding2019Ui {
inline const QString ShrinkToA4 = QStringLiteral("缩印到A4");
inline const QString SaveTitle = QStringLiteral("导出扣缴申报数据");
QString SavedMessage(const QString &path);
} // namespace Withholding2019Ui

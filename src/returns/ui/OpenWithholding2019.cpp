/*
 * Two actions on one month, both asking for the period first and returning false when it is
 * cancelled. One loads the rows and opens a preview of the return on A3, with a checkable action
 * that swaps in the same return shrunk onto A4. The other loads the e-filing sheets, asks where to
 * save them and writes an .xlsx workbook, reporting a refusal or a write failure as a message.
 */
#include "returns/ui/OpenWithholding2019.h"

#include "base/AppEnv.h"
#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "returns/EFilingWorkbook.h"
#include "returns/ReturnTexts.h"
#include "returns/Withholding2019Data.h"
#include "returns/Withholding2019Form.h"
#include "returns/ui/ReturnPreviewDialog.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>

#include <memory>

QString Withholding2019Ui::SavedMessage(const QString &path)
{
    return QStringLiteral("扣缴申报数据已保存到 %1").arg(QDir::toNativeSeparators(path));
}

bool OpenWithholding2019(QWidget *parent, ReturnContext &context)
{
    const std::optional<ReturnPeriod> period = context.askPeriod(parent);
    if (!period) {
        return false;
    }
    std::unique_ptr<Withholding2019Form> a3;
    std::unique_ptr<Withholding2019Form> a4;
    {
        const WaitCursor wait;
        Withholding2019::Rows rows = Withholding2019::load(context.db, *period);
        if (rows.table) {
            if (rows.table->dataRowCount() > ReturnText::kLargeRowCount) {
                context.messages.showInfo(ReturnText::largeData());
            }
            const ReturnHeading heading = Withholding2019Heading(context.agent(), *period);
            // The A3 form copies the table before the A4 form takes it by move, so this order must
            // stay.
            a3 = std::make_unique<Withholding2019Form>(heading, *rows.table);
            a4 = std::make_unique<Withholding2019Form>(heading, std::move(*rows.table),
                                                       Withholding2019Form::Paper::A4Shrunk);
        } else {
            context.messages.showInfo(rows.refusal);
            // A refusal is shown and counted as handled here, unlike ExportEFiling, which returns
            // false.
            return true;
        }
    }
    ReturnPreviewDialog preview(*a3, context.files, context.messages, parent);
    auto *shrink = new QAction(Withholding2019Ui::ShrinkToA4, &preview);
    shrink->setObjectName(QStringLiteral("actShrinkToA4"));
    shrink->setCheckable(true);
    shrink->setToolTip(QStringLiteral("把A3横向的申报表缩小印在A4横向纸上"));
    // The lambda holds the forms by reference; both are locals that outlive the dialog's exec.
    QObject::connect(shrink, &QAction::toggled, &preview,
                     [&](bool on) { preview.setForm(on ? *a4 : *a3); });
    preview.addToolAction(shrink);
    preview.exec();
    return true;
}

bool ExportEFiling(QWidget *parent, ReturnContext &context)
{
    const std::optional<ReturnPeriod> period = context.askPeriod(parent);
    if (!period) {
        return false;
    }
    EFiling::Sheets sheets;
    {
        const WaitCursor wait;
        sheets = EFiling::load(context.db, *period);
    }
    if (!sheets.refusal.isEmpty()) {
        context.messages.showInfo(sheets.refusal);
        return false;
    }
    QString path = context.files.saveFile(
        Withholding2019Ui::SaveTitle, QStringLiteral("Excel文件 (*.xlsx)"),
        GetAppDir() +
            QStringLiteral("扣缴申报数据%1年%2月.xlsx").arg(period->year).arg(period->month));
    if (path.isEmpty()) {
        return false;
    }
    // Appends the extension when the chosen name lacks it, ignoring case.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".xlsx");
    }
    QString failure;
    {
        const WaitCursor wait;
        // An empty string means the workbook was written.
        failure = EFiling::writeSheets(sheets, path);
    }
    if (!failure.isEmpty()) {
        context.messages.showError(failure);
        return false;
    }
    context.messages.showInfo(Withholding2019Ui::SavedMessage(path));
    return true;
}

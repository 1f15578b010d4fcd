/*
 * Starts the back-pay functions from the main window's menu inside an MDI area, keeping one
 * back-pay window at most and reusing it when it is open. DesktopBackPayDialogs wraps the desktop
 * dialogs as callbacks the window and posting call later; they hold the services' database, rates
 * and message service by reference, so those must outlive the returned dialogs. StartBackPay
 * resumes a pending sheet or walks period, wage check, month choice and sheet start before opening
 * the window; ShowBackPayQuery shows posted rows before a pending sheet; PostBackPayFromMenu posts
 * through an open window when it shows pending rows and otherwise without one.
 */
#include "backpay/ui/BackPayFunctions.h"

#include "backpay/BackPayQuery.h"
#include "backpay/BackPaySheet.h"
#include "backpay/BackPayTexts.h"
#include "backpay/ui/BackPayDeptDialog.h"
#include "backpay/ui/BackPayMonthsDialog.h"
#include "base/MessageService.h"
#include "org/ui/OrgBrowserWindow.h"
#include "payroll/ui/PostingDateDialog.h"
#include "widgets/PeriodDialog.h"
#include "widgets/ProgressWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

BackPayWindow *openWindow(QMdiArea &area, const BackPayServices &services,
                          const BackPayDialogs &dialogs)
{
    // An open back-pay window is returned as it is, so a second sheet is never shown beside the
    // first.
    if (BackPayWindow *open = FindBackPayWindow(area)) {
        return open;
    }
    auto *window =
        new BackPayWindow(services.db, services.rates, services.messages, services.opener, dialogs);
    // Both the window and its frame delete themselves on close, so nothing stays behind once the
    // clerk closes the sub-window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *frame = area.addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    frame->showMaximized(); // the sheet's months need the width
    return window;
}

void bringForward(QMdiArea &area, BackPayWindow *window)
{
    for (QMdiSubWindow *frame : area.subWindowList()) {
        if (frame->widget() == window) {
            if (frame->isMinimized()) {
                frame->showNormal();
            }
            area.setActiveSubWindow(frame);
        }
    }
}

} // namespace

BackPayDialogs DesktopBackPayDialogs(const BackPayServices &services, const QString &corpName,
                                     QWidget *parent)
{
    Database &db = services.db;
    const TaxRates &rates = services.rates;
    MessageService &messages = services.messages;
    BackPayDialogs dialogs;
    dialogs.selectPeriod = [parent](const QString &title) -> std::optional<BackPayMonth> {
        const auto period = SelectPeriod(title, parent);
        if (!period) {
            return std::nullopt;
        }
        return BackPayMonth{period->year, period->month};
    };
    // The months dialog asks for a year's posted months through its own BackPaySheet each time, so
    // every year it asks for is read from the database at that moment.
    dialogs.chooseMonths = [&db, &rates, &messages,
                            parent](const BackPayMonth &payPeriod,
                                    const BackPayMonths &chosen) -> std::optional<BackPayMonths> {
        BackPayMonthsDialog dialog(
            [&db, &rates, &messages, payPeriod](std::optional<int> year) {
                return BackPaySheet(db, rates, messages).postedMonths(payPeriod, year);
            },
            chosen, messages, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.chosen();
    };
    dialogs.chooseDept = [&db, &messages, corpName, parent]() -> std::optional<QString> {
        BackPayDeptDialog dialog(db, messages, corpName, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.chosenCode();
    };
    dialogs.selectEmp = [&db, &messages, corpName, parent] {
        return SelectEmp(db, messages, corpName, parent);
    };
    dialogs.choosePostingDate = [parent](const QString &title, int year,
                                         int month) -> std::optional<QDate> {
        const auto date = ChoosePostingDate(title, year, month, parent);
        if (!date) {
            return std::nullopt;
        }
        // The posting-date dialog gives text; it is read as an ISO date, and text in any other
        // form gives an invalid QDate rather than nothing.
        return QDate::fromString(*date, Qt::ISODate);
    };
    return dialogs;
}

BackPayWindow *FindBackPayWindow(QMdiArea &area)
{
    // The first sub-window whose widget is a BackPayWindow; frames holding other widgets are
    // skipped.
    for (QMdiSubWindow *frame : area.subWindowList()) {
        if (auto *window = qobject_cast<BackPayWindow *>(frame->widget())) {
            return window;
        }
    }
    return nullptr;
}

void StartBackPay(QMdiArea &area, const BackPayServices &services, const BackPayDialogs &dialogs)
{
    if (BackPayWindow *open = FindBackPayWindow(area)) {
        bringForward(area, open);
        return;
    }
    BackPaySheet sheet(services.db, services.rates, services.messages);
    // A pending sheet is resumed without asking for a period or months, and is opened as unsaved
    // so closing the window asks about it again.
    if (sheet.pending()) {
        // The sheet was left pending: it counts as unsaved, so closing asks again.
        openWindow(area, services, dialogs)->openSheet(false);
        return;
    }
    const auto period = dialogs.selectPeriod(BackPayText::periodTitle());
    // Cancelling the period dialog or a period whose wages are not posted ends here without
    // opening a window.
    if (!period || !sheet.checkWagesPosted(*period)) {
        return;
    }
    // A fresh start has no months chosen yet, hence the empty list.
    const auto months = dialogs.chooseMonths(*period, {});
    if (!months || !sheet.start(*period, *months)) {
        return;
    }
    openWindow(area, services, dialogs)->openSheet(false);
}

void ShowBackPayQuery(QMdiArea &area, const BackPayServices &services,
                      const BackPayDialogs &dialogs)
{
    const auto period = dialogs.selectPeriod(BackPayText::periodTitle());
    if (!period) {
        return;
    }
    const BackPayQueryAnswer answer = FindBackPay(services.db, *period);
    // Posted back pay of the period wins over a pending sheet of it.
    if (answer.posted) {
        BackPayWindow *window = openWindow(area, services, dialogs);
        window->showPosted(*period, answer.posted);
        bringForward(area, window);
    } else if (answer.pending) {
        BackPayWindow *window = openWindow(area, services, dialogs);
        // A pending sheet reached by query is opened as saved, since nothing has been typed in it
        // yet.
        window->openSheet(true);
        bringForward(area, window);
    } else {
        services.messages.showInfo(BackPayText::noBackPayOf(period->year, period->month));
    }
}

void PostBackPayFromMenu(QMdiArea &area, const BackPayServices &services,
                         const BackPayDialogs &dialogs)
{
    // An open window showing pending rows posts itself so its view switches to the posted rows;
    // otherwise the pending sheet is posted with only a progress window.
    if (BackPayWindow *open = FindBackPayWindow(area); open && open->showsPendingRows()) {
        bringForward(area, open);
        open->post();
        return;
    }
    ProgressWindow progress(services.messages, &area);
    PostPendingBackPay(services.db, services.rates, services.messages, dialogs.choosePostingDate,
                       progress);
}

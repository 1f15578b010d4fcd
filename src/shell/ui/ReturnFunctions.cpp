/*
 * Binds the tax return menu actions to the return openers, which all share one ReturnContext built
 * here. The context is built from the session's database and messages, a file dialog object, a
 * callback that gives the withholding agent and a callback that asks for the return period. The
 * four form actions differ only by return kind and the foreign flag. The remaining actions open
 * the 2019 return, export for e-filing or open a blank form.
 */
#include "shell/ui/ReturnFunctions.h"

#include "returns/ui/OpenReturn.h"
#include "returns/ui/OpenWithholding2019.h"
#include "shell/Session.h"
#include "shell/ui/MainWindow.h"
#include "widgets/PeriodDialog.h"
#include "widgets/QtFileDialogs.h"

#include <memory>

void WireReturnFunctions(MainWindow &window, Session &session)
{
    // The agent is read from the session when a return is opened: the company dialog may
    // have changed it since the start.
    auto files = std::make_shared<QtFileDialogs>();
    auto context = std::make_shared<ReturnContext>(ReturnContext{
        session.db(), session.messages(), *files,
        [&session] {
            return WithholdingAgent{session.corpName, session.obligorNo, session.taxNo};
        },
        [](QWidget *parent) -> std::optional<ReturnPeriod> {
            // When the period dialog gives nothing, that is passed on as no period. Otherwise the
            // chosen year and month become the ReturnPeriod.
            const std::optional<YearMonth> period = SelectPeriod(QString(), parent);
            if (!period) {
                return std::nullopt;
            }
            return ReturnPeriod{period->year, period->month};
        }});
    const struct
    {
        const char *action;
        ReturnKind kind;
        bool foreign;
    } forms[] = {
        {"actReportCN", ReturnKind::Withholding, false},
        {"actDetailCN", ReturnKind::PaymentDetail, false},
        {"actReportForeign", ReturnKind::Withholding, true},
        {"actDetailForeign", ReturnKind::PaymentDetail, true},
    };
    for (const auto &form : forms) {
        // Each action holds its own reference to files as well as to context. The dialog object
        // the context was given as *files therefore lives as long as any wired action.
        window.wire(QString::fromLatin1(form.action),
                    [&window, files, context, kind = form.kind, foreign = form.foreign] {
                        OpenReturn(&window, *context, kind, foreign);
                    });
    }
    window.wire(QStringLiteral("actReturn2019"), [&window, files, context] {
        OpenWithholding2019(&window, *context);
    });
    window.wire(QStringLiteral("actEFiling"), [&window, files, context] {
        ExportEFiling(&window, *context);
    });
    window.wire(QStringLiteral("actBlankReport"), [&window, files, context] {
        OpenBlankReturn(&window, *context, ReturnKind::Withholding);
    });
    window.wire(QStringLiteral("actBlankDetail"), [&window, files, context] {
        OpenBlankReturn(&window, *context, ReturnKind::PaymentDetail);
    });
}

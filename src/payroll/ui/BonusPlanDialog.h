#pragma once

#include "widgets/BaseWindows.h"

class BonusPlanModel;
class MessageService;
class QLabel;
class QPushButton;
class QTableView;
class WageSheet;

// "年终奖筹划", from the wage window over its draft sheet withheld the cumulative way: each
// resident's bonus taxed both ways, the cheaper one and what it saves, and the warning on a
// bonus where a larger one leaves less after tax. The rows ticked take the cheaper way with
// "按较优方式处理"; the plan is then made again from the sheet as saved.
// Unlike the small dialogs its size follows the frame: the list may be long and wide.
class BonusPlanDialog final : public QDialog
{
    Q_OBJECT
public:
    BonusPlanDialog(WageSheet &sheet, MessageService &messages, QWidget *parent = nullptr);

    // Makes the plan of the sheet as it is now; false (and the reason told) when there is none.
    bool refresh();
    // "按较优方式处理": the ticked rows; true when every one takes its cheaper way.
    bool applyChecked();
    // Whether a row of the sheet was saved while the dialog was open.
    bool changedSheet() const { return m_changed; }

    BonusPlanModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QPushButton *applyButton() const { return m_apply; }
    // What the list needs to show every column whole.
    int naturalWidth() const;

private:
    void fitColumns();
    void updateButtons();

    WageSheet &m_sheet;
    MessageService &m_messages;
    BonusPlanModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_apply = nullptr;
    bool m_changed = false;
};

// Opens the planner over the sheet when it has a plan (else tells why). True when a row of the
// sheet was saved meanwhile, so the caller shows the sheet again.
bool ShowBonusPlan(WageSheet &sheet, MessageService &messages, QWidget *parent);

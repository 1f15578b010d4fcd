/*
 * Builds the window that records one month's other payments: a toolbar, an input panel and the
 * month's list, and moves the window between browsing, adding and editing. Picking a person or
 * clicking a row fills the panel through setPerson. Leaving an amount field checks it and
 * recomputes the shown tax. A save hands the panel's input to SavePayment, which checks and
 * writes; the list is then reloaded and the written row selected. m_state, m_rowId and m_person
 * are shared by every command: m_rowId 0 means no stored row is shown, so edit and delete refuse.
 */
#include "otherpay/ui/OtherPayWindow.h"

#include "base/AppEnv.h"
#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "org/EmpRules.h"
#include "org/ui/OrgBrowserWindow.h"
#include "otherpay/OtherPayTexts.h"
#include "otherpay/OtherTax.h"
#include "otherpay/PaymentRules.h"
#include "tax/TaxSettings.h"
#include "widgets/EditHelpers.h"
#include "widgets/PeriodDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The amount fields take up to 18 characters, the receipt number 30.
constexpr int kAmountLength = 18;
// Columns from the fourth on are this wide, unless their title or a value needs more.
constexpr int kListColumnWidth = 70;

// A read-only field greyed by GreyEdit, for values the window computes or takes from the person;
// the user cannot type into it.
QLineEdit *greyField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    GreyEdit(edit);
    return edit;
}

// An editable amount field: at most kAmountLength characters, right-aligned, with MoneyKeyPress
// applied to its keys.
QLineEdit *amountField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kAmountLength);
    edit->setAlignment(Qt::AlignRight);
    MoneyKeyPress(edit);
    return edit;
}

} // namespace

// The tax method is read once, so a change made while the window is open does not reach its
// payments; setEmployeePicker can replace the picker set here.
OtherPayWindow::OtherPayWindow(Database &db, const TaxRates &rates, MessageService &messages,
                               const QString &corpName, int year, int month, QWidget *parent)
    : FunctionWindow(parent), m_db(db), m_rates(rates), m_messages(messages), m_corpName(corpName),
      m_store(db), m_year(year), m_month(month)
{
    setObjectName(QStringLiteral("OtherPayWindow"));
    setWindowTitle(OtherPayText::WindowTitle);
    m_pickEmployee = [this] { return SelectEmp(m_db, m_messages, m_corpName, this); };
    // Payments are taxed by the method in force when the window opens.
    m_method = TaxSettingsStore(m_db).method().value_or(TaxMethod::Monthly);
    // Must run first: loadList, fillTypes and typeChanged all use the model, the status label and
    // the panel fields it creates.
    buildUi();

    // Opening: the list, the looks of the panel, today's date, the income types.
    if (loadList() && !m_model->isEmpty()) {
        // The status reads browsing only when rows were loaded; a failed load has already shown
        // its error and an empty month leaves the label blank.
        m_status->setText(OtherPayText::Browsing);
    }
    m_date->setDate(Today());
    // fillTypes blocks the box's signal, so typeChanged is called by hand to clear the fields and
    // grey the deduction, as no type is chosen yet.
    fillTypes();
    typeChanged();
    enterBrowse();
    resize(960, 600);
}

void OtherPayWindow::buildUi()
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command goes on the toolbar and is added to the window too, so its Alt shortcut fires
    // while focus is in any child; the member pointer is called on this, and the object name lets
    // action() find it later.
    const auto command = [&](const char *name, const QString &text, const char *shortcut,
                             auto slot) {
        auto *a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    command("actPickPerson", QStringLiteral("增加人员(&P)"), "Alt+P", &OtherPayWindow::pickPerson);
    // The returned action lets a caller add to it, as with this tooltip.
    command("actAdd", QStringLiteral("增加(&A)"), "Alt+A", &OtherPayWindow::addPayment)
        ->setToolTip(QStringLiteral("增加指定人员的支付记录"));
    command("actEdit", QStringLiteral("编辑(&E)"), "Alt+E", &OtherPayWindow::editPayment);
    command("actDelete", QStringLiteral("删除(&D)"), "Alt+D", &OtherPayWindow::deletePayment);
    command("actSave", QStringLiteral("保存(&S)"), "Alt+S", &OtherPayWindow::savePayment);
    bar->addSeparator();
    command("actClose", QStringLiteral("关闭(&C)"), "Alt+C", &OtherPayWindow::closeWindow);
    // Which month the window records, always in sight.
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    auto *period = new QLabel(QStringLiteral("所属期间：%1年%2月  ").arg(m_year).arg(m_month), bar);
    period->setObjectName(QStringLiteral("periodLabel"));
    bar->addWidget(period);

    m_model = new OtherPayListModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("paymentList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are one text line high plus 6 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    // A click may first ask to save an add or edit in progress; see showPaymentRow.
    connect(m_list, &QTableView::clicked, this,
            [this](const QModelIndex &index) { showPaymentRow(index.row()); });

    auto *statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    statusBar->addWidget(m_status, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(buildPanel());
    layout->addWidget(m_list, 1);
    layout->addWidget(statusBar);

    EnterToNextControl(this);
    // Only these two fields are watched: focus leaving them runs the amount check and tax
    // recompute in eventFilter.
    for (QLineEdit *edit : {m_income, m_deduction}) {
        edit->installEventFilter(this);
    }
}

QWidget *OtherPayWindow::buildPanel()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("recordPanel"));
    // Browsing, the panel is disabled but shows the payment: its values stay legible.
    QPalette legible = m_panel->palette();
    for (const auto role : {QPalette::Text, QPalette::ButtonText}) {
        // Disabled text is drawn dark grey instead of the faded default, so the browsed payment
        // stays readable.
        legible.setColor(QPalette::Disabled, role, QColor(0x30, 0x30, 0x30));
    }
    m_panel->setPalette(legible);
    m_deptName = greyField(m_panel, "edtDeptName");
    m_empName = greyField(m_panel, "edtEmpName");
    m_idCard = greyField(m_panel, "edtIdCard");
    m_type = new QComboBox(m_panel);
    m_type->setObjectName(QStringLiteral("cmbTaxType"));
    m_income = amountField(m_panel, "edtIncome");
    m_deduction = amountField(m_panel, "edtDeduction");
    m_taxable = greyField(m_panel, "edtTaxable");
    m_rate = greyField(m_panel, "edtRate");
    m_quick = greyField(m_panel, "edtQuick");
    m_date = new QDateEdit(m_panel);
    m_date->setObjectName(QStringLiteral("dateTax"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_tax = greyField(m_panel, "edtTax");
    m_receipt = new QLineEdit(m_panel);
    m_receipt->setObjectName(QStringLiteral("edtReceipt"));
    m_receipt->setMaxLength(OtherPayText::kMaxTaxNumberLength);
    // Computed figures line up on the right like the amount fields.
    for (QLineEdit *e : {m_taxable, m_rate, m_quick, m_tax}) {
        e->setAlignment(Qt::AlignRight);
    }

    // Three label-field pairs a line, in the tab order of the panel.
    const struct
    {
        const char *label;
        QWidget *field;
        bool highlight;
    } fields[] = {{"部门名称", m_deptName, false},  {"人员名称", m_empName, false},
                  {"身份证号", m_idCard, false},    {"收入类型", m_type, true},
                  {"收入金额", m_income, true},     {"费用减除", m_deduction, false},
                  {"应纳税所得", m_taxable, false}, {"适用税率", m_rate, false},
                  {"速算扣除数", m_quick, false},   {"纳税日期", m_date, true},
                  {"应纳税额", m_tax, false},       {"完税证字号", m_receipt, false}};
    auto *grid = new QGridLayout(m_panel);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    int i = 0;
    // Entry i goes to row i/3, label column (i%3)*2 and field column next to it: the fifth entry,
    // i = 4, "收入金额", lands in row 1, columns 2 and 3.
    for (const auto &f : fields) {
        auto *label = new QLabel(QString::fromUtf8(f.label), m_panel);
        label->setBuddy(f.field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.highlight) {
            HighlightLabel(label);
        }
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(f.field, i / 3, (i % 3) * 2 + 1);
        f.field->setMinimumWidth(150);
        ++i;
    }
    // Only the field columns 1, 3 and 5 stretch; the label columns keep their natural width.
    for (int c = 1; c < 6; c += 2) {
        grid->setColumnStretch(c, 1);
    }
    // fillTypes and showPaymentRow block this signal while they set the box, so only the user's
    // choice clears the fields.
    connect(m_type, &QComboBox::currentIndexChanged, this, &OtherPayWindow::typeChanged);
    return m_panel;
}

QAction *OtherPayWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

bool OtherPayWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the window, not for a menu, a popup or
        // another window.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Window activation and popup reasons are not listed, so switching to another window or
        // opening a menu does not raise an amount error.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason) {
            if (watched == m_income) {
                leaveIncome();
            } else if (watched == m_deduction) {
                leaveDeduction();
            }
        }
    }
    // The event is always passed on, so the filter never swallows the focus change.
    return FunctionWindow::eventFilter(watched, event);
}

bool OtherPayWindow::loadList()
{
    // No value means the query failed, which differs from a month with no rows.
    const auto rows = m_store.list(m_year, m_month);
    if (!rows) {
        // Emptied so rows from before the failed load are not shown as if current.
        m_model->clear();
        m_messages.showError(OtherPayText::OpenFailed);
        return false;
    }
    m_model->setRows(*rows);
    fitColumns();
    return true;
}

void OtherPayWindow::fitColumns()
{
    // The first three columns as wide as they need; the others 70 pixels, wider only where a
    // title or a value would be cut off.
    for (int c = 0; c < OtherPayListModel::ColumnCount; ++c) {
        m_list->resizeColumnToContents(c);
        // A column whose contents need 52 pixels is widened to 70; one needing 90 keeps 90.
        // Columns 0 to 2 are never raised.
        if (c >= 3 && m_list->columnWidth(c) < kListColumnWidth) {
            m_list->setColumnWidth(c, kListColumnWidth);
        }
    }
}

void OtherPayWindow::fillTypes()
{
    // Without the blocker, clearing and refilling would call typeChanged for each change; the
    // callers call it once themselves.
    const QSignalBlocker block(m_type);
    m_type->clear();
    if (const auto types = m_store.incomeTypes()) {
        // A failed type query shows no error and leaves the box empty; which types appear depends
        // on m_method as well as the stored list.
        m_type->addItems(OtherIncomeTypes(*types, m_method));
    }
    // Nothing is chosen at first.
    m_type->setCurrentIndex(-1);
}

void OtherPayWindow::typeChanged()
{
    // Figures computed for one type do not hold for another, so every amount and the receipt
    // number are cleared.
    clearAmountFields();
    showDeductionTyped(m_type->currentText());
}

void OtherPayWindow::showDeductionTyped(const QString &taxType)
{
    // Only a contract's deduction is typed; the others' is computed.
    const bool typed = taxType.trimmed() == OtherPayText::Contract;
    m_deduction->setReadOnly(!typed);
    if (typed) {
        m_deduction->setPalette(QPalette());
    } else {
        GreyEdit(m_deduction);
    }
}

void OtherPayWindow::clearAmountFields()
{
    for (QLineEdit *e : {m_income, m_deduction, m_taxable, m_rate, m_quick, m_tax, m_receipt}) {
        e->clear();
    }
}

// Display only: nothing is written, and SavePayment computes the figures again from the input.
void OtherPayWindow::computeTax()
{
    // Whatever cannot be computed leaves the fields as they are; the save checks again.
    const auto income = TextToMoney(m_income->text().trimmed());
    const QString deductionText = m_deduction->text().trimmed();
    const auto deduction = TextToMoney(deductionText);
    if (!income || !deduction) {
        return;
    }
    const QString type = m_type->currentText().trimmed();
    // A blank deduction is passed as no value, not as its parsed text, leaving the deduction to
    // ComputeOtherTax.
    const auto f = ComputeOtherTax(m_rates, type, *income,
                                   deductionText.isEmpty() ? std::nullopt : deduction, taxRule());
    if (!f) {
        return;
    }
    // A contract's deduction is the typed one and stays; for other types the computed deduction
    // replaces the field's text.
    if (type != OtherPayText::Contract) {
        m_deduction->setText(FormatMoney(f->deduction));
    }
    m_taxable->setText(FormatMoney(f->taxable));
    m_rate->setText(f->rate.toPlainString());
    m_quick->setText(f->quickDeduct.toPlainString());
    m_tax->setText(f->tax.toPlainString());
}

std::optional<Money> OtherPayWindow::leaveAmount(QLineEdit *edit)
{
    // CheckAmountText shows its own error; focus goes back only to a field that can take it.
    const auto text = CheckAmountText(m_messages, edit->text());
    if (!text) {
        if (edit->isEnabled() && edit->isVisible()) {
            edit->setFocus();
        }
        return std::nullopt;
    }
    edit->setText(*text);
    // The value is read back from the two-decimal text, so it matches what the field now shows.
    return TextToMoney(*text);
}

void OtherPayWindow::leaveIncome()
{
    // A zero income leaves the figures alone: an empty field becomes "0.00" and computes nothing.
    if (const auto income = leaveAmount(m_income); income && !income->isZero()) {
        computeTax();
    }
}

void OtherPayWindow::leaveDeduction()
{
    // Unlike income, a zero deduction still recomputes.
    if (leaveAmount(m_deduction)) {
        computeTax();
    }
}

void OtherPayWindow::setCommands(bool add, bool edit, bool remove)
{
    // The lookup relies on the object names given in buildUi.
    action(QStringLiteral("actAdd"))->setEnabled(add);
    action(QStringLiteral("actEdit"))->setEnabled(edit);
    action(QStringLiteral("actDelete"))->setEnabled(remove);
}

void OtherPayWindow::enterBrowse()
{
    // Only the state and the commands change; callers set the panel and the status.
    m_state = State::Browse;
    setCommands(true, true, true);
}

void OtherPayWindow::enterAdd()
{
    // The person, type and date stay, so the next payment of the same person needs only its
    // amounts; save is not among the commands switched off.
    clearAmountFields();
    setCommands(false, false, false);
    m_panel->setEnabled(true);
    m_state = State::Add;
    m_status->setText(OtherPayText::Adding);
}

OtherTaxRule OtherPayWindow::taxRule() const
{
    // The payee's status comes from the person's stored status and employee type.
    return {m_method, TaxStatusOf(m_person.taxStatus, m_person.empType)};
}

void OtherPayWindow::setPerson(const PaymentPerson &person)
{
    m_person = person;
    // A row of the list carries no status: the employee's, as he is now.
    if (m_person.taxStatus.isEmpty() && !m_person.empId.isEmpty()) {
        // The first record found for the employee gives the status.
        if (const auto found = m_store.person(m_person.empId); found && !found->isEmpty()) {
            m_person.taxStatus = found->first().taxStatus;
        }
    }
    // The panel shows the department name trimmed; m_person keeps it as given.
    m_deptName->setText(person.deptName.trimmed());
    m_empName->setText(person.empName);
    m_idCard->setText(person.idCardNo);
}

bool OtherPayWindow::havePerson() const
{
    // Judged by the panel's text, not m_person: a person with both names empty counts as none.
    return !(m_deptName->text().isEmpty() && m_empName->text().isEmpty());
}

void OtherPayWindow::pickPerson()
{
    // Leaving an add or edit asks first; declining keeps the panel as it is.
    if (m_state != State::Browse && !m_messages.askYesNo(OtherPayText::ContinuePicking)) {
        return;
    }
    enterBrowse();
    // The payment is for whoever is picked now, never for the row shown before.
    m_rowId = 0;
    // Starts empty: a cancelled pick, a failed lookup or no record clears the panel's person, and
    // addPayment then asks the user to choose one.
    PaymentPerson person;
    if (const auto picked = m_pickEmployee()) {
        const auto found = m_store.person(picked->empId);
        if (!found) {
            m_messages.showError(EmpText::QueryFailed);
        } else if (!found->isEmpty()) {
            person = found->first();
            // The department name from the picker replaces the stored record's.
            person.deptName = picked->deptName;
        }
    }
    setPerson(person);
    clearAmountFields();
    addPayment();
}

void OtherPayWindow::addPayment()
{
    if (!havePerson()) {
        m_messages.showInfo(OtherPayText::ChoosePerson);
        return;
    }
    // Only an edit in progress asks; from adding or browsing the panel simply starts a new
    // payment.
    if (m_state == State::Edit && !m_messages.askYesNo(OtherPayText::ContinueEditing)) {
        return;
    }
    enterAdd();
}

void OtherPayWindow::editPayment()
{
    // Editing needs a stored row on show, set by showPaymentRow or by a save.
    if (!havePerson() || m_rowId == 0) {
        m_messages.showInfo(OtherPayText::NothingToEdit);
        return;
    }
    m_state = State::Edit;
    m_status->setText(OtherPayText::Editing);
    m_panel->setEnabled(true);
    // Add stays on while editing, so the user can switch to adding, which asks first.
    setCommands(true, false, false);
}

void OtherPayWindow::deletePayment()
{
    // The status reads deleting while the question is open and returns to browsing whatever the
    // outcome.
    m_status->setText(OtherPayText::Deleting);
    if (!havePerson() || m_rowId == 0) {
        m_messages.showInfo(OtherPayText::NothingToDelete);
    } else if (m_messages.askYesNo(OtherPayText::ConfirmDelete) &&
               DeletePayment(m_store, m_messages, m_rowId)) {
        loadList();
        clearAmountFields();
        if (m_model->isEmpty()) {
            // Nothing left to show: the panel forgets the deleted row.
            m_rowId = 0;
            setPerson({});
        } else {
            // After a delete the panel shows the first remaining row.
            showPaymentRow(0);
        }
    }
    m_status->setText(OtherPayText::Browsing);
}

PaymentInput OtherPayWindow::panelInput() const
{
    // The braces fill PaymentInput in its member order: type, income, deduction, date, receipt
    // number.
    return {m_type->currentText(), m_income->text(), m_deduction->text(), m_date->date(),
            m_receipt->text()};
}

void OtherPayWindow::focusField(int field)
{
    // The check result's focus comes back as an int; None moves focus nowhere.
    switch (PaymentField(field)) {
    case PaymentField::TaxType:
        m_type->setFocus();
        break;
    case PaymentField::TaxDate:
        m_date->setFocus();
        break;
    case PaymentField::Income:
        m_income->setFocus();
        break;
    case PaymentField::Deduction:
        m_deduction->setFocus();
        break;
    case PaymentField::TaxNumber:
        m_receipt->setFocus();
        break;
    case PaymentField::None:
        break;
    }
}

bool OtherPayWindow::savePayment()
{
    if (m_state == State::Browse) {
        // Browsing there is nothing to save; false tells closeEvent and callers nothing was
        // stored.
        return false;
    }
    const bool adding = m_state == State::Add;
    // Adding passes id 0 so SavePayment inserts a row; editing passes the row shown.
    const PaymentTarget target{m_year, m_month, adding ? 0 : m_rowId, m_person};
    const PaymentSaveResult r =
        SavePayment(m_store, m_rates, m_messages, target, panelInput(), taxRule());
    // The checked texts are written back even on failure, so fields that passed show two decimals.
    m_income->setText(r.check.incomeText);
    m_deduction->setText(r.check.deductionText);
    if (!r.ok()) {
        if (r.check.check == PaymentCheck::SaveFailed) {
            // The panel keeps the input and shows what was to be stored.
            computeTax();
        }
        focusField(int(r.check.focus));
        return false;
    }
    // From here m_rowId is the written row, so a later edit or delete works on it.
    m_rowId = r.id;
    loadList();
    if (const int row = m_model->findId(r.id); row >= 0) {
        m_list->selectRow(row);
    }
    // The panel is cleared and disabled; enterAdd below enables it again when adding, while after
    // an edit it stays disabled for browsing.
    clearAmountFields();
    setCommands(true, true, true);
    m_panel->setEnabled(false);
    if (adding) {
        // The next payment of the same person follows at once.
        enterAdd();
    } else {
        enterBrowse();
        m_status->setText(OtherPayText::Browsing);
    }
    return true;
}

bool OtherPayWindow::hasUnsavedInput() const
{
    // An edit counts as unsaved even when nothing was changed.
    if (m_state == State::Edit) {
        return true;
    }
    // After a save the panel waits, empty, for the person's next payment: nothing to lose.
    return m_state == State::Add &&
           (!TextToMoney(m_income->text()).value_or(Money()).isZero() ||
            !m_receipt->text().trimmed().isEmpty());
}

void OtherPayWindow::closeEvent(QCloseEvent *event)
{
    // The close goes ahead when nothing is pending, when the user declines to save or when the
    // save succeeds; only a failed save after yes keeps the window open.
    if (hasUnsavedInput() &&
        m_messages.askYesNo(m_state == State::Add ? OtherPayText::SaveAdding
                                                  : OtherPayText::SaveEditing) &&
        !savePayment()) {
        event->ignore();
        return;
    }
    FunctionWindow::closeEvent(event);
}

void OtherPayWindow::showPaymentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    if (m_state != State::Browse) {
        // Yes saves and stops there, without showing the clicked row; no drops the input and shows
        // the row.
        const bool save = m_messages.askYesNo(m_state == State::Add ? OtherPayText::SaveAdding
                                                                    : OtherPayText::SaveEditing);
        if (save) {
            savePayment();
            return;
        }
    }
    const OtherPayment &p = m_model->rowAt(row);
    m_rowId = p.id;
    // A list row carries no tax status, so setPerson looks it up from the employee record.
    setPerson({p.empId, p.empName, p.deptId, p.deptName, p.empCardNo, p.address, p.empType});
    {
        const QSignalBlocker block(m_type);
        // A type not in the box gives index -1, leaving nothing chosen; the blocker keeps
        // typeChanged from clearing the fields about to be filled.
        m_type->setCurrentIndex(m_type->findText(p.taxType));
    }
    showDeductionTyped(p.taxType);
    const QDate date = QDate::fromString(p.taxDate, Qt::ISODate);
    // A stored date that is not ISO text falls back to today.
    m_date->setDate(date.isValid() ? date : Today());
    m_income->setText(FormatMoney(p.income));
    m_deduction->setText(FormatMoney(p.minusFare));
    m_taxable->setText(FormatMoney(p.taxIncome));
    m_rate->setText(p.taxRate.toPlainString());
    m_quick->setText(p.takeOutMoney.toPlainString());
    m_tax->setText(p.taxMoney.toPlainString());
    m_receipt->setText(p.taxNumber);
    m_list->selectRow(row);

    m_panel->setEnabled(false);
    enterBrowse();
    m_status->setText(OtherPayText::Browsing);
}

void OtherPayWindow::closeWindow()
{
    // In an MDI area the frame is closed so it leaves the area along with the window; otherwise
    // the window closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

OtherPayWindow *OpenOtherPay(Database &db, const TaxRates &rates, MessageService &messages,
                             const QString &corpName, QWidget *dialogParent)
{
    const auto period = SelectPeriod(OtherPayText::PeriodTitle, dialogParent);
    if (!period) {
        return nullptr;
    }
    // The window is made without a parent; the caller places it.
    return new OtherPayWindow(db, rates, messages, corpName, period->year, period->month);
}

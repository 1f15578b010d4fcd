/*
 * Provides a calculator, shown as an MDI sub-window, that turns one amount of a chosen income type
 * into its tax and the income on the other side of tax; it reads rates and writes nothing. The
 * method fixed at construction decides the labels of the two staff boxes, the deduction they set
 * and which controls show. The income-type list, the before/after radio buttons and the staff
 * boxes drive showWageControls, relabelResult and the deduction field through signals. calculate
 * validates both edits, packs a CalculatorInput and shows the rounded results. ShowTaxCalculator
 * reuses a calculator already open in the area instead of adding another.
 */
#include "tax/ui/TaxCalculatorWindow.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "widgets/EditHelpers.h"
#include "widgets/WindowProperties.h"
#include "tax/IncomeTaxCalculator.h"
#include "tax/TaxRates.h"
#include "tax/TaxSettings.h"
#include "tax/TaxStatus.h"
#include "tax/TaxTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// These are the deductions that the first and second staff boxes set under the monthly method.
const QString kChineseDeduction = QStringLiteral("800");
const QString kForeignDeduction = QStringLiteral("4000");

// Builds an output field that is read-only, right-aligned and greyed by GreyEdit, and names it so
// it can be found by object name.
QLineEdit *resultBox(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    GreyEdit(edit);
    return edit;
}

} // namespace

// Without an explicit method, the calculator works by the monthly method.
TaxCalculatorWindow::TaxCalculatorWindow(const TaxRates &rates, MessageService &messages,
                                         QWidget *parent)
    : TaxCalculatorWindow(rates, messages, TaxMethod::Monthly, parent)
{
}

TaxCalculatorWindow::TaxCalculatorWindow(const TaxRates &rates, MessageService &messages,
                                         TaxMethod method, QWidget *parent)
    : FunctionWindow(parent), m_rates(rates), m_messages(messages), m_method(method)
{
    // Under the cumulative method, the two boxes name resident and non-resident status instead of
    // Chinese and foreign staff.
    const bool today = method == TaxMethod::Cumulative;
    setObjectName(QStringLiteral("frmTaxCalculator"));
    setWindowTitle(QStringLiteral("所得税计算器"));
    setProperty(kOpensAtNaturalSize, true); // a panel of fixed fields: maximised it would only spread

    auto *kind = new QGroupBox(QStringLiteral("类型"), this);
    m_beforeTax = new QRadioButton(QStringLiteral("税前收入"), kind);
    m_afterTax = new QRadioButton(QStringLiteral("税后收入"), kind);
    m_beforeTax->setObjectName(QStringLiteral("rbBeforeTax"));
    m_afterTax->setObjectName(QStringLiteral("rbAfterTax"));
    // Before-tax starts checked, so the result row first shows the after-tax income.
    m_beforeTax->setChecked(true);
    auto *kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(m_beforeTax);
    kindLayout->addWidget(m_afterTax);
    kindLayout->addStretch(1);

    m_types = new QListWidget(this);
    m_types->setObjectName(QStringLiteral("lstIncomeType"));
    m_types->addItems(CalculatorIncomeTypes(method));
    m_types->setCurrentRow(0);
    // The list is tall enough for every type plus one spare row, e.g. 5 types with 20 px rows give
    // 120 px. This assumes every row has the first row's height.
    m_types->setMinimumHeight(m_types->sizeHintForRow(0) * (m_types->count() + 1));

    m_chinese = new QCheckBox(today ? TaxStatusName(TaxStatus::Resident) : TaxText::chinese(), this);
    m_foreign =
        new QCheckBox(today ? TaxStatusName(TaxStatus::NonResident) : TaxText::foreign(), this);
    m_chinese->setObjectName(QStringLiteral("chkChinese"));
    m_foreign->setObjectName(QStringLiteral("chkForeign"));
    // Only the first box starts ticked, which matches the deduction put into the field just below.
    m_chinese->setChecked(true);
    m_deductionLabel = new QLabel(QStringLiteral("起征点:"), this);
    m_deduction = new QLineEdit(deductionFor(true), this);
    m_deduction->setObjectName(QStringLiteral("edtDeduction"));
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("edtAmount"));
    for (QLineEdit *edit : {m_deduction, m_amount}) {
        edit->setAlignment(Qt::AlignRight);
        MoneyKeyPress(edit);
        // Pressing Enter in either field calculates, as the default button does.
        connect(edit, &QLineEdit::returnPressed, this, &TaxCalculatorWindow::calculate);
    }
    m_tax = resultBox(this, "edtTax");
    m_result = resultBox(this, "edtResult");
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("lblResult"));

    auto *calc = new QPushButton(QStringLiteral("计算"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    calc->setObjectName(QStringLiteral("btnCalculate"));
    close->setObjectName(QStringLiteral("btnClose"));
    calc->setDefault(true);
    connect(calc, &QPushButton::clicked, this, &TaxCalculatorWindow::calculate);
    connect(close, &QPushButton::clicked, this, &TaxCalculatorWindow::closeWindow);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc fires only while focus is inside this window, so other sub-windows in the area keep
    // their own Esc.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &TaxCalculatorWindow::closeWindow);

    // Ticking one staff box unticks the other; each box sets the deduction of its state.
    connect(m_chinese, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box emits its toggled(false), and that handler also rewrites the
        // deduction. This handler writes after it, so its value is the one that stays.
        if (on) {
            m_foreign->setChecked(false);
        }
        m_deduction->setText(deductionFor(on));
    });
    connect(m_foreign, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_chinese->setChecked(false);
        }
        // Example: unticking the foreign box sets the first box's deduction (800 under the monthly
        // method), even though the first box stays unticked.
        m_deduction->setText(deductionFor(!on));
    });
    connect(m_types, &QListWidget::currentRowChanged, this, &TaxCalculatorWindow::showWageControls);
    connect(m_afterTax, &QRadioButton::toggled, this, &TaxCalculatorWindow::relabelResult);

    auto *grid = new QGridLayout;
    grid->addWidget(m_chinese, 0, 0);
    grid->addWidget(m_foreign, 0, 1);
    grid->addWidget(m_deductionLabel, 1, 0);
    grid->addWidget(m_deduction, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("请输入收入金额:"), this), 2, 0);
    grid->addWidget(m_amount, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("应纳税金额:"), this), 3, 0);
    grid->addWidget(m_tax, 3, 1);
    grid->addWidget(m_resultLabel, 4, 0);
    grid->addWidget(m_result, 4, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(calc);
    buttons->addWidget(close);

    auto *right = new QVBoxLayout;
    right->addWidget(kind);
    right->addLayout(grid);
    right->addStretch(1);
    right->addLayout(buttons);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("请选择收入类型:"), this));
    left->addWidget(m_types, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // Both are called once here because their signals fire only on later changes.
    relabelResult();
    showWageControls();
    m_amount->setFocus();
}

QString TaxCalculatorWindow::deductionFor(bool firstBox) const
{
    // Under the cumulative method firstBox is ignored: both boxes get the annual set's base, or
    // WithholdingSettings::kDefaultBase when that set failed to load.
    if (m_method == TaxMethod::Cumulative) {
        // Residents and non-residents deduct the same each month today.
        const Money base = m_rates.annual().isLoaded() ? m_rates.annual().baseMoney()
                                                        : WithholdingSettings::kDefaultBase;
        return base.toPlainString();
    }
    return firstBox ? kChineseDeduction : kForeignDeduction;
}

void TaxCalculatorWindow::showWageControls()
{
    // With no current item the type is empty, which never matches the wage type, so the wage-only
    // controls hide.
    const QString type = m_types->currentItem() ? m_types->currentItem()->text() : QString();
    const bool wage = type == CalculatorWageType();
    // Today's law taxes every income by the payee's status, the bonus too.
    const bool status = wage || m_method == TaxMethod::Cumulative;
    // Example: the monthly method with a non-wage type hides all four controls, while the
    // cumulative method with a non-wage type shows the boxes but hides the deduction.
    m_chinese->setVisible(status);
    m_foreign->setVisible(status);
    m_deductionLabel->setVisible(wage);
    m_deduction->setVisible(wage);
}

void TaxCalculatorWindow::relabelResult()
{
    // The label names what the result field holds: the opposite side of tax from the amount
    // entered.
    m_resultLabel->setText(m_afterTax->isChecked() ? QStringLiteral("税前收入:")
                                                   : QStringLiteral("税后收入:"));
}

void TaxCalculatorWindow::calculate()
{
    if (m_amount->text().trimmed().isEmpty()) {
        m_messages.showInfo(TaxText::enterAmount());
        m_amount->setFocus();
        return;
    }
    // An empty deduction counts as zero and is written into the field. The field is read even when
    // hidden, so its text must still pass the checks below.
    if (m_deduction->text().isEmpty()) {
        m_deduction->setText(QStringLiteral("0"));
    }
    // Beyond nine digits before the point the figures would leave the range of the arithmetic.
    for (QLineEdit *edit : {m_amount, m_deduction}) {
        // MoneyTextFits runs before TextToMoney, so an oversized figure gets the too-large message
        // rather than a conversion error.
        if (!MoneyTextFits(edit->text())) {
            m_messages.showError(TaxText::amountTooLarge());
            edit->setFocus();
            return;
        }
    }
    const auto amount = TextToMoney(m_amount->text());
    if (!amount) {
        m_messages.showError(TaxText::notAnAmount(m_amount->text()));
        m_amount->setFocus();
        return;
    }
    const auto deduction = TextToMoney(m_deduction->text());
    if (!deduction) {
        m_messages.showError(TaxText::notAnAmount(m_deduction->text()));
        m_deduction->setFocus();
        return;
    }

    CalculatorInput in;
    in.incomeType = m_types->currentItem() ? m_types->currentItem()->text() : QString();
    in.afterTax = m_afterTax->isChecked();
    // With neither box ticked this is false, the same as the foreign or non-resident case.
    in.chinese = m_chinese->isChecked();
    in.method = m_method;
    in.amount = *amount;
    in.deduction = *deduction;
    const auto result = CalculateIncomeTax(m_rates, in);
    if (!result) {
        // The rate set failed to load at start-up: no figure rather than a wrong one.
        m_messages.showError(TaxRates::failureMessage(CalculatorRateKind(in)));
        return;
    }
    // RoundMoney is applied only here, for display.
    m_tax->setText(RoundMoney(result->tax).toPlainString());
    m_result->setText(RoundMoney(result->other).toPlainString());
}

void TaxCalculatorWindow::closeWindow()
{
    // Closing the sub-window also closes this widget. The sub-window made by ShowTaxCalculator has
    // WA_DeleteOnClose, so both are then destroyed.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

bool ShowTaxCalculator(QMdiArea &area, const TaxRates &rates, MessageService &messages,
                       TaxMethod method)
{
    // An open calculator is brought back as it stands, with its earlier inputs and its own method;
    // the method argument goes unused in that case.
    for (QMdiSubWindow *sub : area.subWindowList()) {
        if (qobject_cast<TaxCalculatorWindow *>(sub->widget())) {
            sub->showNormal();
            area.setActiveSubWindow(sub);
            return true;
        }
    }
    auto *calculator = new TaxCalculatorWindow(rates, messages, method);
    QMdiSubWindow *sub = area.addSubWindow(calculator);
    // addSubWindow can return null. The calculator has no parent, so it is deleted here by hand.
    if (!sub) {
        delete calculator;
        return false;
    }
    // Closing the sub-window deletes it together with the calculator it holds.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    area.setActiveSubWindow(sub);
    return true;
}

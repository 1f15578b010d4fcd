/*
 * Shows the deduction settings as three tabs under a heading that always names the current tab:
 * the two wage deductions, the print-title region, and a TaxMethodPage that keeps its own widgets
 * and storage. The constructor builds every tab and then calls load, which fills the fields from
 * the database and the print settings and returns to the first tab. save checks the deductions and
 * then the method page before writing anything. It writes the deductions, reloads the wage rates
 * when that succeeds, writes the print setting in any case, and hands over to the method page only
 * when both earlier writes succeeded.
 */
#include "tax/ui/DeductionSettingsDialog.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "tax/DeductionSettings.h"
#include "tax/TaxRates.h"
#include "tax/TaxTexts.h"
#include "tax/ui/TaxMethodPage.h"
#include "widgets/EditHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These serve both as heading texts and as tab titles; the currentChanged handler picks among them
// by tab index.
const QString kDeductionPage = QStringLiteral("工资扣除费用设置");
const QString kPrintPage = QStringLiteral("打印设置");
const QString kMethodPage = QStringLiteral("计税办法");

} // namespace

DeductionSettingsDialog::DeductionSettingsDialog(Database &db, TaxRates &rates,
                                                 MessageService &messages, QWidget *parent)
    : BaseDialog(parent), m_db(db), m_rates(rates), m_messages(messages)
{
    setWindowTitle(QStringLiteral("扣除费用设置"));
    setObjectName(QStringLiteral("FrmSetTax"));

    m_heading = new QLabel(kDeductionPage, this);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    // The heading is 25% larger than the dialog font, e.g. 9 pt becomes 11.25 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    m_heading->setFont(headingFont);

    m_pages = new QTabWidget(this);
    m_pages->addTab(buildDeductionPage(), kDeductionPage);
    m_pages->addTab(buildPrintPage(), kPrintPage);
    m_methodPage = new TaxMethodPage(db, rates, messages, this);
    m_pages->addTab(m_methodPage, kMethodPage);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Index 0 and 1 map to their own pages, and any other index (here only the method tab at
        // 2) maps to kMethodPage. Reordering the addTab calls means changing this mapping and the
        // tab indexes used in save.
        m_heading->setText(page == 0 ? kDeductionPage : page == 1 ? kPrintPage : kMethodPage);
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    // OK does not accept directly. save calls accept itself only after every step succeeds, so any
    // failure leaves the dialog open with its inputs.
    connect(ok, &QPushButton::clicked, this, &DeductionSettingsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    // Runs last because it writes into fields that the build methods create.
    load();
}

QWidget *DeductionSettingsDialog::buildDeductionPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    auto *chineseLabel = new QLabel(TaxText::chinese(), page);
    auto *foreignLabel = new QLabel(TaxText::foreign(), page);
    HighlightLabel(chineseLabel);
    HighlightLabel(foreignLabel);
    m_chinese = new QLineEdit(page);
    m_foreign = new QLineEdit(page);
    m_chinese->setObjectName(QStringLiteral("edtChinese"));
    m_foreign->setObjectName(QStringLiteral("edtForeign"));
    // Both deduction boxes share the same length limit, width, alignment and the money key filter
    // from MoneyKeyPress.
    for (QLineEdit *edit : {m_chinese, m_foreign}) {
        edit->setMaxLength(12);
        edit->setMinimumWidth(180);
        edit->setAlignment(Qt::AlignRight);
        MoneyKeyPress(edit);
    }
    form->addRow(chineseLabel, m_chinese);
    form->addRow(foreignLabel, m_foreign);
    return page;
}

QWidget *DeductionSettingsDialog::buildPrintPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_printRegion = new QCheckBox(QStringLiteral("表头打印"), page);
    m_printRegion->setObjectName(QStringLiteral("chkPrintRegion"));
    m_regionPanel = new QWidget(page);
    auto *panel = new QHBoxLayout(m_regionPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_region = new QLineEdit(m_regionPanel);
    m_region->setObjectName(QStringLiteral("edtTitle"));
    m_region->setMaxLength(30);
    m_region->setMinimumWidth(200);
    panel->addWidget(new QLabel(QStringLiteral("所属地区"), m_regionPanel));
    panel->addWidget(m_region, 1);
    // Unticking the box disables the region field and its label together.
    connect(m_printRegion, &QCheckBox::toggled, m_regionPanel, &QWidget::setEnabled);
    layout->addWidget(m_printRegion);
    layout->addWidget(m_regionPanel);
    layout->addStretch(1);
    return page;
}

void DeductionSettingsDialog::load()
{
    // Each load reopens on the deduction tab.
    m_pages->setCurrentIndex(0);
    // The defaults stand when the table holds no row for a staff type.
    const DeductionBases bases = LoadDeductionBases(m_db).value_or(DeductionBases{});
    m_chinese->setText(FormatMoney(bases.chinese));
    m_foreign->setText(FormatMoney(bases.foreign));

    const PrintTitleSettings title = ReadPrintTitleSettings();
    m_region->setText(title.region);
    m_printRegion->setChecked(title.printRegion);
    // This is set explicitly because setChecked emits toggled only on a change. With an unticked
    // box and a false setting, no signal would disable the panel.
    m_regionPanel->setEnabled(title.printRegion);
}

void DeductionSettingsDialog::save()
{
    // The normalised texts are written back even when a check fails, so the user sees the text
    // that was actually checked.
    const DeductionInput in = CheckDeductionInput(m_chinese->text(), m_foreign->text());
    m_chinese->setText(in.chineseText);
    m_foreign->setText(in.foreignText);
    if (in.failed != DeductionInput::Failed::None) {
        m_messages.showError(in.message);
        // Switches to the deduction tab and focuses the box named by in.failed: the Chinese box
        // for Chinese, and the foreign box otherwise.
        m_pages->setCurrentIndex(0);
        (in.failed == DeductionInput::Failed::Chinese ? m_chinese : m_foreign)->setFocus();
        return;
    }

    // The method page is checked before anything is written, so a bad base there leaves the
    // deductions and the print setting unsaved.
    if (!m_methodPage->checkInput()) {
        m_pages->setCurrentIndex(2);
        return;
    }

    const DeductionSave result = SaveDeductionBases(m_db, in.bases);
    if (result == DeductionSave::Saved) {
        // Only a completed save reloads the wage rate sets, so the rates in memory match what is
        // stored.
        ReloadWageTaxRates(m_db, m_rates, m_messages);
    }
    // The print setting is kept whatever became of the deductions.
    const bool titleWritten =
        WritePrintTitleSettings({m_region->text(), m_printRegion->isChecked()});
    // Example: a pending draft leaves the deductions unchanged, but the print title has already
    // been written; the warning sends the user back to the Chinese box.
    if (result == DeductionSave::DraftPending) {
        m_messages.showWarning(TaxText::deductionsWithDraft());
        m_pages->setCurrentIndex(0);
        m_chinese->setFocus();
        return;
    }
    // Any deduction result other than Saved or DraftPending also lands here.
    if (result != DeductionSave::Saved || !titleWritten) {
        // Closing now would look like success; the typed amounts stay for another try.
        m_messages.showError(TaxText::saveFailed());
        return;
    }
    // The method cannot change while a draft exists: the dialog stays, the other pages saved.
    if (!m_methodPage->save()) {
        m_pages->setCurrentIndex(2);
        return;
    }
    accept();
}

void ShowDeductionSettings(Database &db, TaxRates &rates, MessageService &messages, QWidget *parent)
{
    // Lives on the stack: exec blocks until the dialog closes, and the dialog is destroyed on
    // return.
    DeductionSettingsDialog dialog(db, rates, messages, parent);
    dialog.exec();
}

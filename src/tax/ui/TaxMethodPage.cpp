/*
 * Builds the tax-method tab: a method choice, the end date for taxing the annual bonus on its own,
 * the monthly base, and a read-only view of one of four rate tables picked from a combo box. load
 * fills the fields from the stored withholding settings (or defaults) and shows the first table.
 * The owning dialog must call checkInput before save, because save converts the base text without
 * checking it. save writes the date and the base, reloads the comprehensive tables, and only then
 * changes the method.
 */
#include "tax/ui/TaxMethodPage.h"

#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "tax/TaxRates.h"
#include "tax/TaxSettings.h"
#include "tax/TaxTexts.h"
#include "widgets/EditHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Pairs a combo-box title with the rate set it shows; the order of kTables is the combo's index
// order that showTable relies on.
struct ShownTable
{
    const char *title;
    TaxRates::Kind kind;
};
const ShownTable kTables[] = {{"综合所得年度税率表（居民个人累计预扣）", TaxRates::Kind::Annual},
                              {"综合所得月度税率表（非居民个人、一次性奖金）", TaxRates::Kind::Monthly},
                              {"劳务报酬预扣率表（居民个人）", TaxRates::Kind::ServicePrepay},
                              {"经营所得税率表（承包经营）", TaxRates::Kind::Business}};

} // namespace

TaxMethodPage::TaxMethodPage(Database &db, TaxRates &rates, MessageService &messages,
                             QWidget *parent)
    : QWidget(parent), m_db(db), m_rates(rates), m_messages(messages)
{
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("cboTaxMethod"));
    m_method->addItems(TaxMethodNames());
    m_bonusUntil = new QDateEdit(this);
    m_bonusUntil->setObjectName(QStringLiteral("edtBonusUntil"));
    m_bonusUntil->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_bonusUntil->setCalendarPopup(true);
    m_base = new QLineEdit(this);
    m_base->setObjectName(QStringLiteral("edtComprehensiveBase"));
    m_base->setMaxLength(12);
    m_base->setAlignment(Qt::AlignRight);
    MoneyKeyPress(m_base);

    auto *form = new QFormLayout;
    auto *methodLabel = new QLabel(QStringLiteral("计税办法:"), this);
    HighlightLabel(methodLabel);
    form->addRow(methodLabel, m_method);
    form->addRow(QStringLiteral("一次性奖金单独计税截止:"), m_bonusUntil);
    form->addRow(QStringLiteral("每月减除费用:"), m_base);

    m_tableChoice = new QComboBox(this);
    m_tableChoice->setObjectName(QStringLiteral("cboRateTable"));
    for (const ShownTable &t : kTables) {
        m_tableChoice->addItem(QString::fromUtf8(t.title));
    }
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tblRates"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({QStringLiteral("级数"), QStringLiteral("应纳税所得额"),
                                        QStringLiteral("税率"), QStringLiteral("速算扣除数")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumHeight(m_table->verticalHeader()->defaultSectionSize() * 8 + 8);
    // Choosing another table rebuilds the grid from the rate set held in memory.
    connect(m_tableChoice, &QComboBox::currentIndexChanged, this, &TaxMethodPage::showTable);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("税率表（依法规定，不能修改）:"), this));
    layout->addWidget(m_tableChoice);
    layout->addWidget(m_table, 1);
    load();
}

void TaxMethodPage::load()
{
    // When load returns no settings, default-constructed ones fill the page.
    const WithholdingSettings s = TaxSettingsStore(m_db).load().value_or(WithholdingSettings{});
    // Cumulative selects the second name from TaxMethodNames, and any other method selects the
    // first.
    m_method->setCurrentIndex(s.method == TaxMethod::Cumulative ? 1 : 0);
    m_bonusUntil->setDate(s.separateBonusUntil);
    m_base->setText(FormatMoney(s.comprehensiveBase));
    showTable(0);
}

void TaxMethodPage::showTable(int index)
{
    // Rejects -1, which QComboBox reports when it has no current item, and any index past kTables.
    if (index < 0 || index >= int(std::size(kTables))) {
        return;
    }
    const RateSet &set = m_rates.set(kTables[index].kind);
    const QList<RateRow> &rows = set.rows();
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Each row's upper bound is the next row's lower bound, and the last row is open-ended.
        // Example: rows starting at 0 and 3000 show 不超过3000元 for the first band and 超过3000元的部分 for
        // the second.
        const bool top = r + 1 == rows.size();
        const QString bound =
            top ? QStringLiteral("超过%1元的部分").arg(rows[r].levelLow.toPlainString())
                : QStringLiteral("不超过%1元").arg(rows[r + 1].levelLow.toPlainString());
        // The rate is shown as a percentage: 0.03 times 100 gives 3, followed by %.
        const QStringList cells{QString::number(r + 1), bound,
                                (rows[r].LevelRate * Money::fromYuan(100)).toPlainString() +
                                    QStringLiteral("%"),
                                FormatMoney(rows[r].QuickDeduct)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Only the band column is left-aligned; the number columns align right.
            item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
    // A set that failed to load ends with a single row carrying its failure message in the band
    // column.
    if (!set.isLoaded()) {
        m_table->setRowCount(1);
        m_table->setItem(0, 1, new QTableWidgetItem(TaxRates::failureMessage(kTables[index].kind)));
    }
}

bool TaxMethodPage::checkInput()
{
    // Size is checked first, so an overlong figure gets the too-large message rather than a
    // conversion error.
    if (!MoneyTextFits(m_base->text())) {
        m_messages.showError(TaxText::amountTooLarge());
        m_base->setFocus();
        return false;
    }
    const auto text = FormatMoneyText(m_base->text());
    if (!text) {
        m_messages.showError(TaxText::notAnAmount(m_base->text()));
        m_base->setFocus();
        return false;
    }
    // The box gets the formatted text back, and save later converts that text.
    m_base->setText(*text);
    return true;
}

bool TaxMethodPage::save()
{
    // Dereferenced without a check, relying on checkInput having accepted this exact text.
    const Money base = *TextToMoney(m_base->text());
    // Saved continues. DraftPending and Failed report and stop before the tables are reloaded or
    // the method is changed.
    switch (SaveWithholdingSettings(m_db, m_bonusUntil->date(), base)) {
    case SettingsSave::Saved:
        break;
    case SettingsSave::DraftPending:
        m_messages.showWarning(TaxText::deductionsWithDraft());
        m_base->setFocus();
        return false;
    case SettingsSave::Failed:
        m_messages.showError(m_db.failureText(TaxText::saveFailed()));
        return false;
    }
    // Runs only after a successful save, so the reloaded tables carry the new base.
    ReloadComprehensiveTables(m_db, m_rates, m_messages);
    const auto method = ParseTaxMethod(m_method->currentText());
    // If the combo text cannot be parsed, save returns false without showing any message.
    return method && ChangeTaxMethod(m_db, m_messages, *method);
}

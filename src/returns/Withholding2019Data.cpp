/*
 * Builds the table for the monthly cumulative-withholding return from ReadMonthLedger: one line
 * per ledger row in ledger order, then a total line. Wage and back-pay rows with cumulative
 * figures show the period income; residents also get year-to-date figures. Every other line shows
 * its own posted tax. Line keeps each Money amount beside its formatted cell, so load can total
 * columns without parsing text. A failed or empty read, or a month posted without cumulative
 * figures, gives a refusal text instead of a table.
 */
#include "returns/Withholding2019Data.h"

#include "base/TextHelpers.h"
#include "org/IdType.h"
#include "returns/MonthLedger.h"
#include "returns/ReturnTexts.h"

#include <array>

namespace Withholding2019 {

namespace {

const QString kThisMonth = QStringLiteral("本月（次）情况");
const QString kYear = QStringLiteral("累计情况");
const QString kTax = QStringLiteral("税款计算");

// 0.1 → "10%", 0.035 → "3.5%".
QString percent(Money rate)
{
    return (rate * Money::fromYuan(100)).toPlainString() + u'%';
}

// One line's cells, its amounts kept beside them for the 合计 line.
class Line
{
public:
    // Cells start empty so that unfilled columns print blank. Amounts are value-initialised to
    // zero, so text-only columns add nothing to the totals.
    Line() { m_cells.fill(QString()); }
    void text(Column c, const QString &value) { m_cells[std::size_t(c)] = value; }
    // Sets both the cell text and the stored amount, so every printed amount is also summed.
    void amount(Column c, Money value)
    {
        m_cells[std::size_t(c)] = FormatMoney(value);
        m_amounts[std::size_t(c)] = value;
    }
    Money amountOf(Column c) const { return m_amounts[std::size_t(c)]; }
    QStringList cells() const { return QStringList(m_cells.begin(), m_cells.end()); }

private:
    std::array<QString, ColumnCount> m_cells;
    std::array<Money, ColumnCount> m_amounts{};
};

void fillWithheldYear(Line &line, const CumulativeFigures &c)
{
    const auto kind = [&c](DeductionKind k) { return c.additional[std::size_t(k)]; };
    // This is year-to-date income less its tax-free part. For example, 60000 income with 5000
    // tax-free gives 55000.
    line.amount(CumIncome, c.income - c.taxFree);
    line.amount(CumDeduction, c.baseDeduction);
    line.amount(CumSpecial, c.special);
    line.amount(CumChildEducation, kind(DeductionKind::ChildEducation));
    line.amount(CumElderlyCare, kind(DeductionKind::ElderlyCare));
    line.amount(CumHousingLoan, kind(DeductionKind::HousingLoan));
    line.amount(CumHousingRent, kind(DeductionKind::HousingRent));
    line.amount(CumContinuingEducation, kind(DeductionKind::ContinuingEducation));
    line.amount(CumInfantCare, kind(DeductionKind::InfantCare));
    // 个人养老金 came after the form: it is one of the other deductions there.
    line.amount(CumOther, kind(DeductionKind::PrivatePension));
    line.amount(Taxable, c.taxable);
    line.text(Rate, percent(c.rate));
    line.amount(QuickDeduct, c.quickDeduct);
    line.amount(TaxDue, c.tax);
    line.amount(TaxPaid, c.withheld);
    line.amount(TaxToPay, c.current);
}

// The line's own tax as posted (a bonus, a payment, a non-resident's wages).
void fillPostedTax(Line &line, const MonthLedgerRow &r)
{
    // TaxDue and TaxToPay both get the posted tax, and TaxPaid stays empty.
    line.amount(Taxable, r.taxIncome);
    line.text(Rate, percent(r.taxRate));
    line.amount(QuickDeduct, r.quickDeduct);
    line.amount(TaxDue, r.taxMoney);
    line.amount(TaxToPay, r.taxMoney);
}

Line lineOf(const MonthLedgerRow &r, int serial)
{
    Line line;
    line.text(SerialNo, QString::number(serial));
    line.text(Name, r.empName);
    line.text(IdType, r.idType);
    line.text(IdNumber, r.cardNo);
    // A holder of a mainland ID card is known to the tax office by its number.
    line.text(TaxpayerId, r.idType == IdTypeText::ResidentCard ? r.cardNo : QString());
    line.text(NonResident, r.status == TaxStatus::NonResident ? QStringLiteral("是")
                                                              : QStringLiteral("否"));
    line.text(IncomeItem, IncomeItemOf(r.taxType));
    const bool wage = r.taxType == LedgerType::Wage;
    // Figures are used only on wage and back-pay rows. Any other row, or one without figures,
    // falls through to the posted path.
    if (r.figures && (wage || r.taxType == LedgerType::BackPay)) {
        const WithholdingFigures &f = *r.figures;
        line.amount(Income, f.period.income);
        line.amount(TaxFreeIncome, f.period.taxFree);
        if (wage) {
            // Only wage lines carry the monthly deduction and the funds. A back-pay line is marked
            // in Remark instead.
            line.amount(Deduction, r.minusFare);
            line.amount(Pension, r.funds.pension);
            line.amount(Medical, r.funds.medical);
            line.amount(Unemployment, r.funds.unemployment);
            line.amount(Housing, r.funds.housing);
            line.amount(OtherDeduction, r.funds.other);
        } else {
            line.text(Remark, LedgerType::BackPay);
        }
        // A non-resident keeps the period income from the figures but shows the tax as posted.
        if (f.status == TaxStatus::Resident) {
            fillWithheldYear(line, f.cumulative);
        } else {
            fillPostedTax(line, r);
        }
        return line;
    }
    line.amount(Income, r.income);
    // Bonus lines leave Expense empty. Other non-cumulative rows show MinusFare as their expense.
    if (r.taxType != LedgerType::Bonus) {
        line.amount(Expense, r.minusFare);
    }
    fillPostedTax(line, r);
    return line;
}

} // namespace

const std::vector<ColumnHeading> &headings()
{
    const QString income = QStringLiteral("收入额计算");
    const QString special = QStringLiteral("专项扣除");
    const QString other = QStringLiteral("其他扣除");
    const QString additional = QStringLiteral("累计专项附加扣除");
    // Headings built by own have no group and are not amounts, so load never totals them.
    const auto own = [](const char *name) { return ColumnHeading{{}, {}, QString::fromUtf8(name)}; };
    // Headings built by money are flagged as amounts, which makes them eligible for the total
    // line.
    const auto money = [](const QString &g, const QString &s, const char *name) {
        return ColumnHeading{g, s, QString::fromUtf8(name), true};
    };
    // load reads this list by Column index up to ColumnCount, so its order must follow the Column
    // enumeration. The rate heading is built directly so that it is not flagged as an amount.
    static const std::vector<ColumnHeading> all{
        own("序号"),
        own("姓名"),
        own("身份证件类型"),
        own("身份证件号码"),
        own("纳税人识别号"),
        own("是否为非居民个人"),
        own("所得项目"),
        money(kThisMonth, income, "收入"),
        money(kThisMonth, income, "费用"),
        money(kThisMonth, income, "免税收入"),
        money(kThisMonth, {}, "减除费用"),
        money(kThisMonth, special, "基本养老保险费"),
        money(kThisMonth, special, "基本医疗保险费"),
        money(kThisMonth, special, "失业保险费"),
        money(kThisMonth, special, "住房公积金"),
        money(kThisMonth, other, "年金"),
        money(kThisMonth, other, "商业健康保险"),
        money(kThisMonth, other, "税延养老保险"),
        money(kThisMonth, other, "财产原值"),
        money(kThisMonth, other, "允许扣除的税费"),
        money(kThisMonth, other, "其他"),
        money(kYear, {}, "累计收入额"),
        money(kYear, {}, "累计减除费用"),
        money(kYear, {}, "累计专项扣除"),
        money(kYear, additional, "子女教育"),
        money(kYear, additional, "赡养老人"),
        money(kYear, additional, "住房贷款利息"),
        money(kYear, additional, "住房租金"),
        money(kYear, additional, "继续教育"),
        money(kYear, additional, "3岁以下婴幼儿照护"),
        money(kYear, {}, "累计其他扣除"),
        own("减按计税比例"),
        money({}, {}, "准予扣除的捐赠额"),
        money(kTax, {}, "应纳税所得额"),
        ColumnHeading{kTax, {}, QStringLiteral("税率/预扣率")},
        money(kTax, {}, "速算扣除数"),
        money(kTax, {}, "应纳税额"),
        money(kTax, {}, "减免税额"),
        money(kTax, {}, "已缴税额"),
        money(kTax, {}, "应补/退税额"),
        own("备注"),
    };
    return all;
}

QStringList columnNames()
{
    QStringList names;
    for (const ColumnHeading &h : headings()) {
        names << h.name;
    }
    return names;
}

Rows load(Database &db, ReturnPeriod period)
{
    Rows rows;
    const auto ledger = ReadMonthLedger(db, period);
    // An empty month gets the same refusal as a failed read.
    if (!ledger || ledger->rows.empty()) {
        rows.refusal = ReturnText::noData();
        return rows;
    }
    // Any wage row without cumulative figures refuses the whole month.
    if (ledger->wagesWithheldMonthly) {
        rows.refusal = QStringLiteral("%1年%2月的工资是按月计税过账的，请使用《扣缴个人所得税报告表》！")
                           .arg(period.year)
                           .arg(period.month);
        return rows;
    }
    FormTable table(columnNames());
    table.reserve(int(ledger->rows.size()) + 1);
    std::array<Money, ColumnCount> sums{};
    int serial = 0;
    for (const MonthLedgerRow &r : ledger->rows) {
        // Serial numbers start at 1 and follow the ledger order.
        const Line line = lineOf(r, ++serial);
        for (int c = 0; c < ColumnCount; ++c) {
            sums[std::size_t(c)] += line.amountOf(Column(c));
        }
        table.appendRow(line.cells());
    }
    // The total line is empty except for the name cell and the summed columns.
    QStringList total(ColumnCount);
    total[Name] = TotalText;
    const std::vector<ColumnHeading> &h = headings();
    for (int c = 0; c < ColumnCount; ++c) {
        // The quick deduction is left out of the total, as are non-amount columns such as the
        // rate.
        if (h[std::size_t(c)].amount && c != QuickDeduct) {
            total[c] = FormatMoney(sums[std::size_t(c)]);
        }
    }
    // The total goes last, after every ledger line.
    table.appendRow(total);
    rows.table = std::move(table);
    return rows;
}

} // namespace Withholding2019

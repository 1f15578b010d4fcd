/*
 * Validates a payment typed in the record panel, then saves or deletes it together with its
 * operations-log entry inside one transaction. CheckPaymentInput checks the fields in a fixed
 * order and stops at the first failure, showing a message and naming the field to focus. It also
 * hands back the amount texts reformatted. SavePayment runs that check, computes the figures with
 * ComputeOtherTax, builds an RdTaxIncome row, then inserts or updates, logs and commits. Any
 * failure shows a message and sets the check code. DeletePayment reads the row first only to label
 * its log entry.
 */
#include "otherpay/PaymentRules.h"

#include "base/AppEnv.h"
#include "base/MessageService.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "otherpay/OtherPayStore.h"
#include "otherpay/OtherPayTexts.h"
#include "otherpay/OtherTax.h"
#include "tax/TaxLedger.h"
#include "tax/TaxTexts.h"

namespace {

// "ID 7，2005年3月，E1 张三，劳务报酬收入 5000.00": a payment as the operations log names it.
QString PaymentLabel(qint64 id, int year, int month, const QString &empId, const QString &empName,
                     const QString &taxType, Money income)
{
    return QStringLiteral("ID %1，%2年%3月，%4 %5，%6 %7")
        .arg(id)
        .arg(year)
        .arg(month)
        .arg(empId, empName, taxType, income.toString(2));
}

enum class AmountCheck { Ok, TooLarge, NotANumber };

// The size check runs before formatting. On failure a message is already shown and `formatted` is
// left untouched.
AmountCheck checkAmount(MessageService &messages, const QString &text, QString &formatted)
{
    if (!MoneyTextFits(text)) {
        messages.showError(TaxText::amountTooLarge());
        return AmountCheck::TooLarge;
    }
    const auto f = FormatMoneyText(text.trimmed());
    if (!f) {
        messages.showError(TaxText::notAnAmount(text));
        return AmountCheck::NotANumber;
    }
    formatted = *f;
    return AmountCheck::Ok;
}

// Keeps whatever amount texts r already holds, so the caller gets back the ones already
// reformatted.
PaymentCheckResult failed(PaymentCheckResult r, PaymentCheck check, PaymentField focus)
{
    r.check = check;
    r.focus = focus;
    return r;
}

} // namespace

std::optional<QString> CheckAmountText(MessageService &messages, const QString &text)
{
    QString formatted;
    if (checkAmount(messages, text, formatted) != AmountCheck::Ok) {
        return std::nullopt;
    }
    return formatted;
}

PaymentCheckResult CheckPaymentInput(MessageService &messages, int year, int month,
                                     const PaymentInput &input)
{
    // r starts with the texts as typed, so a failure before an amount's own check returns that
    // amount unformatted.
    PaymentCheckResult r;
    r.incomeText = input.incomeText;
    r.deductionText = input.deductionText;

    const QString taxType = input.taxType.trimmed();
    // Wage, bonus and back-pay types count as no choice at all, even if the panel offers one.
    if (taxType.isEmpty() || OtherPayText::IsWageLedgerType(taxType)) {
        messages.showInfo(OtherPayText::ChooseType);
        return failed(r, PaymentCheck::TypeMissing, PaymentField::TaxType);
    }
    // An invalid date counts as before the period. Example: for period 2005-03, a date of
    // 2005-02-28 fails and 2005-03-01 passes.
    if (!input.taxDate.isValid() || input.taxDate < QDate(year, month, 1)) {
        messages.showError(OtherPayText::DateBeforePeriod);
        return failed(r, PaymentCheck::DateBeforePeriod, PaymentField::TaxDate);
    }
    if (input.taxDate > Today()) {
        messages.showError(OtherPayText::DateAfterToday);
        return failed(r, PaymentCheck::DateAfterToday, PaymentField::TaxDate);
    }
    // On success the reformatted income replaces the typed text in r.incomeText.
    switch (checkAmount(messages, input.incomeText, r.incomeText)) {
    case AmountCheck::TooLarge:
        return failed(r, PaymentCheck::IncomeTooLarge, PaymentField::Income);
    case AmountCheck::NotANumber:
        return failed(r, PaymentCheck::IncomeNotANumber, PaymentField::Income);
    case AmountCheck::Ok:
        break;
    }
    // Negative amounts pass: only an empty or zero income is no payment.
    if (TextToMoney(r.incomeText).value_or(Money()).isZero()) {
        messages.showInfo(TaxText::enterAmount());
        return failed(r, PaymentCheck::IncomeMissing, PaymentField::Income);
    }
    // The deduction has no zero check, so a zero deduction is accepted.
    switch (checkAmount(messages, input.deductionText, r.deductionText)) {
    case AmountCheck::TooLarge:
        return failed(r, PaymentCheck::DeductionTooLarge, PaymentField::Deduction);
    case AmountCheck::NotANumber:
        return failed(r, PaymentCheck::DeductionNotANumber, PaymentField::Deduction);
    case AmountCheck::Ok:
        break;
    }
    // Length is counted on the trimmed text, in QString characters.
    if (input.taxNumber.trimmed().size() > OtherPayText::kMaxTaxNumberLength) {
        messages.showInfo(OtherPayText::ReceiptTooLong);
        return failed(r, PaymentCheck::TaxNumberTooLong, PaymentField::TaxNumber);
    }
    return r;
}

PaymentSaveResult SavePayment(OtherPayStore &store, const TaxRates &rates, MessageService &messages,
                              const PaymentTarget &target, const PaymentInput &input,
                              const OtherTaxRule &rule)
{
    PaymentSaveResult result;
    result.check = CheckPaymentInput(messages, target.year, target.month, input);
    if (!result.check.ok()) {
        return result;
    }
    const QString taxType = input.taxType.trimmed();
    // Safe to dereference, because an unreadable income was already rejected above as zero.
    const Money income = *TextToMoney(result.check.incomeText);
    const auto figures =
        ComputeOtherTax(rates, taxType, income, TextToMoney(result.check.deductionText), rule);
    if (!figures) {
        // No payment is stored without its tax.
        messages.showError(TaxRates::failureMessage(*OtherTaxRateKind(taxType, rule)));
        // Failed rates are reported through the check code, so the caller keeps the panel as it
        // is.
        result.check.check = PaymentCheck::RatesMissing;
        return result;
    }
    result.figures = *figures;

    RdTaxIncome row;
    row.TaxYear = target.year;
    row.TaxMonth = target.month;
    row.TaxType = taxType;
    row.EmpId = target.person.empId.trimmed();
    row.EmpName = target.person.empName.trimmed();
    row.EmpCardNo = target.person.idCardNo.trimmed();
    row.EmpType = target.person.empType.trimmed();
    row.DeptID = target.person.deptId.trimmed();
    row.Address = target.person.address.trimmed();
    row.FactIncome = income;
    // FactIncome and Income both store the income as entered.
    row.Income = income;
    row.MinusFare = figures->deduction;
    row.TaxIncome = figures->taxable;
    row.TaxRate = figures->rate;
    row.TakeOutMoney = figures->quickDeduct;
    row.TaxMoney = figures->tax;
    row.TaxDate = FormatDateISO(input.taxDate);
    const QString taxNumber = input.taxNumber.trimmed();

    bool written = false;
    // If the transaction did not start, neither branch writes and `written` stays false.
    Transaction tx(store.database());
    if (tx.isActive() && target.adding()) {
        const auto id = store.insert(row, taxNumber);
        written = id.has_value();
        // A failed insert leaves result.id at 0.
        result.id = id.value_or(0);
    } else if (tx.isActive()) {
        written = store.update(target.id, row, taxNumber);
        result.id = target.id;
    }
    // Short-circuiting means the log is written only after the row, and the commit happens only
    // after both succeed.
    written = written &&
              LogOperation(store.database(),
                           target.adding() ? LogKind::PaymentAdded : LogKind::PaymentChanged,
                           PaymentLabel(result.id, row.TaxYear, row.TaxMonth, row.EmpId,
                                        row.EmpName, taxType, income)) &&
              tx.commit();
    if (!written) {
        messages.showError(store.database().failureText(OtherPayText::SaveFailed));
        result.check.check = PaymentCheck::SaveFailed;
    }
    return result;
}

bool DeletePayment(OtherPayStore &store, MessageService &messages, qint64 id)
{
    // The transaction opens before the read, so the label and the delete come from the same
    // transaction. A failed or empty read falls back to the bare "ID n" label.
    Transaction tx(store.database());
    const auto found = store.byId(id);
    QString label = QStringLiteral("ID %1").arg(id);
    if (found && !found->isEmpty()) {
        const OtherPayment &p = found->first();
        label = PaymentLabel(id, p.taxYear, p.taxMonth, p.empId, p.empName, p.taxType, p.income);
    }
    // Delete, log and commit run in order, and the first failure stops the rest and shows
    // DeleteFailed.
    if (!tx.isActive() || !store.remove(id) ||
        !LogOperation(store.database(), LogKind::PaymentDeleted, label) || !tx.commit()) {
        messages.showError(OtherPayText::DeleteFailed);
        return false;
    }
    return true;
}

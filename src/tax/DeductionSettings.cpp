/*
 * Reads and writes the monthly wage deductions and the return heading setting. SaveDeductionBases
 * reads the stored pair through LoadDeductionBases inside its transaction and refuses a change
 * while a sheet is in draft. It then rewrites TaxBase and the matching BaseMoney of TaxRate.
 * CheckDeductionInput turns the typed boxes into a DeductionBases ready for saving, and
 * ReturnTitle reads title.ini afresh on each call through ReadPrintTitleSettings.
 */
#include "tax/DeductionSettings.h"

#include "base/AppEnv.h"
#include "base/CodePageIni.h"
#include "base/Settings.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "tax/TaxTexts.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QString kTitleFile = QStringLiteral("title.ini");
const QString kTitleSection = QStringLiteral("title");

} // namespace

std::optional<DeductionBases> LoadDeductionBases(Database &db)
{
    const auto rows =
        db.query(QStringLiteral("select EmpType, BaseMoney from TaxBase where TaxType = ?"),
                 {TaxText::wageTax()});
    if (!rows) {
        return std::nullopt;
    }
    DeductionBases bases;
    // Rows of any other staff type are skipped. When a type has several rows, the last one read
    // wins.
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QString empType = rows->text(r, 0);
        if (empType == TaxText::chinese()) {
            bases.chinese = rows->money(r, 1);
        } else if (empType == TaxText::foreign()) {
            bases.foreign = rows->money(r, 1);
        }
    }
    return bases;
}

DeductionSave SaveDeductionBases(Database &db, const DeductionBases &bases)
{
    // The stored values are read inside the transaction, so the comparison and the draft check see
    // the same state that the writes replace.
    Transaction tx(db);
    if (!tx.isActive()) {
        return DeductionSave::Failed;
    }
    const auto stored = LoadDeductionBases(db);
    if (!stored) {
        return DeductionSave::Failed;
    }
    if (stored->chinese != bases.chinese || stored->foreign != bases.foreign) {
        const auto draft = db.query(
            QStringLiteral("select 1 where exists (select 1 from Wage where WageState = ?)"),
            {TaxText::draftState()});
        if (!draft) {
            return DeductionSave::Failed;
        }
        if (!draft->isEmpty()) {
            return DeductionSave::DraftPending;
        }
    }
    const QString wageTax = TaxText::wageTax();
    const QVariant chinese = QVariant::fromValue(bases.chinese);
    const QVariant foreign = QVariant::fromValue(bases.foreign);
    const QString insert =
        QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) values (?, ?, ?)");
    const QString update =
        QStringLiteral("update TaxRate set BaseMoney = ? where TaxType = ? and EmpType = ?");
    // The steps are chained with &&, so the first failure skips the rest. The delete before the
    // inserts keeps one row per staff type. The log entry is written in the same transaction, so
    // it is kept only together with the change.
    const bool ok = db.exec(QStringLiteral("delete from TaxBase where TaxType = ?"), {wageTax}) &&
                    db.exec(insert, {wageTax, TaxText::chinese(), chinese}) &&
                    db.exec(insert, {wageTax, TaxText::foreign(), foreign}) &&
                    db.exec(update, {chinese, wageTax, TaxText::chinese()}) &&
                    db.exec(update, {foreign, wageTax, TaxText::foreign()}) &&
                    LogOperation(db, LogKind::DeductionSaved,
                                 QStringLiteral("中方 %1，外方 %2")
                                     .arg(bases.chinese.toString(2), bases.foreign.toString(2)));
    // Any failure returns before commit, which leaves the transaction uncommitted.
    return ok && tx.commit() ? DeductionSave::Saved : DeductionSave::Failed;
}

namespace {

// One box: too long a whole part, then not a number. On success the box's two-decimal text.
std::optional<QString> checkBox(const QString &text, QString &message)
{
    // Length is checked before the parse, so an over-long whole part is reported as too large
    // rather than as not an amount.
    if (!MoneyTextFits(text)) {
        message = TaxText::amountTooLarge();
        return std::nullopt;
    }
    const auto formatted = FormatMoneyText(text.trimmed());
    if (!formatted) {
        message = TaxText::notAnAmount(text);
        return std::nullopt;
    }
    return formatted;
}

} // namespace

DeductionInput CheckDeductionInput(const QString &chineseText, const QString &foreignText)
{
    DeductionInput in;
    in.chineseText = chineseText;
    in.foreignText = foreignText;
    const auto chinese = checkBox(chineseText, in.message);
    if (!chinese) {
        in.failed = DeductionInput::Failed::Chinese;
        return in;
    }
    // A box that passed shows its two-decimal text even when the next box fails. The failed box
    // keeps what was typed.
    in.chineseText = *chinese;
    const auto foreign = checkBox(foreignText, in.message);
    if (!foreign) {
        in.failed = DeductionInput::Failed::Foreign;
        return in;
    }
    in.foreignText = *foreign;
    // These dereferences rely on TextToMoney accepting the text that FormatMoneyText produced.
    in.bases.chinese = *TextToMoney(in.chineseText);
    in.bases.foreign = *TextToMoney(in.foreignText);
    return in;
}

PrintTitleSettings ReadPrintTitleSettings()
{
    PrintTitleSettings s;
    // The program writes the file in UTF-8; an earlier installation left it in the system code
    // page (GBK), which is read the way the import's INI files are.
    const QString path = GetAppDir() + kTitleFile;
    QFile file(path);
    QByteArray bytes;
    // A missing or unreadable file leaves the bytes empty. Empty bytes decode without error, so
    // the file is then read through the UTF-8 path below.
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    if (utf8.hasError()) {
        // When the code-page read also fails, the defaults come back: an empty region and no
        // printing.
        if (const auto ini = CodePageIni::load(path)) {
            s.region = ini->value(kTitleSection, QStringLiteral("top"));
            s.printRegion = ini->value(kTitleSection, QStringLiteral("bltop")) == u"1";
        }
        return s;
    }
    s.region = ReadIniValue(kTitleFile, kTitleSection, QStringLiteral("top"));
    // Only the exact text "1" turns printing on. Any other value, or no value, leaves it off.
    s.printRegion =
        ReadIniValue(kTitleFile, kTitleSection, QStringLiteral("bltop")) == QLatin1String("1");
    return s;
}

bool WritePrintTitleSettings(const PrintTitleSettings &settings)
{
    // Both keys are written even if the first fails, so a partial write leaves at most one stale.
    const bool top =
        WriteIniString(kTitleFile, kTitleSection, QStringLiteral("top"), settings.region);
    const bool bltop =
        WriteIniString(kTitleFile, kTitleSection, QStringLiteral("bltop"),
                       settings.printRegion ? QStringLiteral("1") : QStringLiteral("0"));
    return top && bltop;
}

QString ReturnTitle(const QString &formTitle)
{
    const PrintTitleSettings s = ReadPrintTitleSettings();
    // Example: region "R" and form title "T" give "RT" with printing on and "T" with it off.
    return s.printRegion ? s.region + formTitle : formTitle;
}

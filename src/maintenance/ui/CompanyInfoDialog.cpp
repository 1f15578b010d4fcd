/*
 * Shows the company's withholding-agent record in a form and saves it. The constructor builds one
 * line edit per CorpField from a table, loads the stored record and fills the edits. onOk checks
 * the values, saves them and passes the saved record to the callback. ShowCorpInfo opens the
 * dialog only when loading succeeded, so a dialog whose read failed never reaches exec.
 */
#include "maintenance/ui/CompanyInfoDialog.h"

#include "base/MessageService.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

CompanyInfoDialog::CompanyInfoDialog(Database &db, MessageService &messages, CorpInfoSaved onSaved,
                                     QWidget *parent)
    : OkCancelDialog(Buttons::Horizontal, QStringLiteral("企业基本信息"), QStringLiteral("corp"),
                       parent),
      m_db(db),
      m_messages(messages),
      m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("CompanyInfoDialog"));
    setWindowTitle(QStringLiteral("企业信息"));
    auto *form = new QFormLayout(body());
    form->setContentsMargins(0, 0, 0, 0);
    // Labels and the boxes' fields, in the order of the dialog.
    const struct
    {
        const char *label;
        CorpField field;
    } rows[] = {{"扣缴义务人名称:", CorpField::CorpName}, {"扣缴义务人编码:", CorpField::ObligorNo},
                {"地    址:", CorpField::Address},        {"电    话:", CorpField::Tel},
                {"传    真:", CorpField::Fax},            {"邮政编码:", CorpField::PostalCode},
                {"税    号:", CorpField::TaxNo}};
    // Each edit is capped at its field's maximum length and stored with its field in m_edits,
    // which edit() searches. Any CorpField used later must appear in rows, or edit() returns null.
    for (const auto &r : rows) {
        auto *edit = new QLineEdit(body());
        edit->setMaxLength(CorpFieldMaxLength(r.field));
        edit->setMinimumWidth(300);
        AddLabelledRow(form, QString::fromUtf8(r.label), edit);
        m_edits.append({r.field, edit});
    }

    const auto record = CorpInfoStore(db).load();
    // An empty outer optional means the query failed: an error box is shown and m_usable stays
    // false. An empty inner optional means no record exists yet, and the edits stay blank.
    if (!record) {
        messages.showError(QStringLiteral("查询数据库失败！"));
        return;
    }
    m_usable = true;
    if (*record) {
        const CorpInfo &c = **record;
        edit(CorpField::CorpName)->setText(c.corpName);
        edit(CorpField::ObligorNo)->setText(c.obligorNo);
        edit(CorpField::Address)->setText(c.address);
        edit(CorpField::Tel)->setText(c.tel);
        edit(CorpField::Fax)->setText(c.fax);
        edit(CorpField::PostalCode)->setText(c.postalCode);
        edit(CorpField::TaxNo)->setText(c.taxNo);
    }
}

QLineEdit *CompanyInfoDialog::edit(CorpField field) const
{
    // A linear search over the seven pairs. It returns null for any field not listed in rows.
    for (const auto &[f, e] : m_edits) {
        if (f == field) {
            return e;
        }
    }
    return nullptr;
}

CorpInfo CompanyInfoDialog::values() const
{
    return {edit(CorpField::CorpName)->text(), edit(CorpField::ObligorNo)->text(),
            edit(CorpField::Address)->text(),  edit(CorpField::Tel)->text(),
            edit(CorpField::Fax)->text(),      edit(CorpField::PostalCode)->text(),
            edit(CorpField::TaxNo)->text()};
}

bool CompanyInfoDialog::onOk()
{
    const CorpInfo info = values();
    const CorpField missing = CheckCorpInfo(info);
    // CheckCorpInfo names a failing field or None. Focus then moves to that field, so the field it
    // names must be one of the edits.
    if (missing != CorpField::None) {
        m_messages.showInfo(CorpInfoMessage(missing));
        edit(missing)->setFocus();
        return false;
    }
    const auto saved = SaveCorpInfo(m_db, info);
    if (!saved) {
        m_messages.showError(QStringLiteral("保存失败！"));
        return false;
    }
    if (m_onSaved) {
        // Runs only after a successful save, with the record exactly as SaveCorpInfo returned it.
        m_onSaved(*saved);
    }
    return true;
}

bool ShowCorpInfo(Database &db, MessageService &messages, CorpInfoSaved onSaved, QWidget *parent)
{
    CompanyInfoDialog dialog(db, messages, std::move(onSaved), parent);
    // exec is skipped entirely when loading failed. The result is true only for an accepted
    // dialog.
    return dialog.isUsable() && dialog.exec() == QDialog::Accepted;
}

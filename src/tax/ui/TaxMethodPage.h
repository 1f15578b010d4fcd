#pragma once

#include <QWidget>

class Database;
class MessageService;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;
class TaxRates;

// The page "计税办法" of the deduction settings: the company's tax method, the last day on which
// the annual bonus may be taxed on its own, today's monthly deduction, and the band tables of
// today's law, shown read-only (the law sets them, not the clerk).
class TaxMethodPage final : public QWidget
{
    Q_OBJECT
public:
    TaxMethodPage(Database &db, TaxRates &rates, MessageService &messages,
                  QWidget *parent = nullptr);

    QComboBox *methodBox() const { return m_method; }
    QDateEdit *bonusUntilEdit() const { return m_bonusUntil; }
    QLineEdit *baseEdit() const { return m_base; }
    QComboBox *tableBox() const { return m_tableChoice; }
    QTableWidget *table() const { return m_table; }

    // The typed deduction: "输入金额太大！" or the conversion error shown, the box focused.
    bool checkInput();
    // Saves the deduction and the end date, reloads the tables that carry the deduction, then
    // changes the method when another one is chosen (refused while a draft exists). False when
    // something was refused or failed (told already).
    bool save();

private:
    void load();
    void showTable(int index);

    Database &m_db;
    TaxRates &m_rates;
    MessageService &m_messages;
    QComboBox *m_method = nullptr;
    QDateEdit *m_bonusUntil = nullptr;
    QLineEdit *m_base = nullptr;
    QComboBox *m_tableChoice = nullptr;
    QTableWidget *m_table = nullptr;
};

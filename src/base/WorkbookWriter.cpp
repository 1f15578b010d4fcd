/*
 * Writes one worksheet through libxlsxwriter. The constructor readies the file with owner-only
 * permissions, then opens a workbook with one sheet and a "0.00" money format. writeHeader records
 * which columns hold money, and each writeRow fills the next row according to each cell's type.
 * Impl holds the library handles and the row counter. writeHeader and writeRow do nothing while
 * isOpen() is false, and close() or the destructor finishes the file.
 */
#include "base/WorkbookWriter.h"

#include "base/AppEnv.h"
#include "base/Money.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct WorkbookWriter::Impl
{
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *moneyFormat = nullptr;
    // One flag per header column, set by writeHeader; a row cell past its end counts as not money.
    QList<bool> isMoney;
    lxw_row_t nextRow = 0;
};

WorkbookWriter::WorkbookWriter(const QString &path, const QString &sheetName) : m(new Impl)
{
    const QByteArray file = QFile::encodeName(path);
    // Wages and tax are the clerk's alone: the file is made (or emptied) readable by its owner
    // only before the writer fills it, so that it is never anybody else's to read, not even
    // for a moment, and a file that was readable by others no longer is.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Each early return leaves the workbook null, so isOpen() is false and every write is skipped.
    if (fd < 0) {
        return;
    }
    const bool ownerOnly = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!ownerOnly) {
        return;
    }
    m->workbook = workbook_new(file.constData());
    if (!m->workbook) {
        return;
    }
    const QByteArray sheetUtf8 = sheetNameFor(sheetName).toUtf8();
    m->sheet = workbook_add_worksheet(m->workbook, sheetUtf8.constData());
    m->moneyFormat = workbook_add_format(m->workbook);
    format_set_num_format(m->moneyFormat, "0.00");
}

WorkbookWriter::~WorkbookWriter()
{
    if (m->workbook) {
        workbook_close(m->workbook);
    }
}

bool WorkbookWriter::isOpen() const
{
    return m->workbook && m->sheet;
}

QString WorkbookWriter::sheetNameFor(const QString &name)
{
    QString s = name;
    // For example "3/4月" becomes "3_4月".
    for (QChar c : QStringLiteral("[]:*?/\\")) {
        s.replace(c, u'_');
    }
    // left(31) counts UTF-16 units; a name with nothing left falls back to "Sheet1".
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

void WorkbookWriter::writeHeader(const QStringList &titles, const QStringList &moneyColumns)
{
    if (!isOpen()) {
        return;
    }
    // Titles {"姓名","Salary"} with moneyColumns {"salary"} give flags {false,true}: the match
    // ignores case.
    m->isMoney.clear();
    for (int c = 0; c < titles.size(); ++c) {
        worksheet_write_string(m->sheet, m->nextRow, lxw_col_t(c), titles.at(c).toUtf8().constData(),
                               nullptr);
        m->isMoney << moneyColumns.contains(titles.at(c), Qt::CaseInsensitive);
    }
    ++m->nextRow;
}

void WorkbookWriter::writeRow(const QVariantList &values)
{
    if (!isOpen()) {
        return;
    }
    // The row number is taken even when every cell is null, so such a row stays blank.
    const lxw_row_t row = m->nextRow++;
    for (int c = 0; c < values.size(); ++c) {
        const QVariant &v = values.at(c);
        const lxw_col_t col = lxw_col_t(c);
        if (v.isNull() || !v.isValid()) {
            continue;
        }
        const bool moneyColumn = c < m->isMoney.size() && m->isMoney.at(c);
        // Outside a Money value, the header's rule applies: in a money column the integer 1234500
        // is read as ten-thousandths, that is 123.45.
        if (v.metaType() == QMetaType::fromType<Money>() || moneyColumn) {
            const Money amount = v.metaType() == QMetaType::fromType<Money>()
                                     ? v.value<Money>()
                                     : Money::fromRaw(v.toLongLong());
            // A spreadsheet cell is a binary double; this is the one place an amount leaves the
            // exact type, on its way out of the program.
            worksheet_write_number(m->sheet, row, col, amount.toDoubleForDisplay(), m->moneyFormat);
        } else if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int) {
            worksheet_write_number(m->sheet, row, col, double(v.toLongLong()), nullptr);
        } else if (v.metaType().id() == QMetaType::Double) {
            worksheet_write_number(m->sheet, row, col, v.toDouble(), nullptr);
        } else {
            worksheet_write_string(m->sheet, row, col, v.toString().toUtf8().constData(), nullptr);
        }
    }
}

bool WorkbookWriter::close()
{
    if (!m->workbook) {
        return false;
    }
    // ok needs both a sheet and a clean close; the pointers are cleared so the destructor does not
    // close again.
    const bool ok = m->sheet && workbook_close(m->workbook) == LXW_NO_ERROR;
    m->workbook = nullptr;
    m->sheet = nullptr;
    return ok;
}

QString NextExportPath(const QString &name)
{
    const QString folder = GetAppDir() + QStringLiteral("model/");
    QDir().mkpath(folder);
    // With pay0.xlsx present and not removable and pay1.xlsx absent, the result is
    // model/pay1.xlsx.
    for (int n = 0;; ++n) {
        const QString path = folder + name + QString::number(n) + QStringLiteral(".xlsx");
        if (!QFile::exists(path) || QFile::remove(path)) {
            return path;
        }
    }
}

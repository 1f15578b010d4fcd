/*
 * Splits CSV text into records with a single character-by-character state machine, and reads a
 * file as UTF-8 text for it. ReadUtf8File refuses oversized or invalid files, so ParseCsv only
 * sees decoded text.
 */
#include "base/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

std::optional<QList<CsvRecord>> ParseCsv(const QString &text, QString *error)
{
    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    int line = 1;
    record.line = 1;
    bool quoted = false;       // inside a quoted field
    bool fieldStarted = false; // something of the current record has been read
    bool afterQuote = false;   // a quoted field has closed; only a separator may follow
    // A message is written only when error is non-null, and it names the current line.
    const auto fail = [&](const QString &message) {
        if (error) {
            *error = QStringLiteral("第%1行: %2").arg(line).arg(message);
        }
        return std::nullopt;
    };
    const auto endRecord = [&] {
        // An empty line adds no record, but a line "," gives two empty fields and a lone "" gives
        // one, because a separator or an opening quote marks the record as started.
        if (fieldStarted || !record.fields.isEmpty()) {
            record.fields << field;
            records << record;
        }
        record = CsvRecord{};
        field.clear();
        fieldStarted = false;
        afterQuote = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote: "b""c" yields b"c.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // Line breaks inside a quoted field belong to the field but still advance the
                // count, so later records keep their true line.
                if (c == u'\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        if (c == u',') {
            record.fields << field;
            field.clear();
            fieldStarted = true;
            afterQuote = false;
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one break, so line numbers of Windows text are not doubled.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
            endRecord();
            ++line;
            record.line = line;
        } else if (afterQuote) {
            return fail(QStringLiteral("引号后只能是逗号或换行"));
        } else if (c == u'"') {
            // A quote opens a field only at its start: a"b is refused here, and "a"b through
            // afterQuote.
            if (!field.isEmpty()) {
                return fail(QStringLiteral("未加引号的字段中不能有引号"));
            }
            quoted = true;
            fieldStarted = true;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        // The message names the line where the unterminated record began, not the end of the text.
        line = record.line; // where the field that never ends began
        return fail(QStringLiteral("引号没有结束"));
    }
    // Flushes a last record that has no line break after it.
    endRecord();
    return records;
}

std::optional<QString> ReadUtf8File(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("无法读取文件: ") + path;
        }
        return std::nullopt;
    }
    // Checked from the file's size before reading, so an oversized file is never loaded.
    if (file.size() > kMaxTextFileBytes) {
        if (error) {
            *error = QStringLiteral("文件超过64MB: ") + path;
        }
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    // hasError reports any invalid sequence, and the file is refused rather than kept with
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error) {
            *error = QStringLiteral("文件不是UTF-8编码: ") + path;
        }
        return std::nullopt;
    }
    return text;
}

#pragma once

#include <QIODevice>
#include <QString>

// One entry of a zip archive (a part of an .xlsx workbook) read as a stream, through minizip,
// the zip library the workbook writer already brings. Read-only and sequential: what is read
// is inflated as it is asked for, so a large sheet never sits in memory whole.
//
//     ZipEntryDevice part(path, QStringLiteral("xl/workbook.xml"));
//     if (part.status() == ZipEntryDevice::Status::Open) { QXmlStreamReader xml(&part); … }
class ZipEntryDevice final : public QIODevice
{
    Q_OBJECT
public:
    enum class Status { Open, NoArchive, NoEntry };

    // Opens the entry named `part` (letters compared ignoring case) of the archive at `archive`.
    ZipEntryDevice(const QString &archive, const QString &part);
    ~ZipEntryDevice() override;

    Status status() const { return m_status; }

    // Bounds on what is inflated, for an archive that may be a bomb: at most `maxBytes` in
    // all, never more than `maxRun` bytes without a '<' (XML text or an attribute that long is
    // no cell of a wage sheet, and the parser would hold all of it at once), and at most
    // `maxTags` tags (each costs the parser time, whatever it holds). -1: no bound. Set before
    // reading.
    void setLimits(qint64 maxBytes, qint64 maxRun, qint64 maxTags = -1);

    enum class Failure { None, Damaged, TooLarge, TextTooLong };
    // Damaged: the entry could not be inflated, or its checksum did not match once read to
    // its end. TooLarge, TextTooLong: a bound of setLimits() was passed. Reading stops.
    Failure failure() const { return m_failure; }
    bool failed() const { return m_failure != Failure::None; }

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void *m_zip = nullptr; // unzFile
    Status m_status = Status::NoArchive;
    bool m_entryOpen = false;
    bool m_ended = false;
    Failure m_failure = Failure::None;
    qint64 m_maxBytes = -1; // no bound
    qint64 m_maxRun = -1;
    qint64 m_maxTags = -1;
    qint64 m_inflated = 0;
    qint64 m_tags = 0;
    qint64 m_run = 0; // bytes since the last '<'
};

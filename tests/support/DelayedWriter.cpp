/*
 * Holds a write transaction open on a second connection and commits it from a background thread
 * after `ms` milliseconds.
 */
#include "DelayedWriter.h"

#include "base/Password.h"

#include <QThread>

#include <gtest/gtest.h>

DelayedWriter::DelayedWriter(const QString &path, const QString &value, int ms,
                             Database::Access access)
{
    EXPECT_TRUE(m_db.open(path, DatabasePassword(), access));
    // BEGIN IMMEDIATE takes the write lock before the insert, so other writers meet it for the
    // whole delay.
    EXPECT_TRUE(m_db.exec(QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_TRUE(
        m_db.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values (?)"), {value}));
    // The thread uses this object, so both the destructor and committed() join it before m_db can
    // go away.
    m_thread = std::thread([this, ms] {
        QThread::msleep(ms);
        m_committed = m_db.exec(QStringLiteral("COMMIT"));
        m_db.close();
    });
}

DelayedWriter::~DelayedWriter()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool DelayedWriter::committed()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_committed;
}

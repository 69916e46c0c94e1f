#pragma once
// Program and data folders of their own, the data library installed, the
// user's answers queued, and tables of earlier versions written with pxlib.
#include "app/DataServices.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "data/DataWindows.h"
#include "data/KonfigDBTable.h"
#include "support/ParadoxFixture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// The fields of the current table, as earlier versions kept it.
inline const QList<TParadoxFixtureField> CurrentTableFields = {
    {"No", pxfAlpha, 10},      {"Name", pxfAlpha, 40},     {"DateSave", pxfTimestamp, 8},
    {"Version", pxfAlpha, 10}, {"DLField", pxfAlpha, 250}, {"Memo", pxfMemoBLOb, 30},
    {"Data", pxfBLOb, 10}};
// The table of the earliest versions.
inline const QList<TParadoxFixtureField> OldTableFields = {
    {"Nr", pxfAlpha, 10}, {"Name", pxfAlpha, 40}, {"Memo", pxfMemoBLOb, 20}, {"Data", pxfBLOb, 10}};

// A configuration file's bytes: the family's device type and variant in the
// words at 26 and 28, padded to `size`.
inline QByteArray ConfigBytes(int deviceType, int variant, int size = 64, char fill = 'c')
{
    QByteArray b(size, fill);
    if (size >= 30) {
        b[26] = char(deviceType);
        b[27] = 0;
        b[28] = char(variant);
        b[29] = 0;
    }
    return b;
}

class KonfigDBFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = prog.path() + u'/';
        DataDir = data.path() + u'/';
        InstallDataWindows();
    }

    // The local configuration file that Save stores and Load writes.
    QString LocalFile() const { return DataDir + QString::fromLatin1(ConfigBinFileName()); }
    void WriteLocalFile(const QByteArray& bytes)
    {
        ASSERT_TRUE(data.write(QString::fromLatin1(ConfigBinFileName()), bytes));
    }

    // The selected family's records, from the first.
    QList<TKonfigDBRecord> Records()
    {
        QString error;
        QList<TKonfigDBRecord> out;
        std::unique_ptr<TKonfigDBTable> table = OpenKonfigDBTable(DataDir, error);
        EXPECT_TRUE(table) << error.toStdString();
        if (table) {
            EXPECT_TRUE(table->Records(out, true)) << table->Error.toStdString();
            EXPECT_TRUE(table->Close());
        }
        return out;
    }

    // Stores records directly, in order.
    void Store(QList<TKonfigDBRecord> records)
    {
        QString error;
        std::unique_ptr<TKonfigDBTable> table = OpenKonfigDBTable(DataDir, error);
        ASSERT_TRUE(table) << error.toStdString();
        for (TKonfigDBRecord& r : records)
            ASSERT_TRUE(table->Append(r)) << table->Error.toStdString();
        ASSERT_TRUE(table->Close());
    }

    static TKonfigDBRecord Record(const QByteArray& no, const QByteArray& name, const QDateTime& saved,
                                  const QByteArray& dlField = "02500", const QString& memo = {})
    {
        TKonfigDBRecord r;
        r.No = no;
        r.Name = name;
        r.DateSave = saved;
        r.DLField = dlField;
        r.Memo = memo;
        r.Data = "config of " + no;
        return r;
    }

    static QList<QByteArray> Numbers(const QList<TKonfigDBRecord>& records)
    {
        QList<QByteArray> out;
        for (const TKonfigDBRecord& r : records)
            out.append(r.No);
        return out;
    }

    TestTempDir prog, data;
    TQueuedDialogService dialogs;
};

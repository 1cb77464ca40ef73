// SPDX-License-Identifier: GPL-3.0-or-later
// A place where saving a file fails, for each reason the user may meet:
//
//     void save_data() { kolmira::test::addFailingSaveRows(); }
//     void save()
//     {
//         QFETCH(int, cause);
//         QFETCH(QString, reason);
//         kolmira::test::FailingSave place(cause, u"图.dxf"_s);
//         if (!place.ready())
//             QSKIP(qPrintable(place.skipReason()));
//         ... save to place.path(), expect reason in the message ...
//     }
//
// A full disk is a 64 KiB tmpfs filled to its last byte; a nearly full disk
// the same with a few KiB left, where a write is taken in part (the error
// comes only with the next write, if one comes); a read-only disk a
// read-only tmpfs: all need root (the rows are skipped without it) and are
// unmounted when the object goes. A read-only file and a folder without
// write permission mean nothing to root, so as root the object makes the
// process an ordinary user (nobody) for its life and gives root back after.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kolmira::test {

enum class SaveFailureCause {
    FullDisk,
    DiskWith4KiBLeft,
    DiskWith28KiBLeft,
    ReadOnlyDisk,
    ReadOnlyFile,
    IsFolder,
    MissingFolder,
    NoPermission,
};

// Adds the columns "cause" (a SaveFailureCause as int) and "reason" (the
// reason the user must read) and one row per cause. What is saved in these
// rows must be larger than the whole disk (64 KiB).
void addFailingSaveRows();

// Whether the cause is a disk without room, full or nearly.
bool isDiskWithoutRoom(int cause);

class FailingSave
{
public:
    // With old, the file is there already and holds it, where the cause
    // allows a file (not for a folder of that name or a missing folder).
    FailingSave(int cause, const QString &fileName, const QByteArray &old = QByteArray());
    ~FailingSave();
    FailingSave(const FailingSave &) = delete;
    FailingSave &operator=(const FailingSave &) = delete;

    bool ready() const { return m_skip.isEmpty(); }
    QString skipReason() const { return m_skip; }
    // The file to save to.
    QString path() const { return m_path; }

private:
    void setUp(SaveFailureCause cause, const QString &fileName, const QByteArray &old);
    bool mountDisk(const QString &folder);
    bool writeOld(const QByteArray &old);

    QTemporaryDir m_dir;
    QString m_path;
    QString m_skip;
    QString m_mount; // mounted here, unmounted when the object goes
    bool m_asUser = false;
};

} // namespace kolmira::test

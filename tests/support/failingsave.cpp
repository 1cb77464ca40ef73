// SPDX-License-Identifier: GPL-3.0-or-later
#include "failingsave.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

namespace kolmira::test {

namespace {

// Prepares a scratch folder in which saving to one path must fail for a chosen cause, and undoes
// it afterwards. The constructor hands the cause to setUp, which sets the path and uses mountDisk
// and writeOld on the way. A step that cannot be done leaves its reason in m_skip, which makes
// ready() false. Mounts and the change of user reach beyond the object, so the destructor takes
// them back before the folder is removed.
constexpr uid_t nobody = 65534;

} // namespace

// The cause travels as an int, which the constructor and isDiskWithoutRoom cast back. The three
// disks without room share one reason, since the user meets the same message.
void addFailingSaveRows()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << int(SaveFailureCause::FullDisk) << QStringLiteral("磁盘空间不足");
    QTest::newRow("4 KiB left on the disk")
        << int(SaveFailureCause::DiskWith4KiBLeft) << QStringLiteral("磁盘空间不足");
    QTest::newRow("28 KiB left on the disk")
        << int(SaveFailureCause::DiskWith28KiBLeft) << QStringLiteral("磁盘空间不足");
    QTest::newRow("read-only disk")
        << int(SaveFailureCause::ReadOnlyDisk) << QStringLiteral("磁盘是只读的，不能写入");
    QTest::newRow("read-only file")
        << int(SaveFailureCause::ReadOnlyFile) << QStringLiteral("文件是只读的，不能改写");
    QTest::newRow("a folder of that name")
        << int(SaveFailureCause::IsFolder) << QStringLiteral("这是一个文件夹，不是文件");
    QTest::newRow("folder missing")
        << int(SaveFailureCause::MissingFolder) << QStringLiteral("文件夹不存在");
    QTest::newRow("folder without write permission")
        << int(SaveFailureCause::NoPermission) << QStringLiteral("没有写入权限");
}

bool isDiskWithoutRoom(int cause)
{
    switch (SaveFailureCause(cause)) {
    case SaveFailureCause::FullDisk:
    case SaveFailureCause::DiskWith4KiBLeft:
    case SaveFailureCause::DiskWith28KiBLeft:
        return true;
    // Also takes an int that is no SaveFailureCause.
    default:
        return false;
    }
}

FailingSave::FailingSave(int cause, const QString &fileName, const QByteArray &old)
{
    if (!m_dir.isValid()) {
        // setUp is not reached, so path() stays empty and the test must skip.
        m_skip = QStringLiteral("no scratch folder");
        return;
    }
    // An ordinary user must reach into the folder.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther
                                            | QFile::ReadOther | QFile::ExeGroup);
    setUp(SaveFailureCause(cause), fileName, old);
}

FailingSave::~FailingSave()
{
    // Comes first, because the unmount below needs root and the locked folder belongs to root in
    // this case. Going on as the wrong user would upset later tests, hence qFatal.
    if (m_asUser) {
        // The saved set-user-ID stayed root, so root comes back.
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0)
            qFatal("could not become root again");
    }
    // Must happen before m_dir is destroyed, which follows this body and removes the folder.
    // MNT_DETACH takes the disk out of the tree even if a file on it is still open.
    if (!m_mount.isEmpty())
        umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    // Permissions taken away come back, so that the folder can go.
    const QString locked = m_dir.filePath(QStringLiteral("locked"));
    // Exists only for the read-only file and the folder without write permission. An ordinary
    // owner could not delete the file inside without write permission on the folder.
    if (QFileInfo::exists(locked))
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool FailingSave::writeOld(const QByteArray &old)
{
    // Null and empty differ: QByteArray() leaves no file, while QByteArray("") makes an empty one.
    // m_path must be set before the call.
    if (old.isNull())
        return true;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size()) {
        m_skip = QStringLiteral("the old file could not be made");
        return false;
    }
    return true;
}

bool FailingSave::mountDisk(const QString &folder)
{
    if (geteuid() != 0) {
        m_skip = QStringLiteral("mounting a disk needs root");
        return false;
    }
    QDir().mkpath(folder);
    const QByteArray target = QFile::encodeName(folder);
    if (mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") != 0) {
        m_skip = QStringLiteral("tmpfs could not be mounted");
        return false;
    }
    // Recorded only after the mount succeeded, so the destructor never unmounts a folder that is
    // not a mount of this object.
    m_mount = folder;
    return true;
}

void FailingSave::setUp(SaveFailureCause cause, const QString &fileName, const QByteArray &old)
{
    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    switch (cause) {
    case SaveFailureCause::FullDisk:
    case SaveFailureCause::DiskWith4KiBLeft:
    case SaveFailureCause::DiskWith28KiBLeft: {
        if (!mountDisk(disk))
            return;
        m_path = disk + u'/' + fileName;
        // Written before the filler, while there is still room.
        if (!writeOld(old))
            return;
        QFile filler(disk + QStringLiteral("/filler"));
        // Unbuffered, so that each write meets the disk at once and its result shows whether the
        // disk is full.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            m_skip = QStringLiteral("the disk could not be filled");
            return;
        }
        const QByteArray block(4096, 'x');
        // Whole blocks first, then single bytes for what is left. Without an old file the 64 KiB
        // take 16 blocks of 4096 bytes, and the 17th is refused.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write(block.left(1)) == 1) {
        }
        const qint64 left = cause == SaveFailureCause::DiskWith4KiBLeft    ? 4 * 1024
                            : cause == SaveFailureCause::DiskWith28KiBLeft ? 28 * 1024
                                                                           : 0;
        // Room is made by shortening the filler: 65536 - 28672 leaves 36864 bytes of it. A large
        // old file can prevent this: with 40 KiB taken the filler has only 24 KiB, less than the
        // 28 KiB wanted, and the row is skipped.
        if (left > 0 && (filler.size() < left || !filler.resize(filler.size() - left)))
            m_skip = QStringLiteral("room could not be made on the disk");
        return;
    }
    case SaveFailureCause::ReadOnlyDisk:
        if (!mountDisk(disk))
            return;
        m_path = disk + u'/' + fileName;
        if (!writeOld(old))
            return;
        // Remounts the same disk, now read-only. The old file has to be there before this, as
        // nothing can be written afterwards.
        if (mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                  "size=64k")
            != 0)
            m_skip = QStringLiteral("the disk could not be made read-only");
        return;
    case SaveFailureCause::IsFolder:
        m_path = m_dir.filePath(fileName);
        // A folder takes the file's own name, so old has no place here and is ignored.
        QDir().mkpath(m_path);
        return;
    case SaveFailureCause::MissingFolder:
        // The folder "missing" is deliberately not made; its absence is the cause of the failure.
        m_path = m_dir.filePath(QStringLiteral("missing/") + fileName);
        return;
    case SaveFailureCause::ReadOnlyFile:
    case SaveFailureCause::NoPermission: {
        const QString locked = m_dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        m_path = locked + u'/' + fileName;
        if (cause == SaveFailureCause::ReadOnlyFile) {
            // This cause needs a file to refuse, so one is made even when the caller gave none.
            if (!writeOld(old.isNull() ? QByteArray("old") : old))
                return;
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            // The folder stays open to everyone: only the file refuses.
            QFile::setPermissions(locked, QFile::permissions(locked) | QFile::WriteOther
                                              | QFile::ExeOther | QFile::WriteGroup
                                              | QFile::ExeGroup);
        } else {
            // Comes before the folder loses its write permission, which would stop an ordinary
            // user from making the file.
            if (!writeOld(old))
                return;
            // Only the folder refuses.
            if (!old.isNull())
                QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner
                                                  | QFile::ReadOther | QFile::WriteOther);
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        }
        // Root passes over permission bits, so they refuse nothing until the user changes. This
        // comes last because only the owner or root may set the permissions above.
        if (geteuid() == 0) {
            // The group goes first, since without root's user ID the process could no longer
            // change it. The saved IDs stay 0, which is the destructor's way back.
            if (setresgid(nobody, nobody, 0) != 0 || setresuid(nobody, nobody, 0) != 0) {
                m_skip = QStringLiteral("could not become an ordinary user");
                return;
            }
            m_asUser = true;
        }
        return;
    }
    }
}

} // namespace kolmira::test

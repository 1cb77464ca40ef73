// SPDX-License-Identifier: GPL-3.0-or-later
// The file every save of the program writes through.
//
// QSaveFile keeps the old file until commit(), but it learns only of writes
// that fail outright. A write the disk takes only in part (a nearly full
// disk) comes back short with no error set, and writers that do not look at
// the count (QPdfWriter's engine stops writing after a short write and
// ends "successfully") would commit a cut file over the old one. SaveFile
// compares every write with what was asked; the first short one is the
// file's failure, no later write is taken, and commitFile() refuses:
//
//     SaveFile file(path);
//     if (!file.open(QIODevice::WriteOnly))
//         return fileFailureReason(file);
//     ... write, by any writer, ignoring counts or not ...
//     if (const auto why = commitFile(file))
//         return *why; // the old file is as it was
#pragma once

#include <QSaveFile>
#include <QString>

#include <optional>

namespace kolmira {

class SaveFile : public QSaveFile
{
public:
    explicit SaveFile(const QString &name);
    ~SaveFile() override;

    // Why the first short write fell short, worked out when it happened
    // (while the temporary file still holds the disk it filled).
    std::optional<QString> shortWrite() const { return m_shortWrite; }
    // Bytes the file took, up to the furthest one written.
    qint64 bytesTaken() const { return m_end; }

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    std::optional<QString> m_shortWrite;
    qint64 m_end = 0;
};

// Why the file could not be written: the short write's reason when one came,
// else as fileFailureReason(const QFileDevice &) tells.
QString fileFailureReason(const SaveFile &file);

// Commits what was written to the file; nothing on success, else the reason,
// and the old file stays as it was. A short write earlier, a buffer that
// cannot be written out (Qt's own commit would still replace the old file
// with an empty or cut one) or a file smaller than the bytes it took all
// refuse the commit.
std::optional<QString> commitFile(SaveFile &file);

} // namespace kolmira

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an Office package (a zip archive) that may be hostile.
//
// Everything read from the archive is bounded before it is inflated and
// counted while it is: the archive's size, its number of entries, and each
// part's inflated size. libzip trusts the uncompressed size an entry declares
// only for the total it reports; it goes on inflating past a size that lies,
// so the part device below counts the bytes itself and fails at the first byte
// beyond the declared size. Only stored and deflated entries without
// encryption are read.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct zip;
struct zip_file;

namespace kolmira::ooxml {

struct ZipLimits
{
    static constexpr qint64 archiveBytes = 100 * 1024 * 1024;
    static constexpr qint64 entries = 10000;
    static constexpr qint64 partBytes = 64 * 1024 * 1024;
};

// One part, inflated while it is read. A sequential device: readData fails
// (answers -1) on a CRC mismatch, on more bytes than the entry declares, on
// fewer at the end, and on any inflate error; error() then says why.
class ZipPartDevice : public QIODevice
{
    Q_OBJECT

public:
    ZipPartDevice(zip_file *file, QString partName, qint64 declaredSize);
    ~ZipPartDevice() override;

    bool isSequential() const override { return true; }
    // Why reading stopped early; empty while all is well.
    const QString &failure() const { return m_failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file *m_file;
    QString m_name;
    qint64 m_declared;
    qint64 m_read = 0;
    bool m_atEnd = false;
    QString m_failure;
};

class ZipPackage
{
public:
    ZipPackage() = default;
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    // Opens the archive held in bytes (kept by the package while it is open).
    // Nothing on success, else why it cannot be read.
    std::optional<QString> open(const QByteArray &bytes);

    bool contains(const QString &partName) const;

    // Whether the part declares more bytes than a part may inflate to, so
    // that openPart refuses it: a caller that knows what the part holds can
    // tell the user so in the user's words.
    bool isOversized(const QString &partName) const;

    // The part's inflating device, opened for reading; or nothing, with the
    // reason in *error (missing, encrypted, unsupported compression, larger
    // than the cap).
    std::unique_ptr<ZipPartDevice> openPart(const QString &partName, QString *error) const;

    // Sees each piece of a part as it inflates; a reason stops the inflating.
    using PartScan = std::function<std::optional<QString>(QByteArrayView piece)>;
    // Inflates the part to its end, keeping nothing, so that a size that
    // lies, a bad checksum or a broken stream ends the read before any of the
    // part is parsed: inflating is cheap, parsing is not. Nothing when the
    // part is whole (and scan had no objection), else why not.
    std::optional<QString> verifyPart(const QString &partName, const PartScan &scan = {}) const;

private:
    qint64 locate(const QString &partName) const;

    QByteArray m_bytes;
    zip *m_archive = nullptr;
};

} // namespace kolmira::ooxml

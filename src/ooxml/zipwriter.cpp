// SPDX-License-Identifier: GPL-3.0-or-later
#include "zipwriter.h"

#include <zip.h>

namespace kolmira::ooxml {

namespace {

QString libzipText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Every entry carries the same time stamp (the start of the DOS epoch the
// format counts from), so one text always gives the same bytes.
constexpr zip_uint16_t dosTime = 0;
constexpr zip_uint16_t dosDate = (0 << 9) | (1 << 5) | 1;

} // namespace

std::optional<QByteArray> buildZip(const std::vector<ZipMember> &members, QString *error)
{
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!buffer) {
        *error = QStringLiteral("无法建立压缩包：") + libzipText(&zerror);
        zip_error_fini(&zerror);
        return std::nullopt;
    }
    // The archive writes into the buffer source on zip_close; keeping the
    // source lets the bytes be read back from it afterwards.
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        *error = QStringLiteral("无法建立压缩包：") + libzipText(&zerror);
        zip_error_fini(&zerror);
        zip_source_free(buffer);
        zip_source_free(buffer);
        return std::nullopt;
    }
    zip_error_fini(&zerror);

    // Drops the unfinished archive; the buffer source goes with it.
    auto fail = [&] {
        *error = QStringLiteral("无法写入压缩包：") + QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
    };

    for (const ZipMember &m : members) {
        // The member's bytes stay alive in `members` until zip_close has run.
        zip_source_t *source = zip_source_buffer(archive, m.data.constData(),
                                                 zip_uint64_t(m.data.size()), 0);
        if (!source) {
            fail();
            return std::nullopt;
        }
        const zip_int64_t index = zip_file_add(archive, m.name.constData(), source,
                                               ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail();
            return std::nullopt;
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0
            || zip_file_set_dostime(archive, zip_uint64_t(index), dosTime, dosDate, 0) != 0) {
            fail();
            return std::nullopt;
        }
    }

    if (zip_close(archive) != 0) {
        fail();
        return std::nullopt;
    }

    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || zip_source_open(buffer) != 0) {
        *error = QStringLiteral("无法读取压缩包：") + libzipText(zip_source_error(buffer));
        zip_source_free(buffer);
        return std::nullopt;
    }
    bytes.resize(qsizetype(st.size));
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    if (got < 0 || zip_uint64_t(got) != st.size) {
        *error = QStringLiteral("无法读取压缩包：") + libzipText(zip_source_error(buffer));
        zip_source_free(buffer);
        return std::nullopt;
    }
    zip_source_free(buffer);
    return bytes;
}

} // namespace kolmira::ooxml

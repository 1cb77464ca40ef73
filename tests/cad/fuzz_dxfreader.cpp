// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the DXF reader (clang only: configure with
// -DCMAKE_CXX_COMPILER=clang++ -DKOLMIRA_CAD_FUZZ=ON, then run
// fuzz_dxfreader CORPUS_DIR). Every input must read or be refused with
// CadError; what was read must survive extents, explode and writing.
#include "cad/cad.h"
#include "cad/dxf.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace kolmira::cad;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        auto doc = dxf::read(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)),
                             QStringLiteral("fuzz"));
        (void) doc->extents();
        for (Entity *e : doc->modelSpace().entities())
            if (auto *r = e->as<BlockReference>())
                r->explode();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        dxf::write(*doc, out);
        auto again = dxf::read(out.data(), QStringLiteral("fuzz-again"));
        (void) again;
    } catch (const CadError &) {
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the workbook reader (clang only: configure with
// -DCMAKE_CXX_COMPILER=clang++ -DKOLMIRA_OOXML_FUZZ=ON, then run
// fuzz_workbookreader -dict=tests/ooxml/data/fuzz/xlsx.dict CORPUS_DIR
// tests/ooxml/data/fuzz). The first byte of an input picks the part it
// replaces (see packageFromFuzz). Every input must be read or refused, and a
// read must satisfy readProblem.
#include "readcheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = kolmira::ooxml::readFirstSheetData(
        kolmira::ooxml::test::packageFromFuzz(input));
    const QString problem = kolmira::ooxml::test::readProblem(read);
    if (!problem.isEmpty()) {
        qWarning("%s", qPrintable(problem));
        std::abort();
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A test program whose cases that need an independent reader (ezdxf,
// python3-docx, openpyxl, poppler) stand in a test class of their own, so
// that the quick run (`ctest -LE reader`) keeps every case that needs none.
// Registered with kolmira_add_test(... READER_CASES): the program runs its
// own class, and run again as <name>_reader, labelled "reader", with
// -readers first on its command line, the reader class; both share the
// program's helpers and rows.
//
//     KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestTrayJob, TestTrayJobReaders)
#pragma once

#include <QTest>

#include <cstring>

namespace kolmira::test {

// Whether -readers stands first among the arguments; takes it off, so that
// QtTest sees only its own.
inline bool takeReadersOption(int &argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "-readers") != 0)
        return false;
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1]; // argv[argc] is the terminating null
    --argc;
    return true;
}

} // namespace kolmira::test

#define KOLMIRA_TEST_MAIN_WITH_READERS(Application, Own, Readers) \
    int main(int argc, char *argv[]) \
    { \
        const bool readers = kolmira::test::takeReadersOption(argc, argv); \
        Application app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        if (readers) { \
            Readers tc; \
            return QTest::qExec(&tc, argc, argv); \
        } \
        Own tc; \
        return QTest::qExec(&tc, argc, argv); \
    }

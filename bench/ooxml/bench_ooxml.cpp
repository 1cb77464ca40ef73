// SPDX-License-Identifier: GPL-3.0-or-later
// Workbook reader benchmark: the first sheet of a generated 100,000 x 2
// workbook, then every hostile workbook of the tests, each with its time and
// the memory it took beyond what the process held before. Peers for the large
// sheet: a plain read (libzip inflating the sheet, QXmlStreamReader counting
// its values, no checks, no cells kept) and, when Debian's python3-openpyxl is
// installed, openpyxl's read-only mode.
#include "support/hostileworkbooks.h"

#include "ooxml/workbookreader.h"

#include <zip.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>

using namespace kolmira::ooxml;
namespace t = kolmira::ooxml::test;

namespace {

// Finds the line that starts with field and takes its first number: "VmRSS:" on a line "VmRSS:
// 5120 kB" leaves "5120 kB" after the cut and trim, so 5120 comes back. The colon belongs in
// field, or the text left would start with it and convert to 0. An unreadable file or a missing
// field also gives 0.
long statusKilobytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of zero, so the text is read in one go instead of looping on
    // atEnd().
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resets the peak resident size, so the next peak belongs to the next step;
// memory freed before is handed back first, so it does not hide the step's.
void resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // The value 5 asks the kernel to set VmHWM back to the present resident size. The write is
    // buffered and goes out when f is destroyed, so the reset is done before the caller takes its
    // baseline. If the file cannot be opened, the old peak stays and the next figure includes
    // earlier steps.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Row 1 holds two inline strings as headers and the numbers follow in rows 2 to rows + 1, so
// 100,000 rows end at row 100001 and give 200,002 cells.
QByteArray largeWorkbook(int rows)
{
    QByteArray data = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c>"
                      "<c r=\"B1\" t=\"inlineStr\"><is><t>y</t></is></c></row>";
    // The fixed seed repeats the same values from run to run, which keeps the timings comparable.
    QRandomGenerator random(15);
    for (int r = 2; r <= rows + 1; ++r) {
        const QByteArray n = QByteArray::number(r);
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"n\"><v>"
                + QByteArray::number(random.bounded(10000) / 10000.0) + "</v></c><c r=\"B" + n
                + "\" t=\"n\"><v>" + QByteArray::number(random.bounded(10000) / 10000.0)
                + "</v></c></row>";
    }
    return t::rawZip(t::workbookParts(t::sheetXml(data)));
}

// The plain read: what any libzip + QXmlStreamReader reader costs at least.
long plainRead(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads bytes in place, so it has to outlive
    // the archive.
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0,
                                                 &error);
    zip_t *archive = zip_open_from_source(src, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive)
        return -1;
    zip_stat_t st;
    zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &st);
    // The sheet is inflated whole into one buffer before parsing, so the caller's time covers both
    // steps.
    QByteArray xml(qsizetype(st.size), '\0');
    zip_file_t *file = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0);
    zip_fread(file, xml.data(), st.size);
    zip_fclose(file);
    zip_discard(archive);
    QXmlStreamReader reader(xml);
    long values = 0;
    // The loop also ends on malformed XML, with the count reached so far. For the large workbook
    // the two header t elements and 200,000 v elements make 200,002.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement
            && (reader.name() == u"v" || reader.name() == u"t"))
            ++values;
    return values;
}

// The clock runs inside the script, after the import, so starting Python and loading openpyxl are
// left out of the figure. Any failure gives -1, which main tells apart from a time by its sign.
double openpyxlSeconds(const QString &path)
{
    const QString script = QStringLiteral(
        "import sys, time, openpyxl\n"
        "t = time.perf_counter()\n"
        "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
        "n = sum(1 for row in ws.iter_rows(values_only=True) for v in row if v is not None)\n"
        "print(time.perf_counter() - t)\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // waitForFinished is also false when python3 could not be started, so a missing interpreter
    // takes the same path as a run longer than 300 seconds or a failed import.
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        return -1;
    }
    return p.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main()
{
    constexpr int rows = 100000;
    const QByteArray big = largeWorkbook(rows);
    std::printf("== first sheet of a %d x 2 workbook (%.2f MB)\n", rows, double(big.size()) / 1e6);

    QElapsedTimer timer;
    resetPeak();
    // The baseline is read after the reset and before the work. The workbook is already in memory
    // by then, so its bytes do not count towards the reader's share.
    long before = statusKilobytes("VmRSS:");
    timer.start();
    const SheetRead read = readFirstSheetData(big);
    const double ours = double(timer.nsecsElapsed()) / 1e9;
    const long peak = statusKilobytes("VmHWM:") - before;
    std::printf("kolmira reader                %8.3f s  %7ld kB  %lld cells%s\n", ours, peak,
                read.grid.cellCount(),
                read.error.isEmpty() ? "" : qPrintable(u" ERROR "_qs + read.error));

    timer.start();
    const long values = plainRead(big);
    std::printf("plain libzip + QXmlStreamReader %6.3f s  %ld values\n",
                double(timer.nsecsElapsed()) / 1e9, values);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(big) == big.size()) {
        // Closing flushes what QFile still buffers; the Python process would otherwise open a file
        // cut short.
        f.close();
        const double py = openpyxlSeconds(path);
        if (py >= 0)
            std::printf("openpyxl (read-only mode)     %8.3f s\n", py);
        else
            std::printf("openpyxl: not installed (/usr/bin/python3 -c 'import openpyxl')\n");
    }

    std::printf("\n== hostile workbooks (each must be refused)\n");
    double slowest = 0;
    QByteArray slowestName;
    bool allRefused = true;
    for (const t::HostileWorkbook &h : t::hostileWorkbooks()) {
        resetPeak();
        before = statusKilobytes("VmRSS:");
        timer.start();
        const SheetRead r = readFirstSheetData(h.workbook);
        const double s = double(timer.nsecsElapsed()) / 1e9;
        const long kb = statusKilobytes("VmHWM:") - before;
        // An error alone is not enough: it has to contain the reason expected for this workbook.
        // One refused for some other cause is printed as NOT REFUSED and fails the verdict.
        const bool refused = r.error.contains(h.reason);
        std::printf("%-52s %8.3f s  %7ld kB  %9lld B in  %s\n", h.name.constData(), s, kb,
                    h.workbook.size(), refused ? "refused" : "NOT REFUSED");
        allRefused = allRefused && refused;
        if (s > slowest) {
            slowest = s;
            slowestName = h.name;
        }
    }

    // A pipe never written to: opening it to read would wait for a writer.
    const QString fifo = dir.filePath(QStringLiteral("x.xlsx"));
    // When the pipe cannot be made, the case is left out and the verdict rests on the workbooks
    // alone.
    if (mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0) {
        timer.start();
        const SheetRead r = readFirstSheet(fifo);
        const double s = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%-52s %8.3f s  %s\n", "a pipe named x.xlsx", s,
                    r.error.isEmpty() ? "NOT REFUSED" : "refused");
        // No particular reason is expected here, so any error counts. The time is printed but does
        // not enter slowest.
        allRefused = allRefused && !r.error.isEmpty();
    }

    // The target needs both conditions: everything refused, and the slowest workbook refused in no
    // more time than the large sheet took to read. The result is in the printed text only, as the
    // exit code is 0 either way.
    std::printf("\nslowest refusal %.3f s (%s) against %.3f s for the %d x 2 sheet: %s\n", slowest,
                slowestName.constData(), ours, rows,
                allRefused && slowest <= ours ? "every refusal faster" : "NOT MET");
    return 0;
}

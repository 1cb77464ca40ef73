// SPDX-License-Identifier: GPL-3.0-or-later
#include "ezdxf.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace kolmira::test {

namespace {

// Sends Python scripts, ezdxf's command line and batches of sheet checks to a long-lived
// interpreter and turns its answers into strings and findings. A request is one line of JSON on
// the interpreter's standard input, and the reply is one line on the output. Public calls reach it
// through runInReader, which chooses between the shared Reader and one made for the call. The
// shared pointer and its thread are guarded by readerMutex, and the shared process ends with the
// application. Single-sheet and single-rule checks are batches of one, so they take the same path
// as many sheets.
const QString python = QStringLiteral("/usr/bin/python3");
// Five minutes for one whole answer, so a batch of sheets must fit in it together. Starting the
// interpreter has a limit of its own and does not count.
constexpr int requestMsecs = 300000;

// One reader process per test program: Debian's interpreter runs every
// script it is sent (and ezdxf's command line) in turn, and answers with
// what each printed. Starting the interpreter and importing ezdxf costs
// about a second of a loaded machine, more than most checks. A script runs
// with sys.argv as asked, in globals of its own, its standard output and
// error caught; the replies go through a descriptor of their own, so that
// nothing printed past sys.stdout can corrupt them.
const char *const serverScript = R"(
import gc, io, json, os, runpy, sys, traceback
reply = os.fdopen(os.dup(1), 'w', encoding='utf-8')
os.dup2(2, 1)
for line in sys.stdin.buffer:
    request = json.loads(line.decode('utf-8'))
    out, err = io.BytesIO(), io.BytesIO()
    sys.stdout = io.TextIOWrapper(out, encoding='utf-8', newline='\n', write_through=True)
    sys.stderr = io.TextIOWrapper(err, encoding='utf-8', newline='\n', write_through=True)
    status = 0
    try:
        if 'module' in request:
            sys.argv = [request['module']] + request['args']
            runpy.run_module(request['module'], run_name='__main__', alter_sys=True)
        else:
            sys.argv = ['-c'] + request['args']
            exec(compile(request['script'], '<script>', 'exec'), {'__name__': '__main__'})
    except SystemExit as e:
        if isinstance(e.code, str):
            print(e.code, file=sys.stderr)
        status = e.code if isinstance(e.code, int) else (0 if e.code is None else 1)
    except BaseException:
        traceback.print_exc()
        status = 1
    sys.stdout.flush()
    sys.stderr.flush()
    answer = {'status': status,
              'out': out.getvalue().decode('utf-8', 'replace'),
              'err': err.getvalue().decode('utf-8', 'replace')}
    sys.stdout, sys.stderr = sys.__stdout__, sys.__stderr__
    reply.write(json.dumps(answer) + '\n')
    reply.flush()
    # A script's drawing is held by reference cycles (its functions and its
    # globals): freed now, not when the collector next comes round.
    gc.collect()
)";

// Two levels of failure: finished tells whether the reader answered at all, status how the script
// ended. A script that raised still gives finished true with status 1, so callers that need
// success check both.
struct Reply
{
    bool finished = false; // false: the reader did not answer (error says why)
    int status = -1;
    QString out;
    QString err;
};

// Owns one interpreter and sends it one request at a time. It has no lock itself: the shared one
// is used under readerMutex, and the others are local to a call.
class Reader
{
public:
    Reply request(const QJsonObject &what)
    {
        // A reader that ended or was stopped is started again here, so one failed request does not
        // spoil the next.
        if (!running() && !start())
            return {false, -1, {}, m_startError};
        // The newline ends the request for the script's line loop. Compact JSON holds no raw
        // newline, as those inside a script are escaped, so one request stays one line.
        m_process.write(QJsonDocument(what).toJson(QJsonDocument::Compact) + '\n');
        QDeadlineTimer deadline(requestMsecs);
        while (!m_process.canReadLine()) {
            // The wait may return with only part of a line, hence the loop. The lower bound of 1
            // ms keeps the timeout positive when the deadline passes between the two checks.
            if (m_process.state() != QProcess::Running || deadline.hasExpired()
                || !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
                // The process may have written its reply and ended at once; a complete line in the
                // buffer still counts as an answer.
                if (m_process.canReadLine())
                    break;
                // Read before stop(), which ends the process and would make every timeout look
                // like a reader that ended by itself.
                const bool timedOut = m_process.state() == QProcess::Running;
                // The process must go after a timeout: a late reply left in the pipe would be
                // taken for the answer to the next request.
                stop();
                return {false,
                        -1,
                        {},
                        timedOut ? QStringLiteral("the reader did not answer")
                                 : QStringLiteral("the reader ended")};
            }
        }
        const QJsonObject answer = QJsonDocument::fromJson(m_process.readLine()).object();
        // A reply that is not valid JSON gives an empty object and so status -1, which callers
        // that check the status take as a failure.
        return {true, answer.value(QStringLiteral("status")).toInt(-1),
                answer.value(QStringLiteral("out")).toString(),
                answer.value(QStringLiteral("err")).toString()};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // End of input finishes the script's loop, so the interpreter leaves by itself; it is
        // killed only if it is still busy after two seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

private:
    bool running() const { return m_process.state() == QProcess::Running; }

    bool start()
    {
        // What the interpreter writes past Python's streams is not read.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(python, {QStringLiteral("-c"), QString::fromUtf8(serverScript)});
        if (m_process.waitForStarted(60000))
            return true;
        // Kept for request(), which hands it out as the reply's err, so a missing interpreter is
        // reported by its path.
        m_startError = python + QStringLiteral(": ") + m_process.errorString();
        return false;
    }

    QProcess m_process;
    QString m_startError;
};

// The reader of the thread that first asks; it belongs to that thread. A
// request from another thread runs an interpreter of its own.
QMutex readerMutex;
Reader *sharedReader = nullptr;
QThread *readerThread = nullptr;

void stopSharedReader()
{
    // The lock keeps the reader from being deleted during a request, since runInReader holds it
    // until the shared reader has answered.
    const QMutexLocker lock(&readerMutex);
    if (sharedReader)
        sharedReader->stop();
    delete sharedReader;
    sharedReader = nullptr;
}

Reply runInReader(const QJsonObject &what)
{
    {
        const QMutexLocker lock(&readerMutex);
        // Without an application object there is nothing to end the shared process at exit, so
        // such a call falls through to a reader of its own.
        if (!sharedReader && QCoreApplication::instance()) {
            sharedReader = new Reader;
            readerThread = QThread::currentThread();
            // Ended with the application, before the statics go.
            qAddPostRoutine(stopSharedReader);
        }
        // A QProcess must be used in the thread it lives in, so the thread is compared and not
        // just the pointer.
        if (sharedReader && readerThread == QThread::currentThread())
            return sharedReader->request(what);
    }
    // Outside the lock, so that several threads can wait for their own interpreters at the same
    // time. Each such call pays for the start again.
    Reader own;
    const Reply reply = own.request(what);
    own.stop();
    return reply;
}

QJsonObject scriptRequest(const QString &script, const QStringList &args)
{
    // The server script reads args in every request, so the key is present even when the list is
    // empty.
    return {{QStringLiteral("script"), script},
            {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
}

} // namespace

bool ezdxfAvailable()
{
    // A static local is initialised once, even when threads race for it. A failed import raises in
    // the script and comes back as status 1.
    static const bool available = [] {
        const Reply r = runInReader(scriptRequest(QStringLiteral("import ezdxf"), {}));
        return r.finished && r.status == 0;
    }();
    return available;
}

QString runPython(const QString &script, const QStringList &args, QString *error)
{
    const Reply r = runInReader(scriptRequest(script, args));
    if (!r.finished || r.status != 0) {
        // Set only on failure; after a success the caller's string keeps what it held. When the
        // reader did not answer, this is the Reader's own message and not Python's standard error.
        if (error)
            *error = r.err;
        return {};
    }
    return r.out;
}

// Judges by the printed lines, not by the exit status: any line other than the two expected kinds
// is a problem.
QString auditProblems(const QStringList &files)
{
    const Reply r = runInReader(
        {{QStringLiteral("module"), QStringLiteral("ezdxf")},
         {QStringLiteral("args"),
          QJsonArray::fromStringList(QStringList{QStringLiteral("audit")} + files)}});
    if (!r.finished)
        return QStringLiteral("audit did not finish: ") + r.err;
    const QString out = r.out + r.err;
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList bad;
    for (const QString &l : lines)
        if (!l.startsWith(QLatin1String("auditing file: "))
            && l.trimmed() != QLatin1String("No errors found."))
            bad << l;
    const auto clean = std::count_if(lines.begin(), lines.end(), [](const QString &l) {
        return l.trimmed() == QLatin1String("No errors found.");
    });
    // Catches a file that was passed over without a word. With two files and one "No errors
    // found." line, clean is 1, and the whole output is added to the problems.
    if (clean != files.size())
        bad << QStringLiteral("expected %1 clean reports in:\n%2").arg(files.size()).arg(out);
    return bad.join(QLatin1Char('\n'));
}

QString sheetCheckImport()
{
    // The folder as a Python string literal (JSON's escapes are Python's).
    const QString dir = QString::fromUtf8(
        QJsonDocument(QJsonArray{QStringLiteral(KOLMIRA_SHEETCHECK_DIR)})
            .toJson(QJsonDocument::Compact));
    // The path is wrapped in an array for QJsonDocument, and the brackets are cut off here:
    // ["/a/b"] has 8 characters, and mid(1, 6) leaves "/a/b" with its quotes.
    const QString literal = dir.mid(1, dir.size() - 2);
    // sys.path outlives a script in the shared interpreter, so the test for the folder keeps it
    // from growing with every request.
    return QStringLiteral("import sys\nif %1 not in sys.path:\n    sys.path.insert(0, %1)\n"
                          "import sheetcheck\n")
        .arg(literal);
}

QList<SheetAnswer> ezdxfCheckSheets(const QList<SheetCheck> &sheets)
{
    QList<SheetAnswer> answers;
    if (sheets.isEmpty())
        return answers;
    QJsonArray requests;
    for (const SheetCheck &sheet : sheets) {
        QJsonObject r = sheet.parameters;
        // Inserted after the parameters are copied, so sheet.file wins over a "file" key among
        // them.
        r.insert(QStringLiteral("file"), sheet.file);
        if (!sheet.rules.isEmpty())
            r.insert(QStringLiteral("rules"), QJsonArray::fromStringList(sheet.rules));
        requests << r;
    }
    static const QString script = sheetCheckImport() + QStringLiteral(R"(
import json
answers = sheetcheck.check_batch(json.loads(sys.argv[1]))
print(json.dumps(answers, ensure_ascii=False))
)");
    QString error;
    const QString out = runPython(script,
                                  {QString::fromUtf8(
                                      QJsonDocument(requests).toJson(QJsonDocument::Compact))},
                                  &error);
    // After a failed run out is null and parses to an empty array, so every sheet below gets the
    // error text instead of an answer.
    const QJsonArray read = QJsonDocument::fromJson(out.toUtf8()).array();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        SheetAnswer answer;
        answer.file = sheets[i].file;
        // Answers are matched to sheets by position. If three sheets were sent and two answers
        // came back, the third still gets an entry, with an error, so the result is as long as the
        // input.
        if (i >= read.size()) {
            answer.error = QStringLiteral("the checker did not answer: ") + error;
        } else {
            const QJsonObject o = read[i].toObject();
            answer.error = o.value(QStringLiteral("error")).toString();
            answer.measures = o.value(QStringLiteral("measures")).toObject();
            const QJsonObject findings = o.value(QStringLiteral("findings")).toObject();
            for (auto it = findings.begin(); it != findings.end(); ++it) {
                QStringList lines;
                for (const QJsonValue &v : it.value().toArray())
                    lines << v.toString();
                answer.findings.insert(it.key(), lines);
            }
        }
        answers << answer;
    }
    return answers;
}

SheetAnswer ezdxfCheckSheet(const SheetCheck &sheet)
{
    return ezdxfCheckSheets({sheet}).value(0);
}

namespace {

// One rule of one file, the findings a line each; the older helpers' way of
// saying the file could not be read.
QString oneRule(const QString &file, const QString &rule, const QJsonObject &parameters)
{
    // Asks for this rule alone. A rule without an entry among the findings gives an empty list and
    // reads as no findings.
    const SheetAnswer a = ezdxfCheckSheet({file, parameters, {rule}});
    if (!a.error.isEmpty())
        return QStringLiteral("ezdxf could not read the drawing: ") + a.error;
    // Empty, not null: null says the drawing could not be read.
    const QString joined = a.findings.value(rule).join(QLatin1Char('\n'));
    return joined.isNull() ? QStringLiteral("") : joined;
}

} // namespace

QString ezdxfLegibilityProblems(const QString &file, double maxShare)
{
    return oneRule(file, QStringLiteral("overlap"), {{QStringLiteral("overlapShare"), maxShare}});
}

QString ezdxfLinesThroughFigures(const QString &file, double shrink)
{
    return oneRule(file, QStringLiteral("figure"),
                   {{QStringLiteral("shrink"), shrink},
                    {QStringLiteral("arrowheads"), false},
                    {QStringLiteral("tags"), false}});
}

} // namespace kolmira::test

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

const QString python = QStringLiteral("/usr/bin/python3");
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

struct Reply
{
    bool finished = false; // false: the reader did not answer (error says why)
    int status = -1;
    QString out;
    QString err;
};

class Reader
{
public:
    Reply request(const QJsonObject &what)
    {
        if (!running() && !start())
            return {false, -1, {}, m_startError};
        m_process.write(QJsonDocument(what).toJson(QJsonDocument::Compact) + '\n');
        QDeadlineTimer deadline(requestMsecs);
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || deadline.hasExpired()
                || !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
                if (m_process.canReadLine())
                    break;
                const bool timedOut = m_process.state() == QProcess::Running;
                stop();
                return {false,
                        -1,
                        {},
                        timedOut ? QStringLiteral("the reader did not answer")
                                 : QStringLiteral("the reader ended")};
            }
        }
        const QJsonObject answer = QJsonDocument::fromJson(m_process.readLine()).object();
        return {true, answer.value(QStringLiteral("status")).toInt(-1),
                answer.value(QStringLiteral("out")).toString(),
                answer.value(QStringLiteral("err")).toString()};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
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
        if (!sharedReader && QCoreApplication::instance()) {
            sharedReader = new Reader;
            readerThread = QThread::currentThread();
            // Ended with the application, before the statics go.
            qAddPostRoutine(stopSharedReader);
        }
        if (sharedReader && readerThread == QThread::currentThread())
            return sharedReader->request(what);
    }
    Reader own;
    const Reply reply = own.request(what);
    own.stop();
    return reply;
}

QJsonObject scriptRequest(const QString &script, const QStringList &args)
{
    return {{QStringLiteral("script"), script},
            {QStringLiteral("args"), QJsonArray::fromStringList(args)}};
}

} // namespace

bool ezdxfAvailable()
{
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
        if (error)
            *error = r.err;
        return {};
    }
    return r.out;
}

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
    if (clean != files.size())
        bad << QStringLiteral("expected %1 clean reports in:\n%2").arg(files.size()).arg(out);
    return bad.join(QLatin1Char('\n'));
}

QString ezdxfLegibilityProblems(const QString &file, double maxShare)
{
    // The frame is on its own layer, its fields single-line texts; the
    // column's labels are multi-line texts, its circles on the outline layer.
    static const QString script = QStringLiteral(R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
share = float(sys.argv[2])
def box(e):
    b = bbox.extents([e])
    return (b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y) if b.has_data else None
texts, circles = [], []
for e in doc.modelspace():
    kind = e.dxftype()
    if e.dxf.layer == '图框' or kind == 'TEXT':
        continue
    if kind == 'MTEXT':
        texts.append((id(e), 'label', e.plain_text(), box(e)))
    elif kind in ('DIMENSION', 'MULTILEADER'):
        for v in e.virtual_entities():
            if v.dxftype() in ('MTEXT', 'TEXT'):
                s = v.plain_text() if v.dxftype() == 'MTEXT' else v.dxf.text
                texts.append((id(e), 'dimension' if kind == 'DIMENSION' else 'callout', s, box(v)))
    elif kind == 'CIRCLE' and e.dxf.layer == '设备轮廓线':
        circles.append((e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
texts = [t for t in texts if t[3]]
def area(b):
    return max(0.0, b[2] - b[0]) * max(0.0, b[3] - b[1])
def at(b):
    return '(%.1f, %.1f)' % ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
for i in range(len(texts)):
    for j in range(i + 1, len(texts)):
        if texts[i][0] == texts[j][0]:
            continue
        a, b = texts[i][3], texts[j][3]
        w = min(a[2], b[2]) - max(a[0], b[0])
        h = min(a[3], b[3]) - max(a[1], b[1])
        small = min(area(a), area(b))
        if w > 0 and h > 0 and small > 0 and w * h > share * small:
            print('texts overlap: %r %s / %r %s' % (texts[i][2], at(a), texts[j][2], at(b)))
for _, kind, s, b in texts:
    if kind == 'dimension':
        continue
    for cx, cy, r in circles:
        nx, ny = min(max(cx, b[0]), b[2]), min(max(cy, b[1]), b[3])
        near = ((nx - cx) ** 2 + (ny - cy) ** 2) ** 0.5
        far = max(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 for x in (b[0], b[2]) for y in (b[1], b[3]))
        if near < r < far:
            print('text across a circle: %r %s, circle at (%.1f, %.1f)' % (s, at(b), cx, cy))
print('read')
)");
    QString error;
    const QString out = runPython(script, {file, QString::number(maxShare)}, &error);
    if (!out.trimmed().endsWith(QStringLiteral("read")))
        return QStringLiteral("ezdxf could not read the drawing: ") + error;
    return out.trimmed().chopped(4).trimmed();
}

QString ezdxfLinesThroughFigures(const QString &file, double shrink)
{
    // A dimension's own lines never count against its text; every other
    // line, curves flattened, does where it enters the shrunk box.
    static const QString script = QStringLiteral(R"(
import sys, ezdxf
from ezdxf import bbox, path as ezpath
doc = ezdxf.readfile(sys.argv[1])
shrink = float(sys.argv[2])
msp = doc.modelspace()
def box(e):
    b = bbox.extents([e])
    if not b.has_data:
        return None
    cx, cy = (b.extmin.x + b.extmax.x) / 2, (b.extmin.y + b.extmax.y) / 2
    hw = (b.extmax.x - b.extmin.x) / 2 * (1 - shrink)
    hh = (b.extmax.y - b.extmin.y) / 2 * (1 - shrink)
    return (cx - hw, cy - hh, cx + hw, cy + hh)
called = set()
for e in msp.query('LEADER'):
    if e.dxf.hasattr('annotation_handle'):
        called.add(e.dxf.annotation_handle)
figures, lines = [], []
def add_curve(owner, layer, e):
    pts = list(ezpath.make_path(e).flattening(0.02))
    for a, b in zip(pts, pts[1:]):
        lines.append((owner, layer, (a.x, a.y), (b.x, b.y)))
def owner_of(e):
    # A text written beside its dimension names it in the engine's data.
    if e.has_xdata('KOLMIRA'):
        for code, value in e.get_xdata('KOLMIRA'):
            if code == 1005:
                return value
    return e.dxf.handle
for e in msp:
    kind, layer = e.dxftype(), e.dxf.layer
    if layer == '图框' or kind == 'TEXT':
        continue
    if kind == 'MTEXT':
        s = e.plain_text()
        if s.isdigit() and e.dxf.handle not in called:
            figures.append((e.dxf.handle, 'tray number', s, box(e)))
        elif layer == '标注' and e.dxf.handle not in called:
            figures.append((owner_of(e), 'dimension', s, box(e)))
    elif kind == 'DIMENSION':
        for v in e.virtual_entities():
            t = v.dxftype()
            if t in ('MTEXT', 'TEXT'):
                s = v.plain_text() if t == 'MTEXT' else v.dxf.text
                figures.append((e.dxf.handle, 'dimension', s, box(v)))
            elif t in ('LINE', 'ARC'):
                add_curve(e.dxf.handle, 'dimension', v)
    elif kind == 'LEADER':
        vs = [(v[0], v[1]) for v in e.vertices]
        for a, b in zip(vs, vs[1:]):
            lines.append((e.dxf.handle, 'call-out', a, b))
    elif kind in ('LINE', 'LWPOLYLINE', 'POLYLINE', 'ARC', 'CIRCLE', 'ELLIPSE', 'SPLINE'):
        add_curve(owner_of(e), layer, e)
figures = [f for f in figures if f[3]]
def crosses(a, b, r):
    x0, y0 = a
    dx, dy = b[0] - x0, b[1] - y0
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x0 - r[0]), (dx, r[2] - x0), (-dy, y0 - r[1]), (dy, r[3] - y0)):
        if p == 0:
            if q <= 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
    return t1 - t0 > 1e-9
seen = set()
for owner, kind, s, r in figures:
    for lo, layer, a, b in lines:
        if lo == owner or (owner, lo) in seen:
            continue
        if max(a[0], b[0]) < r[0] or min(a[0], b[0]) > r[2] or max(a[1], b[1]) < r[1] or min(a[1], b[1]) > r[3]:
            continue
        if crosses(a, b, r):
            seen.add((owner, lo))
            print('%s line through %s %r at (%.1f, %.1f)' % (layer, kind, s, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2))
print('read')
)");
    QString error;
    const QString out = runPython(script, {file, QString::number(shrink)}, &error);
    if (!out.trimmed().endsWith(QStringLiteral("read")))
        return QStringLiteral("ezdxf could not read the drawing: ") + error;
    return out.trimmed().chopped(4).trimmed();
}

} // namespace kolmira::test

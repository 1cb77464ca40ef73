# SPDX-License-Identifier: GPL-3.0-or-later
"""A checker's read of the condition diagram's sheets with ezdxf.

One pass a sheet: the file is read once (with ezdxf's recover loader, which
audits it as `ezdxf audit` does), every text's box is measured once by
ezdxf.bbox (with python3-matplotlib, in a proportional font, as a checker's
ezdxf measures), and every rule runs on those boxes. check_batch() checks
many sheets in a pool of processes, one sheet a task.

The rules are those of tests/support/legibility.h, which defines each; the
sheet's own geometry (the inner border, the tables, the tray levels, the
tags' parts) comes in with the request, in sheet millimetres.

Two edge rules for a segment against a box, each named once:
  runs_through: the segment passes through the box's open inside (touching
                an edge does not count), as the engine's segmentCrossesBox;
  meets:        a piece of the segment of some length lies in the closed box
                (a segment along an edge counts).
"""

import math
import os
import re
import signal

import ezdxf
from ezdxf import bbox, recover
from ezdxf import path as ezpath

FLATTEN = 0.02  # mm: curves as chords at most this far off


def runs_through(a, b, box):
    x0, y0, x1, y1 = box
    if x0 >= x1 or y0 >= y1:
        return False
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - x0), (dx, x1 - a[0]), (-dy, a[1] - y0), (dy, y1 - a[1])):
        if p == 0:
            if q <= 0:
                return False
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 >= t1:
            return False
    return True


def meets(a, b, box):
    x0, y0, x1, y1 = box
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - x0), (dx, x1 - a[0]), (-dy, a[1] - y0), (dy, y1 - a[1])):
        if p == 0:
            if q < 0:
                return False
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    return t0 < t1


def shrunk(box, share):
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    hw, hh = (box[2] - box[0]) / 2 * (1 - share), (box[3] - box[1]) / 2 * (1 - share)
    return (cx - hw, cy - hh, cx + hw, cy + hh)


def box_gap(a, b):
    dx = max(0.0, a[0] - b[2], b[0] - a[2])
    dy = max(0.0, a[1] - b[3], b[1] - a[3])
    return math.hypot(dx, dy)


def overlap(a, b, tol):
    return a[2] > b[0] + tol and a[0] < b[2] - tol and a[3] > b[1] + tol and a[1] < b[3] - tol


def point_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2))
    return math.hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1])


def cross(p, q, r):
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])


def segment_distance(a, b, c, d):
    d1, d2, d3, d4 = cross(c, d, a), cross(c, d, b), cross(a, b, c), cross(a, b, d)
    if d1 * d2 < 0 and d3 * d4 < 0:
        return 0.0
    return min(point_segment(a, c, d), point_segment(b, c, d), point_segment(c, a, b),
               point_segment(d, a, b))


def box_segment(box, a, b):
    """The distance between a box and a segment, 0 when they meet."""
    if meets(a, b, box) or (box[0] <= a[0] <= box[2] and box[1] <= a[1] <= box[3]):
        return 0.0
    corners = ((box[0], box[1]), (box[2], box[1]), (box[2], box[3]), (box[0], box[3]))
    edges = list(zip(corners, corners[1:] + corners[:1]))
    return min(segment_distance(a, b, p, q) for p, q in edges)


def box_circle(box, c, r):
    """The distance between a box and a circle's line, 0 when the line meets it."""
    nx, ny = min(max(c[0], box[0]), box[2]), min(max(c[1], box[1]), box[3])
    near = math.hypot(nx - c[0], ny - c[1])
    far = max(math.hypot(x - c[0], y - c[1]) for x in (box[0], box[2]) for y in (box[1], box[3]))
    if near > r:
        return near - r
    if far < r:
        return r - far
    return 0.0


def arrow_axis(tri):
    """An arrowhead's axis, from its tip to the middle of its base: it runs
    through a text as a line does (its base, a sixth of its length either
    side, may graze the blank margin of a text's box)."""
    return tri[0], ((tri[1][0] + tri[2][0]) / 2, (tri[1][1] + tri[2][1]) / 2)


def apart(a, b):
    """How two boxes stand to each other, for a finding."""
    if a[1] < b[3] and b[1] < a[3]:
        return 'side by side'
    if a[0] < b[2] and b[0] < a[2]:
        return 'one above the other'
    return 'corner to corner'


def at(box):
    return '(%.1f, %.1f)' % ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


class Grid:
    """Segments bucketed by cells, for the boxes that look for them."""

    def __init__(self, items, cell=10.0):
        self.cell = cell
        self.cells = {}
        for item in items:
            a, b = item[2], item[3]
            for key in self._keys(min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1])):
                self.cells.setdefault(key, []).append(item)

    def _keys(self, x0, y0, x1, y1):
        c = self.cell
        i0, i1 = int(math.floor(x0 / c)), int(math.floor(x1 / c))
        j0, j1 = int(math.floor(y0 / c)), int(math.floor(y1 / c))
        if (i1 - i0 + 1) * (j1 - j0 + 1) > 4096:
            return [('all',)]
        return [(i, j) for i in range(i0, i1 + 1) for j in range(j0, j1 + 1)]

    def near(self, box, reach=0.0):
        found = {}
        keys = self._keys(box[0] - reach, box[1] - reach, box[2] + reach, box[3] + reach)
        for key in keys + [('all',)]:
            for item in self.cells.get(key, ()):
                found[id(item)] = item
        return found.values()


# Text boxes by ezdxf's measure, kept per process: a text's box depends on
# what it says and how it is set, not on where; the same text is measured
# once and moved.
_boxes = {}


def _text_key(e, doc):
    d = e.dxf
    style = d.get('style', 'Standard')
    font = ''
    if doc is not None and style in doc.styles:
        s = doc.styles.get(style)
        font = (s.dxf.get('font', ''), s.dxf.get('bigfont', ''), s.dxf.get('width', 1.0))
    if e.dxftype() == 'MTEXT':
        return ('MTEXT', e.text, style, font, d.get('char_height'), d.get('attachment_point'),
                d.get('width'), d.get('rotation'), tuple(d.get('text_direction', (1, 0, 0))),
                d.get('line_spacing_factor'), d.get('line_spacing_style'), d.get('defined_height'),
                tuple(d.get('extrusion', (0, 0, 1))), d.get('flow_direction')), d.insert
    return None, None


def text_box(e, doc):
    key, insert = _text_key(e, doc)
    if key is not None and key in _boxes:
        x0, y0, x1, y1 = _boxes[key]
        return (insert.x + x0, insert.y + y0, insert.x + x1, insert.y + y1)
    b = bbox.extents([e])
    if not b.has_data:
        return None
    box = (b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y)
    if key is not None:
        _boxes[key] = (box[0] - insert.x, box[1] - insert.y, box[2] - insert.x, box[3] - insert.y)
    return box


def plain(e):
    return e.plain_text() if e.dxftype() == 'MTEXT' else e.dxf.text


class Label:
    """One text of the sheet: the label it belongs to (its owner's handle),
    its kind, what it says, its box, its layer, whether it is drawn inside a
    dimension's block (not an entity of its own)."""

    __slots__ = ('owner', 'kind', 'text', 'box', 'layer', 'virtual', 'entity')

    def __init__(self, owner, kind, text, box, layer, virtual, entity):
        self.owner, self.kind, self.text, self.box = owner, kind, text, box
        self.layer, self.virtual, self.entity = layer, virtual, entity


class Sheet:
    """What one read of a file holds, each part worked out when a rule first
    asks for it."""

    def __init__(self, doc, request):
        self.doc = doc
        self.request = request
        self.frame_layer = request.get('frameLayer', '图框')
        self._drawn = False
        self._apart = None

    @staticmethod
    def owner_of(e):
        """The dimension a text or line written apart from it belongs to."""
        if e.has_xdata('KOLMIRA'):
            for code, value in e.get_xdata('KOLMIRA'):
                if code == 1005:
                    return value
        return None

    @property
    def apart(self):
        """Dimension handle (upper case) -> the texts written apart from it."""
        if self._apart is None:
            self._apart = {}
            for t in self.doc.modelspace().query('MTEXT'):
                if not t.has_xdata('KOLMIRA'):
                    continue
                tags = list(t.get_xdata('KOLMIRA'))
                if any(c == 1000 and v == 'DIMTEXT' for c, v in tags):
                    for c, v in tags:
                        if c == 1005:
                            self._apart.setdefault(v.upper(), []).append(t)
        return self._apart

    def _draw(self):
        if self._drawn:
            return
        self._drawn = True
        doc, frame = self.doc, self.frame_layer
        msp = doc.modelspace()
        # The frame's fields are single-line texts; the column's labels are
        # multi-line texts.
        self.labels = []   # Label
        self.strokes = []  # (owner, kind, a, b)
        self.arrows = []   # (owner, kind, triangle)
        self.frame = []    # (a, b): the frame's lines
        self.dimensions = []
        self.layers = {}
        self.circles = []  # (centre, radius, layer)
        # The leaders as a checker counts them: (owner, is a call-out's,
        # points); a dimension text's leader owned by its dimension.
        self.leaders = []
        leader_layers = set(self.request.get('leaderLayers', ['文本', '标注']))
        least = self.request.get('leaderLeast', 0.5)

        def add_leader(owner, callout, points):
            if len(points) >= 2 and sum(math.dist(a, b) for a, b in zip(points, points[1:])) > least:
                self.leaders.append((owner, callout, points))
        called = {}
        for e in msp.query('LEADER'):
            if e.dxf.hasattr('annotation_handle'):
                called[e.dxf.annotation_handle] = e.dxf.handle

        def add_path(owner, kind, points):
            for a, b in zip(points, points[1:]):
                self.strokes.append((owner, kind, (a[0], a[1]), (b[0], b[1])))

        def add_curve(owner, kind, e):
            t = e.dxftype()
            if t == 'LINE':
                add_path(owner, kind, [e.dxf.start, e.dxf.end])
            elif t in ('LWPOLYLINE', 'POLYLINE', 'ARC', 'CIRCLE', 'ELLIPSE', 'SPLINE'):
                add_path(owner, kind, list(ezpath.make_path(e).flattening(FLATTEN)))
            elif t == 'SOLID':
                tri = [(v.x, v.y) for v in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2)]
                self.arrows.append((owner, kind, tri))

        for e in msp:
            kind, layer, handle = e.dxftype(), e.dxf.layer, e.dxf.handle
            self.layers[handle] = layer
            if layer == frame:
                if kind == 'LINE':
                    self.frame.append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
                continue
            if kind == 'TEXT':
                continue
            if kind == 'MTEXT':
                box = text_box(e, doc)
                if not box:
                    continue
                s = e.plain_text()
                dim = self.owner_of(e)
                if dim:
                    self.labels.append(Label(dim, 'dimension', s, box, layer, False, e))
                elif handle in called:
                    self.labels.append(Label(called[handle], 'call-out', s, box, layer, False, e))
                else:
                    self.labels.append(Label(handle, 'tray number' if s.isdigit() else 'text', s,
                                             box, layer, False, e))
            elif kind == 'DIMENSION':
                self.dimensions.append(e)
                for v in e.virtual_entities():
                    if v.dxftype() in ('MTEXT', 'TEXT'):
                        box = text_box(v, doc)
                        if box:
                            self.labels.append(Label(handle, 'dimension', plain(v), box, layer,
                                                     True, v))
                    else:
                        add_curve(handle, 'dimension', v)
            elif kind == 'LEADER':
                add_leader(handle, True, [(v[0], v[1]) for v in e.vertices])
                for v in e.virtual_entities():
                    add_curve(handle, 'call-out', v)
            else:
                if kind == 'CIRCLE':
                    c = e.dxf.center
                    self.circles.append(((c.x, c.y), e.dxf.radius, layer))
                owner = self.owner_of(e) or handle
                if kind == 'LINE' and layer in leader_layers:
                    add_leader(owner.upper(), False,
                               [(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
                add_curve(owner, '%s on %s' % (kind, layer), e)
        self.grid = Grid(self.strokes)

    def __getattr__(self, name):
        # The drawing's parts, read on first use.
        if name in ('labels', 'strokes', 'arrows', 'frame', 'dimensions', 'layers', 'circles',
                    'grid', 'leaders'):
            self._draw()
            return self.__dict__[name]
        raise AttributeError(name)


def rule_gaps(sheet, r):
    """Texts of different labels closer than the gap."""
    least, tol = r.get('gap', 1.0), r.get('gapTolerance', 0.02)
    out = []
    labels = sorted(sheet.labels, key=lambda l: l.box[0])
    for i, a in enumerate(labels):
        for b in labels[i + 1:]:
            if b.box[0] - a.box[2] >= least:
                break
            if a.owner == b.owner:
                continue
            g = box_gap(a.box, b.box)
            if g < least - tol:
                out.append('%.2f mm %s: %r %s / %r %s'
                           % (g, apart(a.box, b.box), a.text, at(a.box), b.text, at(b.box)))
    return out


def rule_overlap(sheet, r):
    """Texts sharing more than a share of the smaller box; a text (not one
    drawn inside a dimension) across a circle of the outline layer."""
    share = r.get('overlapShare', 0.1)
    outline = r.get('outlineLayer', '设备轮廓线')
    out = []

    def area(b):
        return max(0.0, b[2] - b[0]) * max(0.0, b[3] - b[1])

    labels = sheet.labels
    for i in range(len(labels)):
        for j in range(i + 1, len(labels)):
            if labels[i].owner == labels[j].owner:
                continue
            a, b = labels[i].box, labels[j].box
            w = min(a[2], b[2]) - max(a[0], b[0])
            h = min(a[3], b[3]) - max(a[1], b[1])
            small = min(area(a), area(b))
            if w > 0 and h > 0 and small > 0 and w * h > share * small:
                out.append('texts overlap: %r %s / %r %s'
                           % (labels[i].text, at(a), labels[j].text, at(b)))
    for l in labels:
        if l.virtual:
            continue
        for c, radius, layer in sheet.circles:
            if layer == outline and box_circle(l.box, c, radius) == 0.0:
                out.append('text across a circle: %r %s, circle at (%.1f, %.1f)'
                           % (l.text, at(l.box), c[0], c[1]))
    return out


def figures_box(l):
    """A dimension's text's box less the leading of its line, a quarter of
    the text height each side: what its figures fill (None where nothing is
    left)."""
    e = l.entity
    h = e.dxf.char_height if e.dxftype() == 'MTEXT' else e.dxf.height
    box = (l.box[0] + h / 4, l.box[1] + h / 4, l.box[2] - h / 4, l.box[3] - h / 4)
    return box if box[0] < box[2] and box[1] < box[3] else None


def rule_figures(sheet, r):
    """Lines (and, unless told not to, arrowheads) through a dimension's
    text or a tray number, the dimension's own lines through its figures,
    and centre lines through a tag (unless told not to), the boxes shrunk by
    a share about their middle."""
    share = r.get('shrink', 0.05)
    arrowheads = r.get('arrowheads', True)
    out = []
    seen = set()
    for l in sheet.labels:
        if l.kind not in ('tray number', 'dimension'):
            continue
        # Its own lines (its extension lines, its line drawn on out to it)
        # may enter its text's leading, not its figures.
        own = figures_box(l) if l.kind == 'dimension' else None
        for lo, what, a, b in sheet.grid.near(own) if own else []:
            if (lo.upper() == l.owner.upper() and (l.owner, 'own') not in seen
                    and runs_through(a, b, own)):
                seen.add((l.owner, 'own'))
                out.append('own line through dimension %r at %s' % (l.text, at(l.box)))
        f = shrunk(l.box, share)
        for lo, what, a, b in sheet.grid.near(f):
            if lo == l.owner or (l.owner, lo) in seen:
                continue
            if runs_through(a, b, f):
                seen.add((l.owner, lo))
                out.append('%s line through %s %r at %s' % (what, l.kind, l.text, at(l.box)))
        if not arrowheads:
            continue
        for lo, what, tri in sheet.arrows:
            if lo == l.owner or (l.owner, lo, 'arrow') in seen:
                continue
            if (max(p[0] for p in tri) <= f[0] or min(p[0] for p in tri) >= f[2]
                    or max(p[1] for p in tri) <= f[1] or min(p[1] for p in tri) >= f[3]):
                continue
            a, b = arrow_axis(tri)
            if runs_through(a, b, f):
                seen.add((l.owner, lo, 'arrow'))
                out.append('%s arrowhead through %s %r at %s' % (what, l.kind, l.text, at(l.box)))
    # No centre line through a tag (the column's axis through "N4"), unless
    # told not to look.
    centre = ' on ' + r.get('centreLayer', '中心线')
    for l in sheet.labels if r.get('tags', True) else []:
        if l.kind != 'text' or not TAG.match(l.text):
            continue
        f = shrunk(l.box, share)
        for lo, what, a, b in sheet.grid.near(f):
            if what.endswith(centre) and (l.owner, lo) not in seen and runs_through(a, b, f):
                seen.add((l.owner, lo))
                out.append('%s through tag %r at %s' % (what, l.text, at(l.box)))
    return out


def frame_marks(sheet, inner, tables):
    """The frame's lines where they reach into the drawing area (the
    centring marks), clipped to the inner border."""
    if not inner:
        return []
    marks = []
    for a, b in sheet.frame:
        if not runs_through(a, b, inner):
            continue
        if any(t[0] <= min(a[0], b[0]) and max(a[0], b[0]) <= t[2] and t[1] <= min(a[1], b[1])
               and max(a[1], b[1]) <= t[3] for t in tables):
            continue
        t0, t1 = 0.0, 1.0
        dx, dy = b[0] - a[0], b[1] - a[1]
        for p, q in ((-dx, a[0] - inner[0]), (dx, inner[2] - a[0]), (-dy, a[1] - inner[1]),
                     (dy, inner[3] - a[1])):
            if p != 0:
                t = q / p
                if p < 0:
                    t0 = max(t0, t)
                else:
                    t1 = min(t1, t)
        marks.append(((a[0] + t0 * dx, a[1] + t0 * dy), (a[0] + t1 * dx, a[1] + t1 * dy)))
    return marks


def rule_frame(sheet, r):
    """Everything inside the inner border and off the tables; no text on
    the frame's marks, no line on them."""
    inner = r.get('inner')
    tables = r.get('tables') or []
    tol = r.get('frameTolerance', 0.1)
    clearance = r.get('markClearance', 0.5)
    touch = r.get('gapTolerance', 0.02)
    out = []
    extents, names = {}, {}

    def grow(owner, points):
        e = extents.setdefault(owner, [math.inf, math.inf, -math.inf, -math.inf])
        for p in points:
            e[0], e[1] = min(e[0], p[0]), min(e[1], p[1])
            e[2], e[3] = max(e[2], p[0]), max(e[3], p[1])

    # On a table is what a stroke or a text puts there: a call-out's extents
    # take in the corner between its tip and its number, which its leader
    # running past a table leaves empty.
    shrunk = [(t[0] + tol, t[1] + tol, t[2] - tol, t[3] - tol) for t in tables]
    on = {}
    for owner, kind, a, b in sheet.strokes:
        grow(owner, (a, b))
        names.setdefault(owner, 'a %s' % kind)
        for k, t in enumerate(shrunk):
            if t[0] < t[2] and t[1] < t[3] and box_segment(t, a, b) == 0:
                on.setdefault(owner, set()).add(k)
    for l in sheet.labels:
        grow(l.owner, ((l.box[0], l.box[1]), (l.box[2], l.box[3])))
        names[l.owner] = repr(l.text)
        for k, t in enumerate(tables):
            if overlap(l.box, t, tol):
                on.setdefault(l.owner, set()).add(k)
    for owner, e in extents.items():
        if inner and (e[0] < inner[0] - tol or e[1] < inner[1] - tol or e[2] > inner[2] + tol
                      or e[3] > inner[3] + tol):
            out.append('%s %s beyond the inner border' % (names[owner], at(e)))
        for _ in on.get(owner, ()):
            out.append('%s %s on the tables' % (names[owner], at(e)))
    for a, b in frame_marks(sheet, inner, tables):
        mark = (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
        for l in sheet.labels:
            if box_segment(l.box, a, b) < clearance:
                out.append("%r %s on the frame's mark at (%.1f, %.1f)"
                           % (l.text, at(l.box), b[0], b[1]))
        for owner, kind, p, q in sheet.grid.near(mark, touch):
            if segment_distance(a, b, p, q) < touch:
                out.append("%s on the frame's mark at (%.1f, %.1f)" % (names[owner], b[0], b[1]))
    return list(dict.fromkeys(out))


TAG = re.compile(r'^(M\d+|N[1-5]|T[12]|L1)$')


def part_distance(box, part):
    """From a tag's box to its part: a manhole's circle, or the shell's wall
    beside it (a tag just outside the wall next to its manhole stands beside
    it), or a nozzle's flange face."""
    if part['kind'] == 'circle':
        d = box_circle(box, part['c'], part['r'])
        wall = part.get('wall', 0)
        if wall > 0:
            (cx, cy), r = part['c'], part['r']
            # Beside the wall next to the manhole, from outside the shell.
            for x in (-wall, wall):
                if (box[0] >= wall) if x > 0 else (box[2] <= -wall):
                    d = min(d, box_segment(box, (x, cy - r), (x, cy + r)))
        return d
    return box_segment(box, part['a'], part['b'])


def point_part_distance(p, part):
    """From a point to a part's line."""
    if part['kind'] == 'circle':
        (cx, cy), r = part['c'], part['r']
        return abs(math.hypot(p[0] - cx, p[1] - cy) - r)
    return segment_distance(p, p, part['a'], part['b'])


def tied(sheet, label, part, r):
    """Whether a leader on the labels' layer runs from beside the tag's box to
    its part."""
    start, end = r.get('tieStart', 1.0), r.get('tieEnd', 0.3)
    for owner, kind, a, b in sheet.strokes:
        if kind != 'LINE on %s' % r.get('labelLayer', '文本'):
            continue
        for p, q in ((a, b), (b, a)):
            if box_segment(label.box, p, p) <= start and point_part_distance(q, part) <= end:
                return True
    return False


def rule_tags(sheet, r):
    """Each tag beside its own part and not nearer another tag's part, or
    tied to its part by a leader."""
    parts = r.get('parts') or []
    if not parts:
        return []
    reach = r.get('besideReach', 3.5)
    tol = r.get('gapTolerance', 0.02)
    out = []
    seen = set()
    for l in sheet.labels:
        if l.kind != 'text' or not TAG.match(l.text):
            continue
        own = [p for p in parts if p['tag'] == l.text]
        if not own:
            out.append('%r %s names no part of the column' % (l.text, at(l.box)))
            continue
        seen.add(l.text)
        d = part_distance(l.box, own[0])
        if tied(sheet, l, own[0], r):
            continue
        if d > reach:
            out.append('%r %s stands %.1f mm from its part, beyond %.1f'
                       % (l.text, at(l.box), d, reach))
        for p in parts:
            if p['tag'] == l.text:
                continue
            o = part_distance(l.box, p)
            if o < d - tol:
                out.append('%r %s stands nearer %s (%.1f mm) than its own part (%.1f mm)'
                           % (l.text, at(l.box), p['tag'], o, d))
                break
    for p in parts:
        if p['tag'] not in seen:
            out.append('no tag %r on the sheet' % p['tag'])
    return out


def properly_cross(a, b, c, d):
    """Whether two segments cross at a point inside both: not at an end of
    either, not along each other."""
    d1, d2, d3, d4 = cross(c, d, a), cross(c, d, b), cross(a, b, c), cross(a, b, d)
    return d1 * d2 < -1e-9 and d3 * d4 < -1e-9


def crossing_at(a, b, c, d):
    """Where two segments that cross properly meet."""
    d1, d2 = cross(c, d, a), cross(c, d, b)
    t = d1 / (d1 - d2)
    return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))


def points_span(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def first_crossing(A, B):
    for a, b in zip(A, A[1:]):
        for c, d in zip(B, B[1:]):
            if properly_cross(a, b, c, d):
                return crossing_at(a, b, c, d)
    return None


# Crossings of one leader nearer than this (mm) are one: the engine's measure
# takes the rules' gapTolerance.
ONE_POINT = 0.02


def crossings(sheet):
    """The crossings a checker counts, worked out once a sheet, as
    (kind, where): 'leader' for two leaders that cross (once a pair), and
    'dimension' for a text's leader (not a call-out's) across a line of a
    dimension not its own (once a leader and dimension)."""
    if '_crossings' in sheet.__dict__:
        return sheet._crossings
    leaders = [(o, c, pts, points_span(pts)) for o, c, pts in sheet.leaders]
    order = sorted(range(len(leaders)), key=lambda i: leaders[i][3][0])
    out = []
    for k, i in enumerate(order):
        A = leaders[i]
        for j in order[k + 1:]:
            B = leaders[j]
            if B[3][0] > A[3][2]:
                break
            if B[3][1] > A[3][3] or B[3][3] < A[3][1]:
                continue
            hit = first_crossing(A[2], B[2])
            if hit:
                out.append(('leader', hit))
    for owner, callout, pts, box in leaders:
        if callout:
            continue
        # Two dimensions' lines drawn one on the other are one line on
        # paper: a leader across both crosses it once. So a dimension counts
        # only where one of its lines crosses the leader away from the
        # crossings counted before (the dimensions in the order drawn).
        hits = {}
        for lo, what, c, d in sheet.grid.near(box):
            if what != 'dimension' or str(lo).upper() == owner:
                continue
            hit = first_crossing(pts, [c, d])
            if hit:
                hits.setdefault(lo, []).append(hit)
        at = []
        for lo in sorted(hits, key=lambda h: int(str(h), 16)):
            new = [p for p in hits[lo] if not any(math.dist(p, q) < ONE_POINT for q in at)]
            if new:
                out.append(('dimension', new[0]))
            at.extend(hits[lo])
    sheet._crossings = out
    return out


def rule_crossings(sheet, r):
    """More crossings than a sheet may have."""
    found = crossings(sheet)
    if len(found) <= r.get('crossingsAllowed', 2):
        return []
    return ['%s at (%.1f, %.1f), one of %d crossings'
            % ('a leader across another' if kind == 'leader'
               else "a text's leader across another dimension's line", p[0], p[1], len(found))
            for kind, p in found]


TIED = re.compile(r'^(M\d+|N[1-5]|T[12]|L1|∅\d+)$')


def point_box(p, b):
    return math.hypot(max(b[0] - p[0], p[0] - b[2], 0), max(b[1] - p[1], p[1] - b[3], 0))


def ties(sheet, r):
    """Every leader with an end beside a tag's box or a manhole's diameter
    written apart (within tieStart), as (text, how far its other end
    reaches from the box, box)."""
    start = r.get('tieStart', 1.0)
    out = []
    for l in sheet.labels:
        if l.virtual or l.kind not in ('text', 'dimension') or not TIED.match(l.text):
            continue
        for owner, callout, pts in sheet.leaders:
            near0, near1 = point_box(pts[0], l.box), point_box(pts[-1], l.box)
            if min(near0, near1) < start:
                far = pts[-1] if near0 <= near1 else pts[0]
                out.append((l.text, point_box(far, l.box), l.box))
    return out


def rule_ties(sheet, r):
    """A tag's tie reaching further than tieLength; a tag tied to its part
    nearer another part than its own."""
    most = r.get('tieLength', 15.0)
    out = ['%r %s tied %.1f mm from its part, beyond %.1f' % (text, at(box), length, most)
           for text, length, box in ties(sheet, r)
           if not text.startswith('∅') and length > most]
    parts = r.get('parts') or []
    tol = r.get('gapTolerance', 0.02)
    for l in sheet.labels:
        if l.kind != 'text' or not TAG.match(l.text):
            continue
        own = [p for p in parts if p['tag'] == l.text]
        if not own or not tied(sheet, l, own[0], r):
            continue
        d = part_distance(l.box, own[0])
        for p in parts:
            if p['tag'] != l.text and part_distance(l.box, p) < d - tol:
                out.append('%r %s tied, stands nearer %s (%.1f mm) than its own part (%.1f mm)'
                           % (l.text, at(l.box), p['tag'], part_distance(l.box, p), d))
                break
    return out


def disc_distance(box, c, r):
    """From a box to a circle's disc: 0 where they meet."""
    nx, ny = min(max(c[0], box[0]), box[2]), min(max(c[1], box[1]), box[3])
    return max(0.0, math.hypot(nx - c[0], ny - c[1]) - r)


def reads_distance(box, part):
    """From a box to a part whose size a text could be read as: a
    manhole's disc, a nozzle's flange face."""
    if part['kind'] == 'circle':
        return disc_distance(box, part['c'], part['r'])
    return box_segment(box, part['a'], part['b'])


def dimension_strokes(sheet):
    """Dimension handle -> its lines, worked out once a sheet."""
    if '_dimension_strokes' not in sheet.__dict__:
        lines = {}
        for owner, what, a, b in sheet.strokes:
            if what == 'dimension':
                lines.setdefault(str(owner).upper(), []).append((a, b))
        sheet._dimension_strokes = lines
    return sheet._dimension_strokes


def rule_diameters(sheet, r):
    """A manhole's diameter in its circle, on its dimension's line or tied to
    it, and nearer its manhole than any other part it could be read as."""
    parts = r.get('parts') or []
    manholes = [p for p in parts if p['kind'] == 'circle']
    if not manholes:
        return []
    reach, end = r.get('onLineReach', 1.5), r.get('tieEnd', 0.3)
    tol = r.get('gapTolerance', 0.02)
    texts = {}
    for l in sheet.labels:
        if l.kind == 'dimension' and l.text.startswith('∅'):
            texts.setdefault(str(l.owner).upper(), []).append(l)
    # The lines written apart from their dimensions: their leaders.
    pieces = {}
    for owner, what, a, b in sheet.strokes:
        if what.startswith('LINE on ') and str(owner).upper() in texts:
            pieces.setdefault(str(owner).upper(), []).append((a, b))
    out = []
    for e in sheet.dimensions:
        handle = e.dxf.handle.upper()
        if handle not in texts:
            continue
        p1, p2 = e.dxf.defpoint2, e.dxf.defpoint3
        c = ((p1.x + p2.x) / 2, (p1.y + p2.y) / 2)
        radius = math.hypot(p2.x - p1.x, p2.y - p1.y) / 2
        own = next((m for m in manholes if math.hypot(m['c'][0] - c[0], m['c'][1] - c[1]) < 0.05
                    and abs(m['r'] - radius) < 0.05), None)
        if own is None or radius <= 0:
            continue
        # Its line: the dimension's line through its point (code 10) along
        # the measured points.
        u = ((p2.x - p1.x) / (2 * radius), (p2.y - p1.y) / (2 * radius))
        f = (e.dxf.defpoint.x, e.dxf.defpoint.y)

        def on(p):
            return abs(u[0] * (p[1] - f[1]) - u[1] * (p[0] - f[0])) < 1e-6
        lines = [(a, b) for a, b in dimension_strokes(sheet).get(handle, []) if on(a) and on(b)]
        if not lines:
            out.append('%r: its dimension draws no line' % texts[handle][0].text)
            continue
        a, b = max(lines, key=lambda l: math.dist(l[0], l[1]))
        for l in texts[handle]:
            box = l.box
            inside = all(math.hypot(x - c[0], y - c[1]) <= radius
                         for x in (box[0], box[2]) for y in (box[1], box[3]))
            along = box_segment(box, a, b) <= reach
            # Its leader from the line: the line drawn on under a text beyond
            # its end, or a tie to a text moved off it.
            tied = any(min(point_segment(p, a, b), point_segment(q, a, b)) <= end
                       and box_segment(box, p, q) <= reach for p, q in pieces.get(handle, []))
            if not (inside or along or tied):
                out.append('%r %s stands off its manhole\'s line' % (l.text, at(box)))
            mine = disc_distance(box, c, radius)
            for p in parts:
                if p is own:
                    continue
                o = reads_distance(box, p)
                if o < mine - tol:
                    out.append('%r %s stands nearer %s (%.1f mm) than its manhole (%.1f mm)'
                               % (l.text, at(box), p['tag'], o, mine))
                    break
    return out


def rule_circles(sheet, r):
    """Tray numbers clear of the manholes' circles."""
    parts = r.get('parts') or []
    clearance = r.get('circleClearance', 1.5)
    layer = r.get('labelLayer', '文本')
    count = r.get('trayCount', 0)
    out = []
    for l in sheet.labels:
        if l.kind != 'tray number' or l.layer != layer or (count and not 1 <= int(l.text) <= count):
            continue
        for p in parts:
            if p['kind'] != 'circle':
                continue
            d = disc_distance(l.box, p['c'], p['r'])
            if d < clearance:
                out.append('tray %s %s %.1f mm from %s\'s circle, under %.1f'
                           % (l.text, at(l.box), d, p['tag'], clearance))
                break
    return out


def measures(sheet, r):
    """What the census counts beside the verdicts."""
    found = crossings(sheet)
    tied = ties(sheet, r)
    return {'leaderCrossings': sum(1 for kind, _ in found if kind == 'leader'),
            'dimensionCrossings': sum(1 for kind, _ in found if kind == 'dimension'),
            'tagTies': [length for text, length, _ in tied if not text.startswith('∅')],
            'diameterTies': [length for text, length, _ in tied if text.startswith('∅')]}


def span_of(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))


def rule_trays(sheet, r):
    """The tray-number rule of tests/support/traynumberrule.h."""
    t = r.get('trays')
    if not t:
        return []
    levels, ups, inner, wall, h, layer = (t['levels'], t['ups'], t['inner'], t['wall'], t['height'],
                                          t['layer'])
    tol, reach, end_reach, shortest, skip, beside = 0.05, 0.1, 0.8, 1.0, 0.3, 0.5
    # A number beside the wall in its own space, and where a leader may pass
    # across a part (the davit) on its way to its number.
    wall_reach = t.get('besideWall', 3.0)
    passable = t.get('passable', [])

    # A dimension of that part (measuring two of its points) is the part's
    # wherever its line stands: the drawing stands the davit's lines off
    # the davit.
    def point_in(q, p):
        return p[0] <= q.x <= p[2] and p[1] <= q.y <= p[3]
    of_part = {e.dxf.handle.upper() for e in sheet.dimensions
               if any(point_in(e.dxf.defpoint2, p) and point_in(e.dxf.defpoint3, p)
                      for p in passable)}

    def passes(a, c, o):
        if str(o[0]).upper() not in of_part and not any(
                overlap(span_of(a, c), p, 0) and overlap(span_of(o[2], o[3]), p, 0)
                for p in passable):
            return False
        u = (c[0] - a[0], c[1] - a[1])
        v = (o[3][0] - o[2][0], o[3][1] - o[2][1])
        lu, lv = math.hypot(*u), math.hypot(*v)
        return lu > 0 and lv > 0 and abs(u[0] * v[1] - u[1] * v[0]) >= 0.34 * lu * lv
    leader = 'LINE on ' + layer
    own = [s for s in sheet.strokes if s[1] == leader]

    def pt(p):
        return '(%.1f, %.1f)' % p

    def same(p, q):
        return math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-3

    out = []
    outside, sides = [], {True: 0, False: 0}
    for l in sheet.labels:
        s, b = l.text, l.box
        if l.layer != layer or l.kind != 'tray number' or not (1 <= int(s) <= len(levels)):
            continue
        n = int(s)
        lv, up = levels[n - 1], ups[n - 1]
        mid = ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
        if b[0] >= -inner - tol and b[2] <= inner + tol and b[1] >= lv - tol and b[3] <= up + tol:
            continue
        if ((-wall - wall_reach - tol <= b[2] <= -wall + tol)
                or (wall - tol <= b[0] <= wall + wall_reach + tol)) \
                and b[1] >= lv - tol and b[3] <= up + tol:
            continue
        if (b[2] <= -wall + tol or b[0] >= wall - tol) and abs(mid[1] - lv) <= h / 2 + tol:
            sides[mid[0] < 0] += 1
            outside.append((n, b, l.owner))
            continue
        out.append('tray %d at %s: neither in its space nor level with its line outside the '
                   'shell (line at %.1f)' % (n, pt(mid), lv))
    # All on one side, save a few where that side has no room: those on the
    # side with fewer stand alone there, next to the wall.
    left, right = sides[True], sides[False]
    if left and right:
        fewer = 1 if right <= left else -1
        for n, b, tid in outside:
            near = -b[2] if fewer < 0 else b[0]
            if ((b[0] + b[2] < 0) == (fewer < 0)) and near > wall + wall_reach + tol:
                out.append('tray %d on the side with fewer numbers (%d left, %d right) stands '
                           '%.1f from the wall' % (n, left, right, near - wall))
    for n, b, tid in outside:
        side = -1 if b[0] + b[2] < 0 else 1
        near = b[2] if side < 0 else b[0]
        last, tip = None, None
        for s in own:
            for p in (s[2], s[3]):
                if abs(p[0] - near) <= end_reach and side * (p[0] - near) <= tol and b[1] < p[1] < b[3]:
                    last, tip = s, p
        if not last:
            out.append('tray %d: no leader' % n)
            continue
        chain = [last]
        end = last[3] if same(last[2], tip) else last[2]
        while abs(abs(end[0]) - wall) > tol and len(chain) < 64:
            nxt = next((s for s in own if s not in chain and (same(s[2], end) or same(s[3], end))),
                       None)
            if not nxt:
                break
            end = nxt[3] if same(nxt[2], end) else nxt[2]
            chain.append(nxt)
        lv = levels[n - 1]
        if abs(abs(end[0]) - wall) > tol or abs(end[1] - lv) > beside + tol or end[0] * side < 0:
            out.append('tray %d: its leader ends at %s, not at the wall on its line' % (n, pt(end)))
            continue
        length = 0
        owners = set(s[0] for s in chain)
        for s in chain:
            a, c = s[2], s[3]
            length += math.hypot(c[0] - a[0], c[1] - a[1])
            for p in (a, c):
                if side * p[0] < wall - tol:
                    out.append('tray %d: its leader runs inside the wall line at %s' % (n, pt(p)))
            if same(c, end):
                a, c = c, a
            if same(a, end):
                l = math.hypot(c[0] - a[0], c[1] - a[1])
                if l <= skip:
                    continue
                a = (a[0] + (c[0] - a[0]) * skip / l, a[1] + (c[1] - a[1]) * skip / l)
            span = (min(a[0], c[0]), min(a[1], c[1]), max(a[0], c[0]), max(a[1], c[1]))
            for o in sheet.grid.near(span, reach):
                if o[0] in owners:
                    continue
                if segment_distance(a, c, o[2], o[3]) < reach and not passes(a, c, o):
                    kind = 'another leader' if o[1] == leader else o[1]
                    out.append('tray %d: its leader meets %s near %s' % (n, kind, pt(o[2])))
                    break
            for text in sheet.labels:
                if text.owner != tid and meets(a, c, shrunk(text.box, 0.05)):
                    out.append('tray %d: its leader runs through %r' % (n, text.text))
        if length < shortest:
            out.append('tray %d: its leader is %.2f mm long' % (n, length))
    return list(dict.fromkeys(out))


def rule_heights(sheet, r):
    """Every dimension's text at its style's height, none under the least."""
    doc = sheet.doc
    minimum = r.get('minHeight', 2.5)
    out = []
    for e in doc.modelspace().query('DIMENSION'):
        name = e.dxf.get('dimstyle', 'Standard')
        style = doc.dimstyles.get(name)
        if style is None:
            out.append('dimension in a missing style %r' % name)
            continue
        scale = style.dxf.get('dimscale', 1.0) or 1.0
        styled = style.dxf.get('dimtxt', 2.5) * scale
        own = e.override().dimstyle_attribs
        if 'dimtxt' in own or 'dimscale' in own:
            out.append('dimension %r in %s carries its own height: %r'
                       % (e.dxf.get('text', ''), name, own))
        block = e.get_geometry_block()
        drawn = []
        if block is not None:
            for v in block:
                if v.dxftype() == 'MTEXT':
                    drawn.append((v.plain_text(), v.dxf.char_height, v.dxf.insert))
                elif v.dxftype() == 'TEXT':
                    drawn.append((v.dxf.text, v.dxf.height, v.dxf.insert))
        for v in sheet.apart.get(e.dxf.handle.upper(), []):
            drawn.append((v.plain_text(), v.dxf.char_height, v.dxf.insert))
        if not drawn:
            out.append('dimension in %s draws no text' % name)
        for text, height, p in drawn:
            where = '%r (%.1f, %.1f)' % (text, p.x, p.y)
            if abs(height - styled) > 1e-6 * max(1.0, styled):
                out.append('%s drawn at %g, its style %s says %g' % (where, height, name, styled))
            if height < minimum - 1e-9:
                out.append('%s at %g mm, under %g' % (where, height, minimum))
    return out


RULES = {
    'gap': rule_gaps,
    'overlap': rule_overlap,
    'figure': rule_figures,
    'frame': rule_frame,
    'tag': rule_tags,
    'tie': rule_ties,
    'crossing': rule_crossings,
    'diameter': rule_diameters,
    'circle': rule_circles,
    'tray': rule_trays,
    'height': rule_heights,
}


def check_sheet(request):
    """One sheet: {'file', rule parameters, 'rules': names or all,
    'measures': whether to count} -> {'file', 'findings': {rule: [lines]},
    'measures': {...}} or {'file', 'error'}."""
    file = request['file']
    try:
        wanted = request.get('rules') or ['audit'] + [r for r in RULES if r != 'overlap']
        try:
            if 'audit' in wanted:
                doc, auditor = recover.readfile(file)
            else:
                doc, auditor = ezdxf.readfile(file), None
        except IOError:
            return {'file': file, 'error': 'Not a DXF file or a generic I/O error.'}
        except ezdxf.DXFStructureError as e:
            return {'file': file, 'error': 'Invalid or corrupted DXF file: %s' % e}
        findings = {}
        if 'audit' in wanted:
            findings['audit'] = (['error [%s] %s' % (e.code, e.message) for e in auditor.errors]
                                 + ['fixed [%s] %s' % (e.code, e.message) for e in auditor.fixes])
        rules = [name for name in RULES if name in wanted]
        answer = {'file': file, 'findings': findings}
        if rules or request.get('measures'):
            sheet = Sheet(doc, request)
            for name in rules:
                findings[name] = RULES[name](sheet, request)
            if request.get('measures'):
                answer['measures'] = measures(sheet, request)
        return answer
    except Exception as e:  # one sheet's failure is that sheet's answer
        import traceback
        return {'file': file, 'error': '%s\n%s' % (e, traceback.format_exc())}


_pool = None
_pool_size = 0


def _worker_start():
    # A worker ends with the reader that started it, however that ends.
    try:
        import ctypes
        ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except Exception:
        pass
    signal.signal(signal.SIGINT, signal.SIG_IGN)


def _warm():
    # Fonts and the text layout imported and their caches filled before the
    # workers are forked, so that each starts with them.
    doc = ezdxf.new()
    bbox.extents([doc.modelspace().add_mtext('0', dxfattribs={'char_height': 3.5})])


def processes():
    wanted = os.environ.get('KOLMIRA_EZDXF_PROCESSES', '')
    if wanted.isdigit() and int(wanted) > 0:
        return int(wanted)
    try:
        return len(os.sched_getaffinity(0))
    except Exception:
        return os.cpu_count() or 1


def check_batch(requests):
    """Every sheet of requests, in parallel; the answers in the same order."""
    global _pool, _pool_size
    n = min(processes(), len(requests))
    if n <= 1:
        return [check_sheet(r) for r in requests]
    if _pool is None or _pool_size < n:
        if _pool is not None:
            _pool.terminate()
        import multiprocessing
        _warm()
        _pool = multiprocessing.get_context('fork').Pool(n, initializer=_worker_start)
        _pool_size = n
    return _pool.map(check_sheet, requests, chunksize=1)

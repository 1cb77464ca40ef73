// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram form as uic builds it: widget tree, sizes, start states
// and texts, checked against tables of the page's design written out here by
// hand (not read from the .ui file), plus renderings of the six input tabs.

#include "UI/main_draw_form.h"
#include "common/main_draw_choices.h"

#include "support/formtest.h"

#include <QtTest>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QLayout>
#include <QMetaProperty>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <type_traits>

using namespace Qt::StringLiterals;
using kolmira::test::richRuns;
using kolmira::test::Run;
using kolmira::test::visibleText;

namespace {

// Qt's own default maximum, 16777215 in each direction. Expect starts its maximum from it, so a
// row that names no limit demands that the form left the widget's maximum untouched.
constexpr int NoLimit = QWIDGETSIZE_MAX;
// checkFont wants exactly this family on a widget with a font of its own, and compareProperty
// wants it first in each text run of a tooltip. Both compare the name as text, so they do not
// depend on which font the system finally picks.
const QString FormFamily = u"Source Han Sans SC"_s;
// A resource path. tabs() looks for it first and skips its icon half when the resource is not
// linked into the test program.
const QString TabIconPath = u":/icon/icons/4_setup_start.svg"_s;

// Picks the branch of checkFont. Where two kinds look alike on the screen, the font's resolve mask
// tells them apart: it records whether the size was set on the widget or came from its parent.
enum class FontKind {
    None,   // sets no font of its own and shows its parent's
    Bold,   // the form's common bold font: 9 pt, bold, kerning
    Tab,    // tabWidget's: bold, kerning, no point size of its own
    Window, // the host window's: not bold, kerning, no point size
};

// What one object of the form must look like right after setupUi.
struct Expect
{
    // The key for the lookup in checkExpect, and in addRows the tag of the test row, so a failing
    // row is reported under the object's own name.
    QString name;
    // Compared with the exact class name in the meta object. A subclass or a promoted widget of
    // another class fails, even if a cast to this class would work.
    QByteArray cls;
    QString parent;    // object name of the parent widget; empty: not checked here
    QString container; // layout holding the object; empty: none
    // Read only when container is named. Row::at sets the two together, since -1 is also what
    // QLayout::indexOf answers for an item that the layout does not hold.
    int index = -1;    // its position in that layout
    // Left unset for widgets that a layout places, because their geometry depends on font and
    // style. When it is set and container is empty, checkExpect also makes sure that no layout of
    // the parent holds the widget.
    std::optional<QRect> geometry;
    // Compared for widgets without a way to opt out: a row that does not call min() states that
    // the minimum is 0 by 0. The same goes for maximum and NoLimit, so a limit added to the form
    // needs its row changed too.
    QSize minimum{0, 0};
    QSize maximum{NoLimit, NoLimit};
    // Read for layouts alone. Unset means no claim, since margins that the form does not set come
    // from the style and differ between platforms.
    std::optional<QMargins> margins;
    FontKind font = FontKind::None;
    // Property name to expected value. For a widget these entries are laid over defaultsFor(), so
    // a row lists just what differs from its class's start state; for a layout they are all that
    // is compared.
    QVariantMap props;
    // Needed in the row of a combo box: checkExpect fails the row if the list is missing, so a new
    // box cannot slip in with its texts unchecked.
    std::optional<QStringList> items;
    // For buttons, unset is a claim as well: checkExpect then demands that the button has no icon
    // at all.
    std::optional<QString> themeIcon;
};

} // namespace

// QTest::addColumn accepts Expect only once it is declared as a metatype. The macro specializes a
// template and has to stand at global scope, which is why the unnamed namespace is closed before
// it and opened again after it.
Q_DECLARE_METATYPE(Expect)

namespace {

// Builder around one Expect. Each setter changes the row in place and returns it, so a table entry
// reads as one chain starting from bold(), plain(), layout() or another maker. The chain yields a
// reference to a temporary; the row list copies it before the statement ends.
struct Row
{
    Expect e;

    // Sets layout and position together, as checkExpect compares the position whenever a layout is
    // named. Positions count every item of the layout, spacers included: in horizontalLayout_36
    // the spacer is item 1, so the first button is item 2.
    Row &at(QStringView layout, int index)
    {
        e.container = layout.toString();
        e.index = index;
        return *this;
    }
    Row &geo(int x, int y, int w, int h)
    {
        e.geometry = QRect(x, y, w, h);
        return *this;
    }
    Row &min(int w, int h)
    {
        e.minimum = QSize(w, h);
        return *this;
    }
    Row &max(int w, int h)
    {
        e.maximum = QSize(w, h);
        return *this;
    }
    // Limits the width and leaves the height free. It writes both directions, so calling it after
    // max() would drop a height limit set there.
    Row &maxw(int w) { return max(w, NoLimit); }
    Row &zeroMargins()
    {
        e.margins = QMargins(0, 0, 0, 0);
        return *this;
    }
    // A second call for the same property replaces the first value. The type of the value matters
    // later: a QString makes compareProperty compare texts, while enum and flag properties are
    // compared as numbers.
    Row &set(const char *property, const QVariant &value)
    {
        e.props.insert(QString::fromLatin1(property), value);
        return *this;
    }
    Row &text(QStringView t) { return set("text", t.toString()); }
    Row &title(QStringView t) { return set("title", t.toString()); }
    // Takes the text a reader sees, not the markup stored in the form, because compareProperty
    // runs the stored tooltip through visibleText before it compares.
    Row &tip(QStringView visible) { return set("toolTip", visible.toString()); }
    Row &placeholder(QStringView t) { return set("placeholderText", t.toString()); }
    Row &enabled(bool on) { return set("enabled", on); }
    Row &checked(bool on) { return set("checked", on); }
    // The property is compared as one QSizePolicy, so a row with this call also states that the
    // stretch factors are 0. Rows without it leave the policy unchecked.
    Row &policy(QSizePolicy::Policy h, QSizePolicy::Policy v)
    {
        return set("sizePolicy", QVariant::fromValue(QSizePolicy(h, v)));
    }
    // Alignment is a flag property, so compareProperty compares it as a number: AlignLeft is 1 and
    // AlignVCenter 128, together 129. Centring vertically has to be named, or the numbers would
    // differ.
    Row &alignLeft()
    {
        return set("alignment", QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter));
    }
    Row &items(const QStringList &texts)
    {
        e.items = texts;
        return *this;
    }
    Row &icon(QStringView theme)
    {
        e.themeIcon = theme.toString();
        return *this;
    }
    Row &font(FontKind kind)
    {
        e.font = kind;
        return *this;
    }
};

// The other row makers end here. What is not passed in keeps Expect's defaults, and those are
// claims of their own: no minimum, no maximum, no layout position named, class defaults for the
// properties.
Row object(QStringView name, const char *cls, QStringView parent, FontKind font)
{
    Row r;
    r.e.name = name.toString();
    r.e.cls = cls;
    r.e.parent = parent.toString();
    r.e.font = font;
    return r;
}

// Most widgets carry the common bold font; containers, unit boxes and help buttons do not.
Row bold(QStringView name, const char *cls, QStringView parent)
{
    return object(name, cls, parent, FontKind::Bold);
}
Row plain(QStringView name, const char *cls, QStringView parent)
{
    return object(name, cls, parent, FontKind::None);
}
// With an owner widget, checkExpect demands that this is the very layout installed on that widget.
// Nested layouts are written without an owner and get their place from at() instead. The font kind
// is a filler, since layouts are done before checkFont is reached.
Row layout(QStringView name, const char *cls, QStringView ownerWidget = {})
{
    return object(name, cls, ownerWidget, FontKind::None);
}

// The label belongs to the group box or host widget and merely sits in the row layout, so parent
// and row are two different names. Width limit and alignment are added by the caller where the
// form sets them.
Row caption(QStringView name, QStringView parent, QStringView row, int index, QStringView text)
{
    return bold(name, "QLabel", parent).at(row, index).text(text);
}

// A box with one entry, at most 60 wide. comboBoxesAfterTextPass recognizes the unit boxes by
// these same two marks and counts them, so a change here has to be carried over there.
Row unitBox(QStringView name, QStringView parent, QStringView row, int index,
            QStringView unit = u"mm")
{
    return plain(name, "QComboBox", parent).at(row, index).maxw(60).items({unit.toString()});
}

// Gives a data function its single column "expect", which the matching test slot fetches and hands
// to checkExpect. An object may have one row per table, as its name is the row's tag.
void addRows(const QList<Row> &rows)
{
    QTest::addColumn<Expect>("expect");
    for (const Row &r : rows)
        QTest::newRow(qPrintable(r.e.name)) << r.e;
}

// The texts of an even series, with the first value included and count values in all, so the last
// one is first + (count - 1) * step. A count of 0 gives an empty list.
QStringList numbers(int first, int step, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(first + i * step);
    return out;
}

// 47 entries from 400 to 400 + 46 * 100 = 5000.
const QStringList Diameters = numbers(400, 100, 47);
// 33 entries from 400 to 400 + 32 * 50 = 2000.
const QStringList FeedSpacings = numbers(400, 50, 33);
// 35 entries from 300 to 300 + 34 * 50 = 2000. It begins one hundred below the feed spacings, so
// the same text stands two places later here: 650 is item 7, against item 5 there.
const QStringList ManholeSpacings = numbers(300, 50, 35);
const QStringList ManholeDiameters = {u"450"_s, u"500"_s, u"600"_s};
// The steps are uneven, so the 29 sizes are written out. choiceListLandmarks pins some places in
// it, among them 1000 at index 23 with 1200 right after it.
const QStringList NominalDiameters = {u"10"_s,   u"15"_s,   u"20"_s,   u"25"_s,   u"32"_s,
                                      u"40"_s,   u"50"_s,   u"65"_s,   u"80"_s,   u"100"_s,
                                      u"125"_s,  u"150"_s,  u"200"_s,  u"250"_s,  u"300"_s,
                                      u"350"_s,  u"400"_s,  u"450"_s,  u"500"_s,  u"600"_s,
                                      u"700"_s,  u"800"_s,  u"900"_s,  u"1000"_s, u"1200"_s,
                                      u"1400"_s, u"1600"_s, u"1800"_s, u"2000"_s};
// Two series joined: nine values from 800 to 1600 in steps of 100, then seventeen from 1800 to
// 5000 in steps of 200. The step changes after index 8, so 1700 is not a choice.
const QStringList ArmLengths500 = numbers(800, 100, 9) + numbers(1800, 200, 17);
const QStringList BoltSizes = {u"M24X3"_s,   u"M27X3"_s, u"M30X3.5"_s, u"M36X4"_s,
                               u"M42X4.5"_s, u"M48X5"_s, u"M56X5.5"_s, u"M64X6"_s,
                               u"M72X6"_s,   u"M76X6"_s, u"M80X6"_s,   u"M90X6"_s};

// The start state every widget of its class has unless its row says otherwise.
QVariantMap defaultsFor(const QObject *o)
{
    // The map is a strict baseline: checkExpect compares each entry unless the row replaces it. A
    // tooltip or a disabled state that the form gains without a change in the table therefore
    // fails the test.
    QVariantMap d;
    // The entries below are widget properties. An object that is no widget gets an empty map, as
    // compareProperty fails on a property the object does not have.
    if (!o->isWidgetType())
        return d;
    d.insert(u"toolTip"_s, QString());
    d.insert(u"whatsThis"_s, QString());
    d.insert(u"enabled"_s, true);
    // Only the first matching class adds its entries. Frame and placeholder are included for line
    // edits because some rows replace them, such as lineEdit_H1 with no frame.
    if (qobject_cast<const QLineEdit *>(o)) {
        d.insert(u"text"_s, QString());
        d.insert(u"placeholderText"_s, QString());
        d.insert(u"readOnly"_s, false);
        d.insert(u"frame"_s, true);
    } else if (qobject_cast<const QPlainTextEdit *>(o)) {
        d.insert(u"plainText"_s, QString());
    } else if (qobject_cast<const QComboBox *>(o)) {
        // Index 0 also means that the box is not empty, since an empty combo box reports -1.
        d.insert(u"editable"_s, false);
        d.insert(u"currentIndex"_s, 0);
    } else if (qobject_cast<const QCheckBox *>(o) || qobject_cast<const QRadioButton *>(o)) {
        d.insert(u"checked"_s, false);
    } else if (qobject_cast<const QSpinBox *>(o)) {
        // Maximum and value have no common default among the form's spin boxes, so their rows give
        // them; the minimum is the same for all.
        d.insert(u"minimum"_s, 0);
    }
    return d;
}

// QDebug can print types that QVariant::toString turns into an empty string, such as QSize and
// QRect. The temporary stream is gone at the end of its statement, so the text is complete when it
// is returned.
QString describe(const QVariant &v)
{
    QString out;
    QDebug(&out) << v;
    return out;
}

// Chooses the comparison in a fixed order: tooltips and what's-this texts by what they show, enums
// and flags by number, strings as text, the rest by QVariant equality. A failing QVERIFY leaves
// just this function, so callers have to ask QTest::currentTestFailed() before they go on.
void compareProperty(const QObject *o, const QString &name, const QVariant &expected)
{
    // Kept in a variable because constData() points into it and is used again for the meta
    // property further down.
    const QByteArray key = name.toLatin1();
    const QVariant actual = o->property(key.constData());
    // An invalid variant means that the class has no such property, for instance after a misspelt
    // name in a row. Without this check such a name would be reported as a wrong value.
    QVERIFY2(actual.isValid(), qPrintable(u"%1 has no property %2"_s.arg(o->objectName(), name)));
    const QString where = o->objectName() + u'.' + name;

    // Both are stored as rich text, so the raw string holds markup that a change of the form can
    // reorder without changing what the user reads.
    if (name == u"toolTip" || name == u"whatsThis") {
        const QString raw = actual.toString();
        QVERIFY2(visibleText(raw) == expected.toString(),
                 qPrintable(u"%1: shows \"%2\", expected \"%3\""_s.arg(where, visibleText(raw),
                                                                       expected.toString())));
        // What's-this texts are left out here: the one of lineEdit_H uses other families, which
        // heightFormula() checks. An empty tooltip has no runs to look at.
        if (name == u"toolTip" && !raw.isEmpty()) {
            // Every tooltip of the form is rich text shown at 8 pt in the form's family.
            const QList<Run> runs = richRuns(raw);
            // Qt guesses from the string whether a tooltip is rich text. If it guessed plain text,
            // the user would see the tags themselves.
            QVERIFY2(Qt::mightBeRichText(raw), qPrintable(where));
            QVERIFY2(!runs.isEmpty(), qPrintable(where));
            for (const Run &r : runs) {
                // value(0) gives an empty string for a run without a family, so such a run fails
                // with a message instead of reading past the end of the list.
                QVERIFY2(r.families.value(0) == FormFamily,
                         qPrintable(where + u": "_s + r.families.join(u',')));
                QVERIFY2(qFuzzyCompare(r.pointSize, 8.0), qPrintable(where));
            }
        }
        return;
    }

    // The declared type of the property decides about the number comparison, not the type of the
    // variant in the row, which may have lost its enum type.
    const QMetaProperty mp = o->metaObject()->property(
        o->metaObject()->indexOfProperty(key.constData()));
    // Rows pass bare enumerators, which turn into ints on the way into a QVariant, as well as
    // wrapped flags such as Qt::Alignment. Reading both sides as int lets either form match.
    if (mp.isEnumType() || mp.isFlagType()) {
        QVERIFY2(actual.toInt() == expected.toInt(),
                 qPrintable(u"%1 is %2, expected %3"_s.arg(where)
                                .arg(actual.toInt())
                                .arg(expected.toInt())));
        return;
    }
    // Decided by the expected side. Comparing as text also gives a message with both strings in
    // quotes, where stray blanks can be seen.
    if (expected.metaType() == QMetaType::fromType<QString>()) {
        QVERIFY2(actual.toString() == expected.toString(),
                 qPrintable(u"%1 is \"%2\", expected \"%3\""_s.arg(where, actual.toString(),
                                                                   expected.toString())));
        return;
    }
    // What is left here are values such as bool, int, QSize and QSizePolicy, each with an equality
    // of its own. describe() is needed for the message, as not all of them turn into text by
    // themselves.
    QVERIFY2(actual == expected, qPrintable(u"%1 is %2, expected %3"_s.arg(where, describe(actual),
                                                                           describe(expected))));
}

// Qt marks a widget with WA_SetFont when a font is set on it directly, which separates a font of
// its own from one that merely arrived from the parent. Like compareProperty, it can only leave
// itself on failure; checkExpect asks for the result afterwards.
void checkFont(const QWidget *w, FontKind kind)
{
    const QString who = w->objectName();
    const QFont f = w->font();
    if (kind == FontKind::None) {
        // The font's values are not compared for this kind: they are the parent's and are checked
        // in the parent's row if it has one.
        QVERIFY2(!w->testAttribute(Qt::WA_SetFont), qPrintable(who + u" sets a font of its own"_s));
        return;
    }
    QVERIFY2(w->testAttribute(Qt::WA_SetFont), qPrintable(who + u" sets no font"_s));
    // The whole list is compared, so a second fallback family beside the form's own would fail as
    // well.
    QCOMPARE(f.families(), QStringList{FormFamily});
    QVERIFY2(f.kerning(), qPrintable(who));
    switch (kind) {
    case FontKind::Bold:
        // pointSize() reports 9 also when the size came from a parent or from the application
        // font. The resolve mask shows that the form set it on this very widget.
        QVERIFY2(f.resolveMask() & QFont::SizeResolved, qPrintable(who));
        QCOMPARE(f.pointSize(), 9);
        QVERIFY2(f.bold(), qPrintable(who));
        break;
    case FontKind::Tab:
        // The reverse of the bold case: whatever size the font shows must be inherited, so that
        // the tab widget follows the size of its surroundings.
        QVERIFY2(!(f.resolveMask() & QFont::SizeResolved),
                 qPrintable(who + u" sets a point size"_s));
        QVERIFY2(f.bold(), qPrintable(who));
        break;
    case FontKind::Window:
        QVERIFY2(!(f.resolveMask() & QFont::SizeResolved),
                 qPrintable(who + u" sets a point size"_s));
        QVERIFY2(!f.bold(), qPrintable(who));
        break;
    // Dealt with at the top of the function and kept here so that the switch names all kinds and
    // the compiler can point out a new one.
    case FontKind::None:
        break;
    }
}

// Checks one object against its row, from the general to the particular: existence and class, then
// for a layout its place, margins and properties, for a widget its place, sizes, font, properties
// and at last what boxes and buttons add. The first failure ends the row.
void checkExpect(QMainWindow *host, const Expect &e)
{
    // findChild searches below the host and does not return the host itself, so the host's own
    // name is compared first.
    QObject *o = host->objectName() == e.name ? host : host->findChild<QObject *>(e.name);
    QVERIFY2(o, qPrintable(u"no object named "_s + e.name));
    QCOMPARE(QByteArray(o->metaObject()->className()), e.cls);

    // Handled apart and left early: a layout is no widget and has no font, minimum or maximum
    // property to compare in the way of the widgets below.
    if (auto *lay = qobject_cast<QLayout *>(o)) {
        if (!e.parent.isEmpty()) {
            QVERIFY(lay->parentWidget());
            QCOMPARE(lay->parentWidget()->objectName(), e.parent);
            // parentWidget() of a nested layout answers with the widget that the outermost layout
            // serves. Comparing with layout() makes sure that this one is the outermost itself.
            QVERIFY2(lay->parentWidget()->layout() == lay,
                     qPrintable(e.name + u" is not its widget's layout"_s));
        }
        if (!e.container.isEmpty()) {
            // The nested case: the layout has to be an item of the named outer layout at exactly
            // this position, which fixes the order on the page.
            auto *outer = host->findChild<QLayout *>(e.container);
            QVERIFY2(outer, qPrintable(e.container));
            QCOMPARE(outer->indexOf(lay), e.index);
        }
        if (e.margins)
            QCOMPARE(lay->contentsMargins(), *e.margins);
        // No defaults are added for layouts, so most layout rows have nothing to do here.
        for (auto it = e.props.cbegin(); it != e.props.cend(); ++it) {
            compareProperty(o, it.key(), it.value());
            // A failure inside compareProperty returns to this loop, not out of the test. Without
            // the question the loop would go on and report further failures for the same row.
            if (QTest::currentTestFailed())
                return;
        }
        return;
    }

    auto *w = qobject_cast<QWidget *>(o);
    QVERIFY(w);
    // Rows leave the parent empty where Qt puts a helper of its own in between: a tab page lies in
    // the tab widget's inner stack, and the scrolled surface in the scroll area's viewport.
    if (!e.parent.isEmpty()) {
        QVERIFY2(w->parentWidget(), qPrintable(e.name));
        QCOMPARE(w->parentWidget()->objectName(), e.parent);
    }
    if (!e.container.isEmpty()) {
        auto *lay = host->findChild<QLayout *>(e.container);
        QVERIFY2(lay, qPrintable(e.container));
        // indexOf looks at direct items only. A widget that slipped into a neighbouring or nested
        // layout gives -1, and the message shows that number.
        QVERIFY2(lay->indexOf(w) == e.index,
                 qPrintable(u"%1 is item %2 of %3, expected %4"_s.arg(e.name)
                                .arg(lay->indexOf(w))
                                .arg(e.container)
                                .arg(e.index)));
    } else if (e.geometry && w->parentWidget() && w->parentWidget()->layout()) {
        // Placed by geometry: its parent has no layout that could move it.
        QVERIFY2(w->parentWidget()->layout()->indexOf(w) < 0,
                 qPrintable(e.name + u" is unexpectedly in a layout"_s));
    }
    // The page need not be shown for this: a widget outside any layout keeps the rectangle that
    // setupUi gave it. groupBox, for example, must stand at (12, 12) and measure 273 by 269.
    if (e.geometry)
        QCOMPARE(w->geometry(), *e.geometry);
    QCOMPARE(w->minimumSize(), e.minimum);
    QCOMPARE(w->maximumSize(), e.maximum);
    // The font check and the property loop after it are functions of their own, so each is
    // followed by the question whether it failed.
    checkFont(w, e.font);
    if (QTest::currentTestFailed())
        return;

    // Class defaults first, then the row's entries, which replace those of the same name. For
    // lineEdit_H the default readOnly = false becomes true, while enabled = true stays and is
    // still compared.
    QVariantMap expected = defaultsFor(o);
    expected.insert(e.props);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        compareProperty(o, it.key(), it.value());
        if (QTest::currentTestFailed())
            return;
    }

    // The list is compared whole, so count, order and texts must all agree. An extra, missing or
    // moved entry fails, and the page relies on places in these lists as well as on texts.
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QVERIFY2(e.items.has_value(), qPrintable(e.name + u": row lacks the item list"_s));
        QStringList actual;
        for (int i = 0; i < combo->count(); ++i)
            actual << combo->itemText(i);
        QCOMPARE(actual, *e.items);
        // value(0) is an empty string for an empty list, which then has to match the empty text of
        // a box without entries.
        QCOMPARE(combo->currentText(), e.items->value(0));
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // Theme icons depend on the desktop the test runs on, so both outcomes are accepted, but
        // not a button with neither icon nor caption. themeIcons() checks the icons without this
        // dependence.
        if (e.themeIcon) {
            // Without that icon in the desktop's theme the button shows its caption alone.
            if (QIcon::hasThemeIcon(*e.themeIcon))
                QCOMPARE(button->icon().name(), *e.themeIcon);
            else
                QVERIFY2(button->icon().isNull() && !button->text().isEmpty(), qPrintable(e.name));
        } else
            QVERIFY2(button->icon().isNull(), qPrintable(e.name + u" has an icon"_s));
    }
}

// Names in the order of their creation: the order in which the form's widgets
// follow each other in the window's focus chain.
QStringList focusChainOrder(QWidget *window, const QStringList &names)
{
    // Qt adds a new widget at the end of its window's focus chain, so walking the chain gives the
    // order of creation. Widgets not in names are passed over, which lets each test row look at a
    // part of the form.
    QStringList seen;
    QWidget *w = window;
    do {
        if (names.contains(w->objectName()))
            seen << w->objectName();
        // The chain is a ring, so coming back to the window ends the walk. A do loop is needed
        // because the walk also starts at the window.
        w = w->nextInFocusChain();
    } while (w && w != window);
    return seen;
}

// A form in a window of its own that is not shown. The widgets belong to the window and go with
// it; ui merely holds pointers to them. Tests that click or need another icon theme build their
// own, so that the shared form keeps its start state.
struct FormHost
{
    QMainWindow window;
    Ui::MAIN_DRAW ui;
    FormHost() { ui.setupUi(&window); }
};

// The page as the user sees it: the form's central widget as the first tab of
// a tab host in a window of the page's size, the way the main window shows it.
struct ShownPage
{
    // Destroyed in reverse order, so the tab host goes first and takes the page with it; formHost
    // then has just the rest of the form, such as its status bar. The pointers in ui stay usable
    // as long as both windows exist.
    QMainWindow formHost;
    Ui::MAIN_DRAW ui;
    QTabWidget window;

    explicit ShownPage(QSize size)
    {
        ui.setupUi(&formHost);
        // takeCentralWidget() gives the page up without deleting it, and addTab() makes the tab
        // host its new owner. From here on the page's widgets are found below window, no longer
        // below formHost.
        window.addTab(formHost.takeCentralWidget(), u"板式塔工艺条件图"_s);
        // Sized before it is shown, so that the first layout pass already works with the size
        // under test.
        window.resize(size);
        window.show();
    }

    // Brings one of the six input tabs to the front and returns true once its sizes can be
    // measured. It returns false if the window is not exposed within Qt's waiting time, and
    // callers wrap it in QVERIFY for that reason.
    bool showTab(int index)
    {
        ui.tabWidget->setCurrentIndex(index);
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Switching the tab posts layout requests. They are delivered first and the page's layout
        // is then activated by hand, so a width read right after this call is not one from before
        // the switch.
        QCoreApplication::processEvents();
        ui.centralwidget->layout()->activate();
        return true;
    }
};

} // namespace

// The table tests compare one shared, unshown form with hand-written rows: a _data function fills
// the column "expect" and the slot of the same name passes it to checkExpect. The later tests
// build a page or form of their own, because they show it, click in it or change its surroundings.
class TestMainDrawForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void hostWindow();
    void namedHostKeepsItsName();
    void tabs_data();
    void tabs();
    void creationOrder_data();
    void creationOrder();

    void frame_data();
    void frame();
    void mainDimensionsTab_data();
    void mainDimensionsTab();
    void nozzleTab_data();
    void nozzleTab();
    void trayTab_data();
    void trayTab();
    void attachmentsTab_data();
    void attachmentsTab();
    void wallThicknessTab_data();
    void wallThicknessTab();
    void drawingSettingsTab_data();
    void drawingSettingsTab();
    void panels_data();
    void panels();

    void spacers_data();
    void spacers();
    void themeIcons_data();
    void themeIcons();
    void heightFormula();
    void comboBoxesAfterTextPass();
    void choiceListLandmarks_data();
    void choiceListLandmarks();
    void sharedChoiceLists_data();
    void sharedChoiceLists();
    void pictureStacking();
    void radioButtonsExcludeEachOther();

    void shownSizes_data();
    void shownSizes();
    void panelHeightsAtAnyWindowSize_data();
    void panelHeightsAtAnyWindowSize();
    void nothingClipped_data();
    void nothingClipped();
    void renderTabs();

private:
    // Shared by the tests that only read. It stays hidden and in the state setupUi left it in; a
    // test that changed it would alter what the later ones find.
    FormHost *m_form = nullptr;
};

void TestMainDrawForm::initTestCase()
{
    // The program's own font, so renderings and measured widths are the user's.
    kolmira::test::useFormFont();
    // Made here and not as a member object, so that the form's font is in place before the first
    // widget exists.
    m_form = new FormHost;
}

void TestMainDrawForm::cleanupTestCase()
{
    delete m_form;
}

void TestMainDrawForm::hostWindow()
{
    QMainWindow &w = m_form->window;
    QCOMPARE(w.objectName(), u"MainWindow"_s);
    QCOMPARE(w.windowTitle(), u"MainWindow"_s);
    // The size stored in the form. The tests that show the page use 850 by 850 instead, the size
    // of the page's window, and do not depend on this one.
    QCOMPARE(w.size(), QSize(850, 840));
    QCOMPARE(w.dockOptions(), QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
    QCOMPARE(w.centralWidget(), m_form->ui.centralwidget);
    QCOMPARE(w.statusBar(), m_form->ui.statusbar);
    // setupUi must build the page without showing it, as the central widget is moved into another
    // window before the user sees it.
    QVERIFY(!w.isVisible());
    checkFont(&w, FontKind::Window);
}

void TestMainDrawForm::namedHostKeepsItsName()
{
    // The generated code names its host only if the host has no name yet. A page that sets its own
    // object name beforehand has to keep it, or later lookups by that name would fail.
    QMainWindow named;
    named.setObjectName(u"pageHost"_s);
    Ui::MAIN_DRAW ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), u"pageHost"_s);
    QCOMPARE(ui.tabWidget->currentIndex(), 0);
}

void TestMainDrawForm::tabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("main dimensions") << 0 << u"tab_1"_s << u"主要尺寸"_s;
    QTest::newRow("nozzles") << 1 << u"tab_2"_s << u"主要接管"_s;
    QTest::newRow("tray dimensions") << 2 << u"tab_3"_s << u"塔板尺寸"_s;
    QTest::newRow("attachments") << 3 << u"tab_4"_s << u"附件"_s;
    QTest::newRow("wall thickness") << 4 << u"tab_5"_s << u"壁厚设计"_s;
    QTest::newRow("drawing settings") << 5 << u"tab_6"_s << u"绘图设置"_s;
}

void TestMainDrawForm::tabs()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QTabWidget *tw = m_form->ui.tabWidget;
    // The count is checked in each row before the page is asked for, so a removed tab gives a
    // clear number and not a null page at the next line.
    QCOMPARE(tw->count(), 6);
    QCOMPARE(tw->currentIndex(), 0);
    QCOMPARE(tw->widget(index)->objectName(), page);
    QCOMPARE(tw->tabText(index), title);
    QVERIFY(tw->tabToolTip(index).isEmpty());
    // Everything above holds without the resources; only the icon needs them. The skip stands here
    // so that names and titles are checked in either case.
    if (!QFile::exists(TabIconPath))
        QSKIP("icon resources not linked: the tab icon cannot resolve");
    const QIcon icon = tw->tabIcon(index);
    QVERIFY(!icon.isNull());
    // Drawn at the size the tab bar uses, which shows that the file really gives a picture. An
    // icon object can exist without one.
    QVERIFY(!icon.pixmap(tw->iconSize()).isNull());
}

void TestMainDrawForm::creationOrder_data()
{
    // One row per part of the form, each a list of object names in the order they must follow each
    // other. Names from other parts are ignored, so the rows can be changed independently.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("frame") << QStringList{u"centralwidget"_s, u"tabWidget"_s, u"tab_1"_s,
                                          u"tab_2"_s,         u"tab_3"_s,     u"tab_4"_s,
                                          u"tab_5"_s,         u"tab_6"_s,     u"groupBox_11"_s,
                                          u"groupBox_9"_s,    u"statusbar"_s};
    // Reads along the page: caption, field and unit box of one line, then the next line. This is
    // the way the focus moves, so a new field belongs where the user expects it next, not at the
    // end.
    QTest::newRow("tab_1") << QStringList{
        u"tab_1"_s,           u"groupBox"_s,        u"label_D"_s,
        u"comboBox_D"_s,      u"comboBox_5"_s,      u"label_HT"_s,
        u"lineEdit_HT_1"_s,   u"comboBox_6"_s,      u"label_HT_2"_s,
        u"lineEdit_HT_2"_s,   u"comboBox_7"_s,      u"label_NP"_s,
        u"spinBox_NP"_s,      u"label_HD"_s,        u"lineEdit_HD"_s,
        u"comboBox_8"_s,      u"label_HB"_s,        u"lineEdit_HB"_s,
        u"comboBox_9"_s,      u"label_H2"_s,        u"lineEdit_H2"_s,
        u"comboBox_10"_s,     u"layoutWidget"_s,    u"groupBox_2"_s,
        u"label_NF"_s,        u"spinBox_NF"_s,      u"label_HF"_s,
        u"comboBox_HF"_s,     u"comboBox_11"_s,     u"groupBox_5"_s,
        u"checkBox_sta_FT"_s, u"label_H1"_s,        u"lineEdit_H1"_s,
        u"comboBox_22"_s,     u"label_h1"_s,        u"lineEdit_h1"_s,
        u"comboBox_23"_s,     u"groupBox_3"_s,      u"label_DR"_s,
        u"comboBox_DR"_s,     u"comboBox_12"_s,     u"checkBox_RKSK_NUMFBU"_s,
        u"label_NR"_s,        u"spinBox_NR"_s,      u"pushButton_how_set_kfbb"_s,
        u"label_RK_FBU"_s,    u"lineEdit_RK_FBU"_s, u"label_HR"_s,
        u"comboBox_HR"_s,     u"comboBox_13"_s};
    QStringList nozzles{u"tab_2"_s,    u"groupBox_12"_s, u"label_9"_s,
                        u"label_10"_s, u"label_11"_s,    u"label_12"_s};
    // Nozzle n has five widgets, and its unit box is numbered 23 + n: comboBox_24 for N1 up to
    // comboBox_28 for N5. nozzleTab_data uses the same sum.
    for (int n = 1; n <= 5; ++n)
        nozzles << u"label_tubeN%1"_s.arg(n) << u"comboBox_tubeN%1_DN"_s.arg(n)
                << u"lineEdit_tubeN%1_DO"_s.arg(n) << u"lineEdit_tubeN%1_Th"_s.arg(n)
                << u"comboBox_%1"_s.arg(23 + n);
    QTest::newRow("tab_2") << nozzles;
    // The numbers in the names do not follow the order: layoutWidget1 comes after layoutWidget_4.
    // The two pictures follow all four size blocks, and pictureStacking() depends on that.
    QTest::newRow("tab_3") << QStringList{u"tab_3"_s,
                                          u"scrollArea"_s,
                                          u"scrollAreaWidgetContents"_s,
                                          u"groupBox_ylzzcc"_s,
                                          u"layoutWidget_2"_s,
                                          u"label_lw"_s,
                                          u"label_lw1"_s,
                                          u"lineEdit_lw1"_s,
                                          u"comboBox_34"_s,
                                          u"label_lw2"_s,
                                          u"lineEdit_lw2"_s,
                                          u"comboBox_37"_s,
                                          u"checkBox_IF_lwsame"_s,
                                          u"layoutWidget_3"_s,
                                          u"label_hw"_s,
                                          u"label_hw1"_s,
                                          u"lineEdit_hw1"_s,
                                          u"comboBox_35"_s,
                                          u"label_hw2"_s,
                                          u"lineEdit_hw2"_s,
                                          u"comboBox_38"_s,
                                          u"layoutWidget_4"_s,
                                          u"label_h0"_s,
                                          u"label_h01"_s,
                                          u"lineEdit_h01"_s,
                                          u"comboBox_39"_s,
                                          u"label_h02"_s,
                                          u"lineEdit_h02"_s,
                                          u"comboBox_40"_s,
                                          u"layoutWidget1"_s,
                                          u"label_Wd"_s,
                                          u"label_Wd1"_s,
                                          u"lineEdit_Wd1"_s,
                                          u"comboBox_33"_s,
                                          u"label_Wd2"_s,
                                          u"lineEdit_Wd2"_s,
                                          u"comboBox_36"_s,
                                          u"checkBox_IF_Wdsame"_s,
                                          u"label_tbsvg"_s,
                                          u"label_jygsvg"_s,
                                          u"layoutWidget2"_s,
                                          u"checkBox_IF_no_tbcc"_s,
                                          u"groupBox_tblx"_s,
                                          u"label_tbyls"_s,
                                          u"comboBox_yiliushu"_s,
                                          u"label_tbycyk"_s,
                                          u"radioButton_base_wd"_s,
                                          u"radioButton_base_lw"_s,
                                          u"label_jyglx"_s,
                                          u"comboBox_jyglx"_s,
                                          u"label_syplx"_s,
                                          u"comboBox_syplx"_s,
                                          u"checkBox_IF_jky"_s};
    QTest::newRow("tab_4") << QStringList{u"tab_4"_s,
                                          u"groupBox_13"_s,
                                          u"checkBox_IF_noDZ"_s,
                                          u"checkBox_IF_autoDZ"_s,
                                          u"label_DZ_useT"_s,
                                          u"comboBox_DZ_useT"_s,
                                          u"label_DZ_W"_s,
                                          u"comboBox_DZ_W"_s,
                                          u"comboBox_29"_s,
                                          u"label_DZ_S"_s,
                                          u"comboBox_DZ_S"_s,
                                          u"comboBox_30"_s,
                                          u"groupBox_14"_s,
                                          u"label_anchor_bolt"_s,
                                          u"comboBox_anchor_bolt_spec"_s};
    QTest::newRow("tab_5") << QStringList{
        u"tab_5"_s,       u"layoutWidget3"_s,     u"checkBox_IF_no_th"_s,
        u"groupBox_6"_s,  u"label_HT_3"_s,        u"lineEdit_cylinder_th"_s,
        u"comboBox_15"_s, u"label_HT_4"_s,        u"lineEdit_head_th1"_s,
        u"comboBox_16"_s, u"label_HT_5"_s,        u"lineEdit_head_th2"_s,
        u"comboBox_18"_s, u"label_HD_2"_s,        u"lineEdit_skirt_th"_s,
        u"comboBox_17"_s, u"checkBox_IF_Thsame"_s};
    QTest::newRow("tab_6") << QStringList{u"tab_6"_s, u"groupBox_15"_s, u"label_15"_s,
                                          u"comboBox_sheetsize"_s};
    // The two panels stand below the tabs and belong to no tab page, so they have a row of their
    // own. The frame row shows that they come after the six pages.
    QTest::newRow("panels") << QStringList{u"groupBox_11"_s,
                                           u"label_H"_s,
                                           u"lineEdit_H"_s,
                                           u"comboBox_21"_s,
                                           u"pushButton_how_H"_s,
                                           u"pushButton_check"_s,
                                           u"pushButton_draw"_s,
                                           u"pushButton_opendrawpic"_s,
                                           u"pushButton_clean_input"_s,
                                           u"pushButton_exit"_s,
                                           u"groupBox_9"_s,
                                           u"plainTextEdit_messageboard"_s};
}

void TestMainDrawForm::creationOrder()
{
    // Creation order is what the keyboard's Tab order and the stacking of
    // overlapping siblings follow.
    QFETCH(QStringList, order);
    // Comparing the full lists catches a missing widget as well as a swapped one: a name that is
    // not in the chain makes the found list shorter.
    QCOMPARE(focusChainOrder(&m_form->window, order), order);
}

void TestMainDrawForm::frame_data()
{
    // The pages are given without a parent, since the tab widget keeps them in an inner stack;
    // tabs() ties them to their places. tab_3 has height limits of its own and is described with
    // the tray tab.
    addRows({
        plain(u"centralwidget", "QWidget", u"MainWindow"),
        layout(u"verticalLayout_20", "QVBoxLayout", u"centralwidget"),
        layout(u"verticalLayout_10", "QVBoxLayout").at(u"verticalLayout_20", 0),
        object(u"tabWidget", "QTabWidget", u"centralwidget", FontKind::Tab)
            .at(u"verticalLayout_10", 0)
            .min(0, 350)
            .max(NoLimit, 470)
            .set("tabShape", QTabWidget::Rounded)
            .set("iconSize", QSize(30, 20))
            .set("elideMode", Qt::ElideNone)
            .set("usesScrollButtons", true)
            .set("tabsClosable", false)
            .set("movable", false)
            .set("tabBarAutoHide", false)
            .set("currentIndex", 0),
        plain(u"tab_1", "QWidget", {}),
        plain(u"tab_2", "QWidget", {}),
        plain(u"tab_4", "QWidget", {}),
        plain(u"tab_5", "QWidget", {}),
        plain(u"tab_6", "QWidget", {}),
        plain(u"statusbar", "QStatusBar", u"MainWindow"),
    });
}

void TestMainDrawForm::frame()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::mainDimensionsTab_data()
{
    // These are the parents of the widgets in the rows below. Layouts arrange widgets but do not
    // own them as parents, so a caption in horizontalLayout still has the group box as its parent.
    const QString g = u"groupBox"_s;
    const QString f = u"groupBox_2"_s;
    const QString h = u"groupBox_5"_s;
    const QString m = u"groupBox_3"_s;
    // The outer groups stand at fixed places on the tab page and have a geometry; what lies inside
    // them is placed by layouts and has a layout name and position instead. The middle column is a
    // bare host widget whose layout stacks two group boxes.
    addRows({
        // Column sizes.
        bold(g, "QGroupBox", u"tab_1").geo(12, 12, 273, 269).title(u"主要尺寸"),
        layout(u"verticalLayout_2", "QVBoxLayout", g),
        layout(u"verticalLayout", "QVBoxLayout").at(u"verticalLayout_2", 0),
        layout(u"horizontalLayout", "QHBoxLayout").at(u"verticalLayout", 0),
        caption(u"label_D", g, u"horizontalLayout", 0, u"塔直径D").maxw(100).alignLeft(),
        bold(u"comboBox_D", "QComboBox", g).at(u"horizontalLayout", 1).maxw(80).items(Diameters),
        unitBox(u"comboBox_5", g, u"horizontalLayout", 2),
        layout(u"horizontalLayout_2", "QHBoxLayout").at(u"verticalLayout", 1),
        caption(u"label_HT", g, u"horizontalLayout_2", 0, u"精馏段板间距HT1").maxw(100).alignLeft(),
        bold(u"lineEdit_HT_1", "QLineEdit", g)
            .at(u"horizontalLayout_2", 1)
            .min(40, 0)
            .maxw(80)
            .policy(QSizePolicy::Minimum, QSizePolicy::Fixed),
        unitBox(u"comboBox_6", g, u"horizontalLayout_2", 2),
        layout(u"horizontalLayout_33", "QHBoxLayout").at(u"verticalLayout", 2),
        caption(u"label_HT_2", g, u"horizontalLayout_33", 0, u"提馏段板间距HT2").maxw(100).alignLeft(),
        bold(u"lineEdit_HT_2", "QLineEdit", g).at(u"horizontalLayout_33", 1).maxw(80),
        unitBox(u"comboBox_7", g, u"horizontalLayout_33", 2),
        layout(u"horizontalLayout_3", "QHBoxLayout").at(u"verticalLayout", 3),
        caption(u"label_NP", g, u"horizontalLayout_3", 0, u"实际塔板数NP").maxw(180).alignLeft(),
        bold(u"spinBox_NP", "QSpinBox", g)
            .at(u"horizontalLayout_3", 1)
            .maxw(80)
            .set("maximum", 200)
            .set("value", 20)
            .tip(u"实际塔板数，不包括冷凝器、再沸器"),
        layout(u"horizontalLayout_4", "QHBoxLayout").at(u"verticalLayout", 4),
        caption(u"label_HD", g, u"horizontalLayout_4", 0, u"塔顶空间高HD").maxw(100).alignLeft(),
        bold(u"lineEdit_HD", "QLineEdit", g)
            .at(u"horizontalLayout_4", 1)
            .maxw(80)
            .tip(u"第一块板到上封头下切线的距离"),
        unitBox(u"comboBox_8", g, u"horizontalLayout_4", 2),
        layout(u"horizontalLayout_5", "QHBoxLayout").at(u"verticalLayout", 5),
        caption(u"label_HB", g, u"horizontalLayout_5", 0, u"塔底空间高HB").maxw(100).alignLeft(),
        bold(u"lineEdit_HB", "QLineEdit", g)
            .at(u"horizontalLayout_5", 1)
            .maxw(80)
            .tip(u"最后一块板到下封头上切线距离"),
        unitBox(u"comboBox_9", g, u"horizontalLayout_5", 2),
        layout(u"horizontalLayout_6", "QHBoxLayout").at(u"verticalLayout", 6),
        caption(u"label_H2", g, u"horizontalLayout_6", 0, u"裙座高H2").maxw(100).alignLeft(),
        bold(u"lineEdit_H2", "QLineEdit", g)
            .at(u"horizontalLayout_6", 1)
            .maxw(80)
            .tip(u"裙座的高度，包含下封头直边高"),
        unitBox(u"comboBox_10", g, u"horizontalLayout_6", 2),

        // The middle column: feed plate above heads.
        plain(u"layoutWidget", "QWidget", u"tab_1").geo(291, 12, 266, 271),
        layout(u"verticalLayout_15", "QVBoxLayout", u"layoutWidget").zeroMargins(),
        bold(f, "QGroupBox", u"layoutWidget")
            .at(u"verticalLayout_15", 0)
            .title(u"进料板(仅支持1个进料口)"),
        layout(u"verticalLayout_4", "QVBoxLayout", f),
        layout(u"verticalLayout_3", "QVBoxLayout").at(u"verticalLayout_4", 0),
        layout(u"horizontalLayout_7", "QHBoxLayout").at(u"verticalLayout_3", 0),
        caption(u"label_NF", f, u"horizontalLayout_7", 0, u"实际进料板NF").maxw(180),
        bold(u"spinBox_NF", "QSpinBox", f)
            .at(u"horizontalLayout_7", 1)
            .maxw(80)
            .set("maximum", 200)
            .set("singleStep", 1)
            .set("value", 10)
            .tip(u"进料板的位置，目前仅支持一个进料口"),
        layout(u"horizontalLayout_8", "QHBoxLayout").at(u"verticalLayout_3", 1),
        caption(u"label_HF", f, u"horizontalLayout_8", 0, u"进料板间距HF").maxw(100),
        bold(u"comboBox_HF", "QComboBox", f)
            .at(u"horizontalLayout_8", 1)
            .maxw(80)
            .items(FeedSpacings)
            .tip(u"进料口的塔板间距，通常大于HT/HR"),
        unitBox(u"comboBox_11", f, u"horizontalLayout_8", 2),
        bold(h, "QGroupBox", u"layoutWidget").at(u"verticalLayout_15", 1).title(u"封头"),
        layout(u"verticalLayout_8", "QVBoxLayout", h),
        layout(u"verticalLayout_7", "QVBoxLayout").at(u"verticalLayout_8", 0),
        bold(u"checkBox_sta_FT", "QCheckBox", h)
            .at(u"verticalLayout_7", 0)
            .text(u"标准椭圆封头")
            .set("checkable", true)
            .checked(true),
        layout(u"horizontalLayout_15", "QHBoxLayout").at(u"verticalLayout_7", 1),
        caption(u"label_H1", h, u"horizontalLayout_15", 0, u"封头总深度H1").maxw(100),
        bold(u"lineEdit_H1", "QLineEdit", h)
            .at(u"horizontalLayout_15", 1)
            .maxw(80)
            .set("frame", false)
            .set("cursorPosition", 0)
            .placeholder(u"125"),
        unitBox(u"comboBox_22", h, u"horizontalLayout_15", 2),
        layout(u"horizontalLayout_16", "QHBoxLayout").at(u"verticalLayout_7", 2),
        caption(u"label_h1", h, u"horizontalLayout_16", 0, u"封头直边高度h1").maxw(100),
        bold(u"lineEdit_h1", "QLineEdit", h).at(u"horizontalLayout_16", 1).maxw(80).placeholder(u"25"),
        unitBox(u"comboBox_23", h, u"horizontalLayout_16", 2),

        // Manholes.
        bold(m, "QGroupBox", u"tab_1").geo(563, 12, 251, 201).title(u"人孔"),
        layout(u"verticalLayout_6", "QVBoxLayout", m),
        layout(u"verticalLayout_5", "QVBoxLayout").at(u"verticalLayout_6", 0),
        layout(u"horizontalLayout_12", "QHBoxLayout").at(u"verticalLayout_5", 0),
        caption(u"label_DR", m, u"horizontalLayout_12", 0, u"人孔直径DR").maxw(100),
        bold(u"comboBox_DR", "QComboBox", m)
            .at(u"horizontalLayout_12", 1)
            .maxw(80)
            .items(ManholeDiameters),
        unitBox(u"comboBox_12", m, u"horizontalLayout_12", 2),
        bold(u"checkBox_RKSK_NUMFBU", "QCheckBox", m)
            .at(u"verticalLayout_5", 1)
            .maxw(240)
            .text(u"自动计算孔数并分配位置"),
        layout(u"horizontalLayout_11", "QHBoxLayout").at(u"verticalLayout_5", 2),
        caption(u"label_NR", m, u"horizontalLayout_11", 0, u"人孔数NR").maxw(130),
        bold(u"spinBox_NR", "QSpinBox", m)
            .at(u"horizontalLayout_11", 1)
            .maxw(80)
            .policy(QSizePolicy::Fixed, QSizePolicy::Fixed)
            .set("maximum", 200)
            .set("value", 3)
            .tip(u"塔板区域(即从第一块板到最后一块板的整个区域)的人孔的数量"),
        plain(u"pushButton_how_set_kfbb", "QPushButton", m)
            .at(u"horizontalLayout_11", 2)
            .maxw(30)
            .text(u"？"),
        layout(u"horizontalLayout_10", "QHBoxLayout").at(u"verticalLayout_5", 3),
        caption(u"label_RK_FBU", m, u"horizontalLayout_10", 0, u"人孔分布").maxw(80),
        bold(u"lineEdit_RK_FBU", "QLineEdit", m)
            .at(u"horizontalLayout_10", 1)
            .maxw(160)
            .tip(u"塔板区域(即从第一块板到最后一块板的整个区域)人孔的分布位置，例如：输入“3,10,17”即代表第3、10、17块板上设有人孔，与NR一致。")
            .placeholder(u"如：3,10,17(与NR一致)"),
        layout(u"horizontalLayout_9", "QHBoxLayout").at(u"verticalLayout_5", 4),
        caption(u"label_HR", m, u"horizontalLayout_9", 0, u"设孔处板间距HR").maxw(100),
        bold(u"comboBox_HR", "QComboBox", m)
            .at(u"horizontalLayout_9", 1)
            .maxw(80)
            .policy(QSizePolicy::Fixed, QSizePolicy::Fixed)
            .items(ManholeSpacings)
            .tip(u"设人孔或手孔处塔板的板间距HR，不能小于HT"),
        unitBox(u"comboBox_13", m, u"horizontalLayout_9", 2),
    });
}

void TestMainDrawForm::mainDimensionsTab()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::nozzleTab_data()
{
    const QString g = u"groupBox_12"_s;
    // In the order N1 to N5, as the loop below takes entry n - 1 for nozzle n.
    const QString labels[] = {u"塔釜出料接管N1"_s, u"塔体进料接管N2"_s, u"塔顶回流接管N3"_s,
                              u"塔顶蒸汽出口N4"_s, u"塔釜蒸汽接管N5"_s};
    // Listed by hand, because the numbers have a gap: horizontalLayout_36 is the button row of the
    // operation panel, so N1 has 35 and N2 goes on with 37.
    const QString rows[] = {u"horizontalLayout_35"_s, u"horizontalLayout_37"_s,
                            u"horizontalLayout_38"_s, u"horizontalLayout_39"_s,
                            u"horizontalLayout_40"_s};
    QList<Row> r{
        bold(g, "QGroupBox", u"tab_2")
            .geo(10, 10, 401, 230)
            .title(u"主要接管(法兰均为标准平焊、平面密封)"),
        layout(u"verticalLayout_27", "QVBoxLayout", g),
        layout(u"verticalLayout_28", "QVBoxLayout").at(u"verticalLayout_27", 0),
        layout(u"horizontalLayout_34", "QHBoxLayout").at(u"verticalLayout_28", 0),
        caption(u"label_9", g, u"horizontalLayout_34", 0, u"  接管名称")
            .set("alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignCenter))),
        caption(u"label_10", g, u"horizontalLayout_34", 1, u" 公称直径").maxw(70).alignLeft(),
        caption(u"label_11", g, u"horizontalLayout_34", 2, u"     外径").maxw(80).alignLeft(),
        caption(u"label_12", g, u"horizontalLayout_34", 3, u"壁厚").alignLeft(),
    };
    // Each nozzle adds the same six rows: its layout, the caption, the nominal diameter, two
    // fields and the unit box, at positions 0 to 4 of that layout. The header line above has just
    // four captions, as the unit has none.
    for (int n = 1; n <= 5; ++n) {
        const QString row = rows[n - 1];
        // Rows N1 to N4 stack in verticalLayout_28 under the header; N5 follows it in verticalLayout_27.
        r << layout(row, "QHBoxLayout")
                 .at(n < 5 ? u"verticalLayout_28" : u"verticalLayout_27", n < 5 ? n : 1);
        r << caption(u"label_tubeN%1"_s.arg(n), g, row, 0, labels[n - 1]);
        // Held in a variable because one nozzle differs: the box of N1 also has a minimum of 70,
        // equal to its maximum, and is thus exactly 70 wide, while the others may be narrower.
        // shownSizes() checks both cases.
        Row dn = bold(u"comboBox_tubeN%1_DN"_s.arg(n), "QComboBox", g)
                     .at(row, 1)
                     .maxw(70)
                     .items(NominalDiameters);
        if (n == 1)
            dn.min(70, 0);
        r << dn;
        // Minimum and maximum are both 60, which fixes the width of the two fields whatever the
        // layout has to give.
        r << bold(u"lineEdit_tubeN%1_DO"_s.arg(n), "QLineEdit", g).at(row, 2).min(60, 0).maxw(60);
        r << bold(u"lineEdit_tubeN%1_Th"_s.arg(n), "QLineEdit", g).at(row, 3).min(60, 0).maxw(60);
        r << unitBox(u"comboBox_%1"_s.arg(23 + n), g, row, 4);
    }
    addRows(r);
}

void TestMainDrawForm::nozzleTab()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::trayTab_data()
{
    const QString dims = u"groupBox_ylzzcc"_s;
    const QString kind = u"groupBox_tblx"_s;
    const QString surface = u"scrollAreaWidgetContents"_s;
    // The scrolled surface has no parent in its row, because the scroll area hands it to its
    // viewport. trayTab() checks the connection from the scroll area's side. Its minimum height of
    // 500 exceeds the page's maximum of 410, so the contents have to scroll.
    QList<Row> r{
        plain(u"tab_3", "QWidget", {}).min(0, 320).max(NoLimit, 410),
        layout(u"verticalLayout_16", "QVBoxLayout", u"tab_3"),
        plain(u"scrollArea", "QScrollArea", u"tab_3")
            .at(u"verticalLayout_16", 0)
            .min(0, 300)
            .set("verticalScrollBarPolicy", Qt::ScrollBarAlwaysOn)
            .set("horizontalScrollBarPolicy", Qt::ScrollBarAsNeeded)
            .set("sizeAdjustPolicy", QAbstractScrollArea::AdjustToContents)
            .set("widgetResizable", true),
        plain(surface, "QWidget", {}).min(0, 500),
        plain(dims, "QGroupBox", surface).geo(190, 10, 581, 361).title(u""),
    };

    // The four size blocks are built alike: a heading, one line per column section and in two of
    // them a line with a switch. Describing them as data keeps the tables short; the loop below
    // turns each block into its rows.
    struct Block
    {
        const char16_t *container;
        QRect geometry;
        const char16_t *column;
        const char16_t *heading;
        const char16_t *headingText;
        // First index: the section, matching the sections array. Second index: the part named in
        // the note beside it, which the loop reads as row[0] to row[3].
        const char16_t *rows[2][4]; // layout, caption, field, unit box
        // Both entries are null for a block without a switch line. The loop tests the first one
        // alone, so they have to be given or left out together.
        const char16_t *same[2];    // layout, switch
        std::optional<bool> enabled;
    };
    // The lw block starts disabled and the Wd block enabled, which agrees with the radio buttons
    // further down, where Wd is the checked one. Without a value in the last entry, the fields
    // have the class default, enabled.
    const Block blocks[] = {
        {u"layoutWidget_2",
         {400, 50, 172, 118},
         u"verticalLayout_26",
         u"label_lw",
         u"堰长lw",
         {{u"horizontalLayout_24", u"label_lw1", u"lineEdit_lw1", u"comboBox_34"},
          {u"horizontalLayout_25", u"label_lw2", u"lineEdit_lw2", u"comboBox_37"}},
         {u"horizontalLayout_47", u"checkBox_IF_lwsame"},
         false},
        {u"layoutWidget_3",
         {10, 160, 172, 88},
         u"verticalLayout_32",
         u"label_hw",
         u"堰高hw",
         {{u"horizontalLayout_27", u"label_hw1", u"lineEdit_hw1", u"comboBox_35"},
          {u"horizontalLayout_28", u"label_hw2", u"lineEdit_hw2", u"comboBox_38"}},
         {nullptr, nullptr},
         std::nullopt},
        {u"layoutWidget_4",
         {80, 270, 172, 88},
         u"verticalLayout_35",
         u"label_h0",
         u"降液管底隙高h0",
         {{u"horizontalLayout_31", u"label_h01", u"lineEdit_h01", u"comboBox_39"},
          {u"horizontalLayout_45", u"label_h02", u"lineEdit_h02", u"comboBox_40"}},
         {nullptr, nullptr},
         std::nullopt},
        {u"layoutWidget1",
         {10, 30, 172, 118},
         u"verticalLayout_11",
         u"label_Wd",
         u"降液管宽度Wd",
         {{u"horizontalLayout_20", u"label_Wd1", u"lineEdit_Wd1", u"comboBox_33"},
          {u"horizontalLayout_19", u"label_Wd2", u"lineEdit_Wd2", u"comboBox_36"}},
         {u"horizontalLayout_46", u"checkBox_IF_Wdsame"},
         true},
    };
    const QString sections[] = {u"精馏段"_s, u"提馏段"_s};
    for (const Block &b : blocks) {
        const QString c = QString::fromUtf16(b.container);
        r << plain(c, "QWidget", dims)
                 .geo(b.geometry.x(), b.geometry.y(), b.geometry.width(), b.geometry.height());
        // The host widget exists to carry this layout, and the form sets its margins to zero so
        // that the block fills its rectangle to the edge.
        r << layout(b.column, "QVBoxLayout", c).zeroMargins();
        r << plain(b.heading, "QLabel", c).at(b.column, 0).text(b.headingText);
        for (int s = 0; s < 2; ++s) {
            const auto &row = b.rows[s];
            r << layout(row[0], "QHBoxLayout").at(b.column, 1 + s);
            r << caption(row[1], c, row[0], 0, sections[s]);
            Row field = bold(row[2], "QLineEdit", c).at(row[0], 1).min(60, 0).maxw(60);
            // Without a value nothing is added, and defaultsFor() then asks for an enabled field.
            if (b.enabled)
                field.enabled(*b.enabled);
            r << field;
            r << unitBox(row[3], c, row[0], 2);
        }
        if (b.same[0]) {
            r << layout(b.same[0], "QHBoxLayout").at(b.column, 3);
            // Position 1, as a spacer at position 0 pushes the switch to the right; spacers()
            // checks that one. The switch shares the enabled state of the fields above it.
            r << bold(b.same[1], "QCheckBox", c)
                     .at(b.same[0], 1)
                     .enabled(b.enabled.value_or(true))
                     .text(u"两段一致");
        }
    }

    // Both radio buttons explain the same choice, so their rows share one text.
    const QString specify = u"指定其中之一，另一个自动由圆的几何关系计算得出"_s;
    // The two picture rectangles overlap: the upper one reaches from y 10 to 206, the lower one
    // starts at y 190. Which of them is seen there is checked in pictureStacking().
    r << plain(u"label_tbsvg", "QSvgWidget", dims).geo(190, 10, 212, 197)
      << plain(u"label_jygsvg", "QSvgWidget", dims).geo(180, 190, 212, 106)
      << plain(u"layoutWidget2", "QWidget", surface).geo(10, 10, 171, 277)
      << layout(u"verticalLayout_24", "QVBoxLayout", u"layoutWidget2").zeroMargins()
      << bold(u"checkBox_IF_no_tbcc", "QCheckBox", u"layoutWidget2")
             .at(u"verticalLayout_24", 0)
             .tip(u"若勾选，将以软件的默认塔板尺寸绘制")
             .text(u"不指定塔板尺寸")
      << layout(u"verticalLayout_14", "QVBoxLayout").at(u"verticalLayout_24", 1)
      << bold(kind, "QGroupBox", u"layoutWidget2").at(u"verticalLayout_14", 0).title(u"类型")
      << layout(u"verticalLayout_12", "QVBoxLayout", kind)
      << layout(u"verticalLayout_13", "QVBoxLayout").at(u"verticalLayout_12", 0)
      << layout(u"horizontalLayout_18", "QHBoxLayout").at(u"verticalLayout_13", 0)
      << caption(u"label_tbyls", kind, u"horizontalLayout_18", 0, u"溢流数")
      << bold(u"comboBox_yiliushu", "QComboBox", kind)
             .at(u"horizontalLayout_18", 1)
             .min(70, 0)
             .maxw(90)
             .items({u"单"_s})
      << layout(u"horizontalLayout_21", "QHBoxLayout").at(u"verticalLayout_13", 1)
      << caption(u"label_tbycyk", kind, u"horizontalLayout_21", 0, u"指定")
      << bold(u"radioButton_base_wd", "QRadioButton", kind)
             .at(u"horizontalLayout_21", 1)
             .tip(specify)
             .text(u"Wd")
             .checked(true)
      << bold(u"radioButton_base_lw", "QRadioButton", kind)
             .at(u"horizontalLayout_21", 2)
             .tip(specify)
             .text(u"lw")
             .checked(false)
      << layout(u"horizontalLayout_23", "QHBoxLayout").at(u"verticalLayout_13", 2)
      << caption(u"label_jyglx", kind, u"horizontalLayout_23", 0, u"降液管")
      << bold(u"comboBox_jyglx", "QComboBox", kind)
             .at(u"horizontalLayout_23", 1)
             .min(70, 0)
             .maxw(90)
             .items({u"弓形"_s})
      << layout(u"horizontalLayout_22", "QHBoxLayout").at(u"verticalLayout_13", 3)
      << caption(u"label_syplx", kind, u"horizontalLayout_22", 0, u"受液盘")
      << bold(u"comboBox_syplx", "QComboBox", kind)
             .at(u"horizontalLayout_22", 1)
             .min(70, 0)
             .maxw(90)
             .items({u"平形"_s, u"凹形"_s})
      << layout(u"horizontalLayout_17", "QHBoxLayout").at(u"verticalLayout_13", 4)
      << bold(u"checkBox_IF_jky", "QCheckBox", kind)
             .at(u"horizontalLayout_17", 1)
             .tip(u"平形受液盘通常设进口堰，其堰高默认与hw相等")
             .text(u"设置进口堰")
             .checked(true);
    addRows(r);
}

void TestMainDrawForm::trayTab()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
    // The row of the scrolled surface names no parent, so this makes sure that it is the widget
    // the scroll area really scrolls.
    if (expect.name == u"scrollAreaWidgetContents")
        QCOMPARE(m_form->ui.scrollArea->widget(), m_form->ui.scrollAreaWidgetContents);
}

void TestMainDrawForm::attachmentsTab_data()
{
    const QString d = u"groupBox_13"_s;
    const QString b = u"groupBox_14"_s;
    // label_DZ_S has a minimum width of 90 and a maximum of 80. The row gives both numbers as
    // stored; on the screen the minimum wins, and shownSizes() expects 90 exactly.
    addRows({
        bold(d, "QGroupBox", u"tab_4").geo(10, 10, 271, 194).title(u"吊柱"),
        layout(u"verticalLayout_29", "QVBoxLayout", d),
        layout(u"verticalLayout_30", "QVBoxLayout").at(u"verticalLayout_29", 0),
        bold(u"checkBox_IF_noDZ", "QCheckBox", d).at(u"verticalLayout_30", 0).text(u"无吊柱"),
        layout(u"verticalLayout_31", "QVBoxLayout").at(u"verticalLayout_30", 1),
        bold(u"checkBox_IF_autoDZ", "QCheckBox", d)
            .at(u"verticalLayout_31", 0)
            .text(u"自动选择合适的吊柱")
            .checked(true),
        layout(u"horizontalLayout_41", "QHBoxLayout").at(u"verticalLayout_31", 1),
        caption(u"label_DZ_useT", d, u"horizontalLayout_41", 0, u"使用温度"),
        bold(u"comboBox_DZ_useT", "QComboBox", d)
            .at(u"horizontalLayout_41", 1)
            .maxw(90)
            .items({u">-20℃"_s}),
        layout(u"horizontalLayout_42", "QHBoxLayout").at(u"verticalLayout_31", 2),
        caption(u"label_DZ_W", d, u"horizontalLayout_42", 0, u"起吊质量W")
            .maxw(90)
            .policy(QSizePolicy::Fixed, QSizePolicy::Fixed),
        bold(u"comboBox_DZ_W", "QComboBox", d)
            .at(u"horizontalLayout_42", 1)
            .items({u"500"_s, u"1000"_s}),
        unitBox(u"comboBox_29", d, u"horizontalLayout_42", 2, u"kg"),
        layout(u"horizontalLayout_43", "QHBoxLayout").at(u"verticalLayout_31", 3),
        caption(u"label_DZ_S", d, u"horizontalLayout_43", 0, u"悬臂长S")
            .min(90, 0)
            .maxw(80)
            .policy(QSizePolicy::Ignored, QSizePolicy::Fixed),
        bold(u"comboBox_DZ_S", "QComboBox", d).at(u"horizontalLayout_43", 1).items(ArmLengths500),
        unitBox(u"comboBox_30", d, u"horizontalLayout_43", 2),
        bold(b, "QGroupBox", u"tab_4").geo(290, 10, 221, 71).title(u"地脚螺栓"),
        layout(u"verticalLayout_9", "QVBoxLayout", b),
        layout(u"horizontalLayout_44", "QHBoxLayout").at(u"verticalLayout_9", 0),
        caption(u"label_anchor_bolt", b, u"horizontalLayout_44", 0, u"地脚螺栓规格"),
        bold(u"comboBox_anchor_bolt_spec", "QComboBox", b)
            .at(u"horizontalLayout_44", 1)
            .maxw(120)
            .items(BoltSizes),
    });
}

void TestMainDrawForm::attachmentsTab()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::wallThicknessTab_data()
{
    const QString c = u"layoutWidget3"_s;
    const QString g = u"groupBox_6"_s;
    // The two head fields and the skirt field start disabled and the box at the end starts
    // checked: while they follow the shell thickness, there is nothing to type into them. These
    // start states belong together and should be changed together.
    addRows({
        plain(c, "QWidget", u"tab_5").geo(10, 20, 241, 229),
        layout(u"verticalLayout_37", "QVBoxLayout", c).zeroMargins(),
        bold(u"checkBox_IF_no_th", "QCheckBox", c)
            .at(u"verticalLayout_37", 0)
            .tip(u"若勾选，工艺条件图中将不体现以下项的壁厚")
            .text(u"不体现壁厚"),
        bold(g, "QGroupBox", c).at(u"verticalLayout_37", 1).title(u"壁厚设计"),
        layout(u"verticalLayout_23", "QVBoxLayout", g),
        layout(u"verticalLayout_36", "QVBoxLayout").at(u"verticalLayout_23", 0),
        layout(u"horizontalLayout_49", "QHBoxLayout").at(u"verticalLayout_36", 0),
        caption(u"label_HT_3", g, u"horizontalLayout_49", 0, u"塔体壁厚").maxw(100).alignLeft(),
        bold(u"lineEdit_cylinder_th", "QLineEdit", g)
            .at(u"horizontalLayout_49", 1)
            .min(40, 0)
            .maxw(80)
            .policy(QSizePolicy::Minimum, QSizePolicy::Fixed),
        unitBox(u"comboBox_15", g, u"horizontalLayout_49", 2),
        layout(u"horizontalLayout_50", "QHBoxLayout").at(u"verticalLayout_36", 1),
        caption(u"label_HT_4", g, u"horizontalLayout_50", 0, u"上封头壁厚").maxw(100).alignLeft(),
        bold(u"lineEdit_head_th1", "QLineEdit", g)
            .at(u"horizontalLayout_50", 1)
            .maxw(80)
            .enabled(false),
        unitBox(u"comboBox_16", g, u"horizontalLayout_50", 2),
        layout(u"horizontalLayout_51", "QHBoxLayout").at(u"verticalLayout_36", 2),
        caption(u"label_HT_5", g, u"horizontalLayout_51", 0, u"下封头壁厚").maxw(100).alignLeft(),
        bold(u"lineEdit_head_th2", "QLineEdit", g)
            .at(u"horizontalLayout_51", 1)
            .maxw(80)
            .enabled(false),
        unitBox(u"comboBox_18", g, u"horizontalLayout_51", 2),
        layout(u"horizontalLayout_52", "QHBoxLayout").at(u"verticalLayout_36", 3),
        caption(u"label_HD_2", g, u"horizontalLayout_52", 0, u"裙座壁厚").maxw(100).alignLeft(),
        bold(u"lineEdit_skirt_th", "QLineEdit", g)
            .at(u"horizontalLayout_52", 1)
            .maxw(80)
            .enabled(false),
        unitBox(u"comboBox_17", g, u"horizontalLayout_52", 2),
        layout(u"horizontalLayout_48", "QHBoxLayout").at(u"verticalLayout_36", 4),
        bold(u"checkBox_IF_Thsame", "QCheckBox", g)
            .at(u"horizontalLayout_48", 1)
            .tip(u"建议勾选")
            .text(u"与塔体壁厚一致")
            .checked(true),
    });
}

void TestMainDrawForm::wallThicknessTab()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::drawingSettingsTab_data()
{
    const QString g = u"groupBox_15"_s;
    addRows({
        bold(g, "QGroupBox", u"tab_6").geo(10, 10, 151, 84).title(u"绘图设置"),
        layout(u"verticalLayout_33", "QVBoxLayout", g),
        layout(u"verticalLayout_34", "QVBoxLayout").at(u"verticalLayout_33", 0),
        layout(u"horizontalLayout_30", "QHBoxLayout").at(u"verticalLayout_34", 0),
        caption(u"label_15", g, u"horizontalLayout_30", 0, u"图幅"),
        bold(u"comboBox_sheetsize", "QComboBox", g)
            .at(u"horizontalLayout_30", 1)
            .maxw(90)
            .items({u"A1"_s, u"A2"_s, u"A3"_s}),
    });
}

void TestMainDrawForm::drawingSettingsTab()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::panels_data()
{
    const QString ops = u"groupBox_11"_s;
    const QString row = u"horizontalLayout_36"_s;
    // In the button row, item 0 is the line with the total height and item 1 a spacer, so the
    // buttons are items 2 to 6. Both panels have equal minimum and maximum heights, 79 and 200,
    // which panelHeightsAtAnyWindowSize() checks on a shown page.
    addRows({
        bold(ops, "QGroupBox", u"centralwidget")
            .at(u"verticalLayout_20", 1)
            .min(0, 79)
            .max(NoLimit, 79)
            .title(u"操作面板"),
        layout(u"verticalLayout_25", "QVBoxLayout", ops),
        layout(row, "QHBoxLayout")
            .at(u"verticalLayout_25", 0)
            .set("sizeConstraint", QLayout::SetDefaultConstraint),
        layout(u"horizontalLayout_29", "QHBoxLayout").at(row, 0),
        caption(u"label_H", ops, u"horizontalLayout_29", 0, u"塔总高H").min(50, 0),
        bold(u"lineEdit_H", "QLineEdit", ops)
            .at(u"horizontalLayout_29", 1)
            .min(80, 0)
            .maxw(100)
            .set("readOnly", true)
            .tip(u"塔总高，根据输入自动计算以供校对，计算方法见帮助文档")
            // Shown as rich text, each run of blanks of the formula reads as one blank.
            .set("whatsThis", u"H=（NP-1 - SR) HT + HF + (NR-1) HR + HD + HW+H1+H2"_s),
        unitBox(u"comboBox_21", ops, u"horizontalLayout_29", 2),
        plain(u"pushButton_how_H", "QPushButton", ops)
            .at(u"horizontalLayout_29", 3)
            .maxw(30)
            .text(u"？"),
        bold(u"pushButton_check", "QPushButton", ops)
            .at(row, 2)
            .min(100, 40)
            .max(100, 40)
            .policy(QSizePolicy::Minimum, QSizePolicy::Minimum)
            .tip(u"仅验证数值逻辑")
            .text(u"检查数据")
            .icon(u"system-search"),
        bold(u"pushButton_draw", "QPushButton", ops)
            .at(row, 3)
            .min(100, 40)
            .max(100, 40)
            .text(u"绘制cad")
            .icon(u"media-playback-start"),
        bold(u"pushButton_opendrawpic", "QPushButton", ops)
            .at(row, 4)
            .min(100, 40)
            .max(100, 40)
            .text(u"查看结果")
            .icon(u"document-open"),
        bold(u"pushButton_clean_input", "QPushButton", ops)
            .at(row, 5)
            .min(100, 40)
            .max(100, 40)
            .text(u"清空输入")
            .icon(u"edit-delete"),
        bold(u"pushButton_exit", "QPushButton", ops)
            .at(row, 6)
            .min(0, 40)
            .max(100, 40)
            .text(u"退出")
            .icon(u"system-log-out"),
        bold(u"groupBox_9", "QGroupBox", u"centralwidget")
            .at(u"verticalLayout_20", 2)
            .min(0, 200)
            .max(1000, 200)
            .policy(QSizePolicy::Fixed, QSizePolicy::Fixed)
            .title(u"消息面板"),
        layout(u"verticalLayout_17", "QVBoxLayout", u"groupBox_9"),
        bold(u"plainTextEdit_messageboard", "QPlainTextEdit", u"groupBox_9")
            .at(u"verticalLayout_17", 0)
            .min(0, 160)
            .max(NoLimit, 250)
            .policy(QSizePolicy::Expanding, QSizePolicy::Minimum)
            .set("lineWrapMode", QPlainTextEdit::WidgetWidth)
            .set("readOnly", true)
            .placeholder(u"运行中的问题将在此显示"),
    });
}

void TestMainDrawForm::panels()
{
    QFETCH(Expect, expect);
    checkExpect(&m_form->window, expect);
}

void TestMainDrawForm::spacers_data()
{
    // Spacers are layout items and no QObjects, so findChild cannot see them and they cannot have
    // an Expect row. They are checked by layout, position and direction instead.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("operation row")
        << u"horizontalSpacer"_s << u"horizontalLayout_36"_s << 1 << true;
    QTest::newRow("Wd same-values row")
        << u"horizontalSpacer_2"_s << u"horizontalLayout_46"_s << 0 << true;
    QTest::newRow("lw same-values row")
        << u"horizontalSpacer_3"_s << u"horizontalLayout_47"_s << 0 << true;
    QTest::newRow("inlet-weir row")
        << u"horizontalSpacer_4"_s << u"horizontalLayout_17"_s << 0 << true;
    QTest::newRow("same-thickness row")
        << u"horizontalSpacer_5"_s << u"horizontalLayout_48"_s << 0 << true;
    QTest::newRow("below the type group")
        << u"verticalSpacer"_s << u"verticalLayout_14"_s << 1 << false;
}

void TestMainDrawForm::spacers()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(int, index);
    QFETCH(bool, horizontal);
    const Ui::MAIN_DRAW &ui = m_form->ui;
    // Links the names in the rows to the members of the generated class, the only place where a
    // spacer has a name. A new spacer needs an entry here as well as a row.
    const QHash<QString, QSpacerItem *> spacers{{u"horizontalSpacer"_s, ui.horizontalSpacer},
                                                {u"horizontalSpacer_2"_s, ui.horizontalSpacer_2},
                                                {u"horizontalSpacer_3"_s, ui.horizontalSpacer_3},
                                                {u"horizontalSpacer_4"_s, ui.horizontalSpacer_4},
                                                {u"horizontalSpacer_5"_s, ui.horizontalSpacer_5},
                                                {u"verticalSpacer"_s, ui.verticalSpacer}};
    // value() gives a null pointer for a name that is not in the table, which the next line
    // reports.
    QSpacerItem *spacer = spacers.value(name);
    QVERIFY(spacer);
    auto *lay = m_form->window.findChild<QLayout *>(container);
    QVERIFY(lay);
    QCOMPARE(lay->indexOf(spacer), index);
    // The direction decides size hint and policies together: a horizontal spacer is 40 by 20 and
    // expands sideways, the vertical one is 20 by 40 and expands downwards.
    QCOMPARE(spacer->sizeHint(), horizontal ? QSize(40, 20) : QSize(20, 40));
    const QSizePolicy p = spacer->sizePolicy();
    QCOMPARE(p.horizontalPolicy(), horizontal ? QSizePolicy::Expanding : QSizePolicy::Minimum);
    QCOMPARE(p.verticalPolicy(), horizontal ? QSizePolicy::Minimum : QSizePolicy::Expanding);
}

void TestMainDrawForm::themeIcons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("icon");
    QTest::newRow("check") << u"pushButton_check"_s << u"system-search"_s;
    QTest::newRow("draw") << u"pushButton_draw"_s << u"media-playback-start"_s;
    QTest::newRow("open") << u"pushButton_opendrawpic"_s << u"document-open"_s;
    QTest::newRow("clear") << u"pushButton_clean_input"_s << u"edit-delete"_s;
    QTest::newRow("exit") << u"pushButton_exit"_s << u"system-log-out"_s;
}

void TestMainDrawForm::themeIcons()
{
    // A desktop theme that has the five freedesktop icons: the action buttons
    // must show exactly those.
    QFETCH(QString, button);
    QFETCH(QString, icon);
    // Has to exist before the form is built and as long as its icons are looked at, since setupUi
    // asks the current theme for them. The shared form was made before this theme and cannot be
    // used.
    kolmira::test::IconThemeForTest theme({u"system-search"_s, u"media-playback-start"_s,
                                           u"document-open"_s, u"edit-delete"_s,
                                           u"system-log-out"_s});
    QVERIFY(theme.isReady());
    FormHost form;
    auto *b = form.window.findChild<QPushButton *>(button);
    QVERIFY(b);
    // name() is the name under which the theme was asked. The check after it makes sure that the
    // theme also had a picture for it.
    QCOMPARE(b->icon().name(), icon);
    QVERIFY(!b->icon().isNull());
}

void TestMainDrawForm::heightFormula()
{
    // The what's-this of the total height is the one rich text of its own form:
    // the formula's head in the default family, the rest in a monospaced one.
    const QList<Run> runs = richRuns(m_form->ui.lineEdit_H->whatsThis());
    // The font changes inside the expression: the first run ends after "NP-" and the second begins
    // with the 1. Put together they give the text that the row of lineEdit_H in panels_data
    // expects.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].text, u"H=（NP-"_s);
    // No family named in the markup means that the run is shown in the default one.
    QVERIFY(runs[0].families.isEmpty());
    QCOMPARE(runs[1].text, u"1 - SR) HT + HF + (NR-1) HR + HD + HW+H1+H2"_s);
    QCOMPARE(runs[1].families.value(0), u"JetBrains Mono"_s);
    // The blanks of the stored formula are kept, even where rich text folds them.
    QVERIFY(m_form->ui.lineEdit_H->whatsThis().contains(
        u"1 - SR)  HT + HF +  (NR-1) HR + HD + HW+H1+H2"_s));
}

void TestMainDrawForm::comboBoxesAfterTextPass()
{
    // After the text pass every item has its text and every box shows item 0;
    // the unit boxes are the one-item boxes beside the fields: 30 in mm, one in kg.
    const QList<QComboBox *> boxes = m_form->window.findChildren<QComboBox *>();
    // The 30 boxes in mm are 11 on the first tab, 5 for the nozzles, 8 in the tray blocks, 1 for
    // the arm length, 4 for wall thicknesses and 1 for the total height. Adding a field with a
    // unit changes this sum.
    int mm = 0;
    int kg = 0;
    for (const QComboBox *box : boxes) {
        QVERIFY2(!box->isEditable(), qPrintable(box->objectName()));
        QVERIFY2(box->currentIndex() == 0, qPrintable(box->objectName()));
        for (int i = 0; i < box->count(); ++i)
            QVERIFY2(!box->itemText(i).isEmpty(),
                     qPrintable(u"%1 item %2"_s.arg(box->objectName()).arg(i)));
        // One entry alone is not enough to tell a unit box: the boxes for passes, downcomer and
        // service temperature also have a single entry, but may be 90 wide.
        if (box->count() == 1 && box->maximumWidth() == 60) {
            // The comparison counts as 1 or 0. A box with any other unit adds to neither sum and
            // shows up as a total that is too small.
            mm += box->itemText(0) == u"mm";
            kg += box->itemText(0) == u"kg";
        }
    }
    QCOMPARE(mm, 30);
    QCOMPARE(kg, 1);
}

void TestMainDrawForm::choiceListLandmarks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Index 8 in a list from 400 in steps of 100 is 400 + 8 * 100 = 1200. The rows named "start
    // value" are those that the page selects when it opens.
    QTest::newRow("D start value") << u"comboBox_D"_s << 8 << u"1200"_s;
    QTest::newRow("D 2000") << u"comboBox_D"_s << 16 << u"2000"_s;
    QTest::newRow("D last") << u"comboBox_D"_s << 46 << u"5000"_s;
    QTest::newRow("HF start value") << u"comboBox_HF"_s << 5 << u"650"_s;
    QTest::newRow("HF last") << u"comboBox_HF"_s << 32 << u"2000"_s;
    // 300 + 7 * 50 = 650.
    QTest::newRow("HR start value") << u"comboBox_HR"_s << 7 << u"650"_s;
    QTest::newRow("HR 1000") << u"comboBox_HR"_s << 14 << u"1000"_s;
    QTest::newRow("DN 25") << u"comboBox_tubeN3_DN"_s << 3 << u"25"_s;
    QTest::newRow("DN 65") << u"comboBox_tubeN3_DN"_s << 7 << u"65"_s;
    QTest::newRow("DN 1000") << u"comboBox_tubeN5_DN"_s << 23 << u"1000"_s;
    QTest::newRow("DN 1200") << u"comboBox_tubeN5_DN"_s << 24 << u"1200"_s;
    // The last entry of the fine steps, 800 + 8 * 100. The row after it pins the first of the
    // coarse steps, so a list that ran on in steps of 100 would fail there.
    QTest::newRow("S 1600") << u"comboBox_DZ_S"_s << 8 << u"1600"_s;
    QTest::newRow("S 1800") << u"comboBox_DZ_S"_s << 9 << u"1800"_s;
    QTest::newRow("S 3000") << u"comboBox_DZ_S"_s << 15 << u"3000"_s;
    QTest::newRow("bolt start value") << u"comboBox_anchor_bolt_spec"_s << 5 << u"M48X5"_s;
    QTest::newRow("recessed pan") << u"comboBox_syplx"_s << 1 << u"凹形"_s;
}

void TestMainDrawForm::choiceListLandmarks()
{
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(QString, text);
    auto *combo = m_form->window.findChild<QComboBox *>(box);
    QVERIFY(combo);
    QCOMPARE(combo->itemText(index), text);
    // The page selects its start values by text: each must be found exactly there.
    QCOMPARE(combo->findText(text), index);
}

void TestMainDrawForm::sharedChoiceLists_data()
{
    namespace lists = kolmira::ui::main_draw;
    // Some of the shared lists hold numbers and some hold texts. The branch is chosen while
    // compiling, because the code for one kind would not compile for the other; the decay strips
    // the const reference from the loop variable's type.
    auto texts = [](const auto &values) {
        QStringList out;
        for (const auto &v : values) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>)
                out << QString::number(v);
            else
                out << QStringView(v).toString();
        }
        return out;
    };
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("shared");
    QTest::newRow("diameters") << u"comboBox_D"_s << texts(lists::columnDiameters);
    QTest::newRow("feed spacings") << u"comboBox_HF"_s << texts(lists::feedPlateSpacings);
    QTest::newRow("manhole diameters") << u"comboBox_DR"_s << texts(lists::manholeDiameters);
    QTest::newRow("manhole spacings") << u"comboBox_HR"_s << texts(lists::manholePlateSpacings);
    // The five nozzle boxes are separate lists in the form file, so each is compared with the one
    // shared list.
    for (int n = 1; n <= 5; ++n)
        QTest::addRow("DN of N%d", n)
            << u"comboBox_tubeN%1_DN"_s.arg(n) << texts(lists::nominalDiameters);
    QTest::newRow("lifting masses") << u"comboBox_DZ_W"_s << texts(lists::davitLiftingMasses);
    QTest::newRow("arm lengths") << u"comboBox_DZ_S"_s << texts(lists::davitArmLengths500);
    QTest::newRow("service temperature")
        << u"comboBox_DZ_useT"_s << texts(lists::davitServiceTemperatures);
    QTest::newRow("bolt sizes") << u"comboBox_anchor_bolt_spec"_s << texts(lists::anchorBoltSizes);
    QTest::newRow("sheet sizes") << u"comboBox_sheetsize"_s << texts(lists::sheetSizes);
    QTest::newRow("pan types") << u"comboBox_syplx"_s << texts(lists::receivingPanTypes);
    QTest::newRow("passes") << u"comboBox_yiliushu"_s << texts(lists::liquidPasses);
    QTest::newRow("downcomers") << u"comboBox_jyglx"_s << texts(lists::downcomerTypes);
}

void TestMainDrawForm::sharedChoiceLists()
{
    // The form file and the lists the page logic uses must never drift apart.
    QFETCH(QString, box);
    QFETCH(QStringList, shared);
    auto *combo = m_form->window.findChild<QComboBox *>(box);
    QVERIFY(combo);
    // Compared whole and in order, because the page may work with an index as well as with a text.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, shared);
}

void TestMainDrawForm::pictureStacking()
{
    // Siblings made later lie above: the pan picture covers the lower edge of the
    // tray picture and the corner of the h0 block that it overlaps.
    QGroupBox *dims = m_form->ui.groupBox_ylzzcc;
    // In the coordinates of the group box, the tray picture covers x 190 to 401 and y 10 to 206,
    // the pan picture x 180 to 391 and y 190 to 295. The point (200, 200) lies in both, (200, 100)
    // in the tray picture alone, and (200, 280) in the pan picture and the h0 block, which starts
    // at y 270.
    QCOMPARE(dims->childAt(200, 200), m_form->ui.label_jygsvg);
    QCOMPARE(dims->childAt(200, 100), m_form->ui.label_tbsvg);
    QCOMPARE(dims->childAt(200, 280), m_form->ui.label_jygsvg);
    // The list of children runs from the bottom to the top of the stack. The order is checked here
    // for its own sake, independent of the points chosen above.
    const QObjectList order = dims->children();
    QVERIFY(order.indexOf(m_form->ui.label_jygsvg) > order.indexOf(m_form->ui.label_tbsvg));
    QVERIFY(order.indexOf(m_form->ui.label_jygsvg) > order.indexOf(m_form->ui.layoutWidget_4));
}

void TestMainDrawForm::radioButtonsExcludeEachOther()
{
    // A form of its own, since the clicks would change the start state of the shared one.
    FormHost form;
    QRadioButton *wd = form.ui.radioButton_base_wd;
    QRadioButton *lw = form.ui.radioButton_base_lw;
    // Wd is checked at the start, so the first click goes to lw, where it has an effect. The way
    // back is tried as well. The buttons exclude each other because they have the same parent, so
    // moving one into another container would break this.
    lw->click();
    QVERIFY(lw->isChecked());
    QVERIFY(!wd->isChecked());
    wd->click();
    QVERIFY(wd->isChecked());
    QVERIFY(!lw->isChecked());
}

void TestMainDrawForm::shownSizes_data()
{
    // The widths that result on the screen, where the table tests check just the stored limits.
    // Equal bounds mean a fixed width. Widgets of the panels are listed with tab 0, but any tab
    // would do, as the panels are always in view.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("HT1 field") << 0 << u"lineEdit_HT_1"_s << 40 << 80;
    QTest::newRow("diameter box") << 0 << u"comboBox_D"_s << 0 << 80;
    QTest::newRow("NP caption") << 0 << u"label_NP"_s << 0 << 180;
    QTest::newRow("manhole list") << 0 << u"lineEdit_RK_FBU"_s << 0 << 160;
    QTest::newRow("manhole help") << 0 << u"pushButton_how_set_kfbb"_s << 0 << 30;
    QTest::newRow("N1 DN box") << 1 << u"comboBox_tubeN1_DN"_s << 70 << 70;
    QTest::newRow("N4 DN box") << 1 << u"comboBox_tubeN4_DN"_s << 0 << 70;
    QTest::newRow("N5 DO field") << 1 << u"lineEdit_tubeN5_DO"_s << 60 << 60;
    QTest::newRow("N2 wall field") << 1 << u"lineEdit_tubeN2_Th"_s << 60 << 60;
    QTest::newRow("lw1 field") << 2 << u"lineEdit_lw1"_s << 60 << 60;
    QTest::newRow("h02 field") << 2 << u"lineEdit_h02"_s << 60 << 60;
    QTest::newRow("pan box") << 2 << u"comboBox_syplx"_s << 70 << 90;
    QTest::newRow("arm-length caption") << 3 << u"label_DZ_S"_s << 90 << 90;
    QTest::newRow("lifting-mass caption") << 3 << u"label_DZ_W"_s << 0 << 90;
    QTest::newRow("bolt box") << 3 << u"comboBox_anchor_bolt_spec"_s << 0 << 120;
    QTest::newRow("shell thickness") << 4 << u"lineEdit_cylinder_th"_s << 40 << 80;
    QTest::newRow("sheet box") << 5 << u"comboBox_sheetsize"_s << 0 << 90;
    QTest::newRow("height field") << 0 << u"lineEdit_H"_s << 80 << 100;
    QTest::newRow("height caption") << 0 << u"label_H"_s << 50 << NoLimit;
    QTest::newRow("height unit") << 0 << u"comboBox_21"_s << 0 << 60;
    QTest::newRow("exit button") << 0 << u"pushButton_exit"_s << 0 << 100;
}

void TestMainDrawForm::shownSizes()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);
    ShownPage page(QSize(850, 850));
    QVERIFY(page.showTab(tab));
    // Searched below the tab host, which owns the page since ShownPage moved it there.
    auto *w = page.window.findChild<QWidget *>(name);
    QVERIFY(w);
    // A widget on a tab that is not in front is not visible and may not have been laid out yet. A
    // row with the wrong tab number therefore fails here and not with a confusing width.
    QVERIFY2(w->isVisible(), qPrintable(name));
    QVERIFY2(w->width() >= minWidth && w->width() <= maxWidth,
             qPrintable(u"%1 is %2 wide"_s.arg(name).arg(w->width())));
}

void TestMainDrawForm::panelHeightsAtAnyWindowSize_data()
{
    QTest::addColumn<QSize>("size");
    // The tab area, the operation panel and the message panel need at least 350 + 79 + 200 = 629
    // pixels in height. The last size offers just 480, which shows that the panels are not
    // squeezed when room runs short.
    QTest::newRow("page size") << QSize(850, 850);
    QTest::newRow("large") << QSize(1400, 1100);
    QTest::newRow("small") << QSize(640, 480);
}

void TestMainDrawForm::panelHeightsAtAnyWindowSize()
{
    QFETCH(QSize, size);
    ShownPage page(size);
    QVERIFY(page.showTab(0));
    const Ui::MAIN_DRAW &ui = page.ui;
    QCOMPARE(ui.groupBox_11->height(), 79);
    QCOMPARE(ui.groupBox_9->height(), 200);
    QVERIFY(ui.groupBox_9->width() <= 1000);
    QVERIFY(ui.tabWidget->height() >= 350 && ui.tabWidget->height() <= 470);
    // The four buttons have equal minimum and maximum sizes. The exit button is checked apart
    // because its width has a maximum but no minimum.
    for (QPushButton *b : {ui.pushButton_check, ui.pushButton_draw, ui.pushButton_opendrawpic,
                           ui.pushButton_clean_input})
        QCOMPARE(b->size(), QSize(100, 40));
    QCOMPARE(ui.pushButton_exit->height(), 40);
    QVERIFY(ui.pushButton_exit->width() <= 100);
    const int board = ui.plainTextEdit_messageboard->height();
    QVERIFY2(board >= 160 && board <= 250, qPrintable(QString::number(board)));
}

void TestMainDrawForm::nothingClipped_data()
{
    QTest::addColumn<int>("tab");
    // The tag has the page's name, so the row for index 0 is called tab_1.
    for (int tab = 0; tab < 6; ++tab)
        QTest::addRow("tab_%d", tab + 1) << tab;
}

void TestMainDrawForm::nothingClipped()
{
    // In the page's window every caption, title and input of the open tab and
    // of the two panels shows whole: inside its parent, at least as wide as its
    // text needs, and no two inputs placed by the layouts overlap.
    QFETCH(int, tab);
    ShownPage page(QSize(850, 850));
    QVERIFY(page.showTab(tab));
    // The open page and the two panels are all the user can see at once; the other five pages are
    // covered by their own rows.
    QList<QWidget *> scope{page.ui.tabWidget->widget(tab), page.ui.groupBox_11, page.ui.groupBox_9};
    QList<QWidget *> shown;
    for (QWidget *root : scope) {
        for (QWidget *w : root->findChildren<QWidget *>()) {
            // Parts that Qt builds into its widgets, such as the line edit inside a spin box, have
            // no name or one starting with "qt_". Their placing is the style's business.
            if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"))
                continue;
            // The kinds with a text or an input. Host widgets, the pictures and the scroll area
            // are left out, since they overlap their neighbours by design or have no text that
            // could be cut.
            if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)
                || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QGroupBox *>(w))
                shown << w;
        }
    }
    // The loops below pass without checking anything if the list is empty, for example when the
    // page is not visible. This keeps the test from succeeding that way.
    QVERIFY(shown.size() > 3);
    for (QWidget *w : shown) {
        const QString who = w->objectName();
        // A widget's geometry is given in its parent's coordinates, the same ones that the
        // parent's rect() uses. On the tray tab the surface inside the scroll area is such a
        // parent, so a field that has to be scrolled into view still counts as whole.
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                 qPrintable(u"%1 sticks out of %2"_s.arg(who, w->parentWidget()->objectName())));
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            const int need = g->fontMetrics().horizontalAdvance(g->title());
            QVERIFY2(need < g->width(), qPrintable(who + u": title cut"_s));
        } else if (auto *push = qobject_cast<QPushButton *>(w)) {
            // The style's size hint of a push button has a floor of its own; the
            // text and the icon are what must fit.
            int need = push->fontMetrics().horizontalAdvance(push->text()) + 8;
            // The numbers are a margin of 8 for the frame and a gap of 4 beside the icon. A
            // caption of 60 pixels with an icon of 16 needs 60 + 8 + 16 + 4 = 88 and fits into a
            // button of 100.
            if (!push->icon().isNull())
                need += push->iconSize().width() + 4;
            QVERIFY2(need <= push->width(), qPrintable(who + u": caption cut"_s));
        } else if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                   || qobject_cast<QComboBox *>(w)) {
            // The size hint includes the style's own parts, such as the tick box or the arrow of a
            // combo box. Line edits and spin boxes do not come here, as their hint does not follow
            // from a fixed text.
            QVERIFY2(w->width() >= w->sizeHint().width(),
                     qPrintable(u"%1 is %2 wide, its text needs %3"_s.arg(who)
                                    .arg(w->width())
                                    .arg(w->sizeHint().width())));
        }
    }
    // A caption counts by the part its text covers: the arm-length caption is
    // wider than its layout cell (its minimum width beats its maximum) and
    // reaches under the box beside it, which is harmless while its text ends
    // before that box.
    auto covered = [](const QWidget *w) {
        // setWidth keeps the left edge, so the rectangle shrinks from the right. A caption 90 wide
        // whose text takes 50 counts as 51 with no margin. The minimum keeps a text that is longer
        // than its label from making the rectangle larger than the widget.
        QRect r = w->geometry();
        if (auto *l = qobject_cast<const QLabel *>(w); l && (l->alignment() & Qt::AlignLeft))
            r.setWidth(std::min(r.width(), l->fontMetrics().horizontalAdvance(l->text())
                                               + 2 * l->margin() + 1));
        return r;
    };
    for (QWidget *a : shown) {
        for (QWidget *b : shown) {
            // Rectangles can be compared only among children of one parent, as each parent has its
            // own coordinates. Each pair comes up twice, in both orders, which costs little and
            // changes nothing.
            if (a == b || a->parentWidget() != b->parentWidget() || qobject_cast<QGroupBox *>(a)
                || qobject_cast<QGroupBox *>(b))
                continue;
            QVERIFY2(!covered(a).intersects(covered(b)),
                     qPrintable(
                         u"%1 %2 overlaps %3 %4"_s.arg(a->objectName(), describe(a->geometry()),
                                                       b->objectName(), describe(b->geometry()))));
        }
    }
}

void TestMainDrawForm::renderTabs()
{
    // Writes what the user sees of each input tab to main_draw_tab_<n>.png in the
    // test's working directory, for a look by eye.
    ShownPage page(QSize(850, 850));
    // The first six pictures are taken before any resource is asked for, so they are written even
    // if the test is skipped further down.
    for (int tab = 0; tab < page.ui.tabWidget->count(); ++tab) {
        QVERIFY(page.showTab(tab));
        const QPixmap shot = page.window.grab();
        QVERIFY(!shot.isNull());
        // The file number is the tab index plus one, matching the page names tab_1 to tab_6. An
        // existing file of that name is replaced; a failed write fails the test.
        QVERIFY(shot.save(u"main_draw_tab_%1.png"_s.arg(tab + 1)));
    }
    // The tray tab once the page has loaded its two pictures (flat pan with
    // inlet weir, the start state), to see how they sit among the size blocks.
    const QString tray = u":/icon/icons/5_taban_lw_wd.svg"_s;
    const QString pan = u":/icon/icons/7_2taban_jyg.svg"_s;
    if (!QFile::exists(tray) || !QFile::exists(pan))
        QSKIP("icon resources not linked: no pictures to place");
    // The form itself leaves the two picture widgets empty, and the page fills them at run time.
    // The loop above ended on the last tab, so the tray tab is opened again before the picture is
    // taken.
    page.ui.label_tbsvg->load(tray);
    page.ui.label_jygsvg->load(pan);
    QVERIFY(page.showTab(2));
    QVERIFY(page.window.grab().save(u"main_draw_tab_3_pictures.png"_s));
}

// Supplies main() with a QApplication, which has to exist before any widget is made. The class
// with Q_OBJECT stands in this source and not in a header, so the moc output must be included
// after it.
QTEST_MAIN(TestMainDrawForm)
#include "tst_main_draw_form.moc"

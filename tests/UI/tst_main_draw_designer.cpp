// SPDX-License-Identifier: GPL-3.0-or-later
// MAIN_DRAW.ui read by Qt's form builder, the reader Qt Designer uses, must
// give the same page as the uic-generated class: a form that only uic
// understands could not be edited in Designer any more.

#include "UI/main_draw_form.h"

#include <QtTest>

#include <QFile>
#include <QLayout>
#include <QSvgWidget>
#include <QUiLoader>

using namespace Qt::StringLiterals;

namespace {

// The picture widgets are a custom widget of the form; Designer shows them
// through the plugin-less promotion, the loader is taught the class here.
class FormLoader : public QUiLoader
{
public:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (className == u"QSvgWidget") {
            auto *w = new QSvgWidget(parent);
            w->setObjectName(name);
            return w;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

QString uiPath()
{
    return QStringLiteral(KOLMIRA_SOURCE_DIR) + u"/src/UI/MAIN_DRAW.ui"_s;
}

const char *const TextProperties[] = {"text",      "title",           "toolTip",
                                      "whatsThis", "placeholderText", "currentText",
                                      "checked",   "enabled",         "readOnly",
                                      "maximum",   "value",           "windowTitle"};

} // namespace

class TestMainDrawDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadsWithoutErrors();
    void sameObjects_data();
    void sameObjects();

private:
    QMainWindow m_generated;
    Ui::MAIN_DRAW m_ui;
    QWidget *m_loaded = nullptr;
    QString m_loadError;
};

void TestMainDrawDesigner::initTestCase()
{
    m_ui.setupUi(&m_generated);
    QFile file(uiPath());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(uiPath()));
    // Designer's widget plugins (web views and the like) play no part in this
    // form; the loader would load them all when it is made.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    FormLoader loader;
    QCoreApplication::setLibraryPaths(libraryPaths);
    m_loaded = loader.load(&file);
    m_loadError = loader.errorString();
}

void TestMainDrawDesigner::cleanupTestCase()
{
    delete m_loaded;
}

void TestMainDrawDesigner::loadsWithoutErrors()
{
    QVERIFY2(m_loaded, qPrintable(m_loadError));
    QVERIFY2(m_loadError.isEmpty(), qPrintable(m_loadError));
    QCOMPARE(m_loaded->objectName(), u"MainWindow"_s);
    QVERIFY(qobject_cast<QMainWindow *>(m_loaded));
}

void TestMainDrawDesigner::sameObjects_data()
{
    QTest::addColumn<QString>("name");
    const QList<QObject *> all = m_generated.findChildren<QObject *>();
    for (const QObject *o : all) {
        const QString name = o->objectName();
        // Qt's own helpers inside tab widgets, scroll areas and spin boxes.
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        if (!o->isWidgetType() && !qobject_cast<const QLayout *>(o))
            continue;
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestMainDrawDesigner::sameObjects()
{
    QFETCH(QString, name);
    QVERIFY(m_loaded);
    auto *mine = m_generated.findChild<QObject *>(name);
    auto *theirs = m_loaded->findChild<QObject *>(name);
    QVERIFY(mine);
    QVERIFY2(theirs, qPrintable(name + u" missing in the form builder's tree"_s));
    QCOMPARE(QByteArray(theirs->metaObject()->className()),
             QByteArray(mine->metaObject()->className()));

    if (auto *lay = qobject_cast<QLayout *>(mine)) {
        auto *other = qobject_cast<QLayout *>(theirs);
        QCOMPARE(other->count(), lay->count());
        // Margins the form leaves unset are the style's at run time, while the
        // form builder puts its own default into a tab page's layout; only the
        // margins the form sets (the zero margins of the layout hosts) must agree.
        if (lay->contentsMargins().isNull())
            QCOMPARE(other->contentsMargins(), lay->contentsMargins());
        QCOMPARE(other->sizeConstraint(), lay->sizeConstraint());
        return;
    }

    auto *w = qobject_cast<QWidget *>(mine);
    auto *v = qobject_cast<QWidget *>(theirs);
    QCOMPARE(v->parentWidget()->objectName(), w->parentWidget()->objectName());
    if (!w->parentWidget()->layout() && !w->isWindow())
        QCOMPARE(v->geometry(), w->geometry());
    QCOMPARE(v->minimumSize(), w->minimumSize());
    QCOMPARE(v->maximumSize(), w->maximumSize());
    QCOMPARE(v->sizePolicy(), w->sizePolicy());
    QCOMPARE(v->font(), w->font());
    for (const char *property : TextProperties) {
        const QVariant expected = w->property(property);
        if (expected.isValid())
            QCOMPARE(v->property(property), expected);
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        auto *other = qobject_cast<QComboBox *>(v);
        QCOMPARE(other->count(), combo->count());
        for (int i = 0; i < combo->count(); ++i)
            QCOMPARE(other->itemText(i), combo->itemText(i));
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        auto *other = qobject_cast<QTabWidget *>(v);
        QCOMPARE(other->count(), tabs->count());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(other->widget(i)->objectName(), tabs->widget(i)->objectName());
            QCOMPARE(other->tabText(i), tabs->tabText(i));
        }
    }
}

QTEST_MAIN(TestMainDrawDesigner)
#include "tst_main_draw_designer.moc"

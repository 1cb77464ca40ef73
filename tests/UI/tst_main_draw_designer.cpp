// SPDX-License-Identifier: GPL-3.0-or-later
// Each form read by Qt's form builder, the reader Qt Designer uses, must give
// the same page as its uic-generated class: a form that only uic understands
// could not be edited in Designer any more.

#include "UI/main_draw_form.h"
#include "UI/main_draw_tb_form.h"

#include <QtTest>

#include <QFile>
#include <QLayout>
#include <QSvgWidget>
#include <QUiLoader>

#include <memory>
#include <vector>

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

QString uiPath(const QString &form)
{
    return QStringLiteral(KOLMIRA_SOURCE_DIR) + u"/src/UI/"_s + form + u".ui"_s;
}

// The named widgets beside w, bottom to top.
QStringList siblingOrder(const QWidget *w)
{
    QStringList names;
    for (const QObject *o : w->parentWidget()->children())
        if (o->isWidgetType() && !o->objectName().isEmpty() && !o->objectName().startsWith(u"qt_"))
            names << o->objectName();
    return names;
}

// One form both ways: built by its generated class, and read from its file.
struct FormPair
{
    QString name;
    QMainWindow generated;
    QWidget *loaded = nullptr;
    QString loadError;

    template<typename Form>
    static std::unique_ptr<FormPair> make(const QString &name)
    {
        auto pair = std::make_unique<FormPair>();
        pair->name = name;
        Form ui;
        ui.setupUi(&pair->generated);
        QFile file(uiPath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            pair->loadError = u"cannot open "_s + uiPath(name);
            return pair;
        }
        // Designer's widget plugins (web views and the like) play no part in
        // these forms; the loader would load them all when it is made.
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        FormLoader loader;
        QCoreApplication::setLibraryPaths(libraryPaths);
        pair->loaded = loader.load(&file);
        pair->loadError = loader.errorString();
        return pair;
    }

    ~FormPair() { delete loaded; }
};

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
    void loadsWithoutErrors_data();
    void loadsWithoutErrors();
    void sameObjects_data();
    void sameObjects();

private:
    FormPair *form(const QString &name) const;

    std::vector<std::unique_ptr<FormPair>> m_forms;
};

void TestMainDrawDesigner::initTestCase()
{
    m_forms.push_back(FormPair::make<Ui::MAIN_DRAW>(u"MAIN_DRAW"_s));
    m_forms.push_back(FormPair::make<Ui::MAIN_DRAW_TB>(u"MAIN_DRAW_TB"_s));
}

FormPair *TestMainDrawDesigner::form(const QString &name) const
{
    for (const auto &pair : m_forms)
        if (pair->name == name)
            return pair.get();
    return nullptr;
}

void TestMainDrawDesigner::loadsWithoutErrors_data()
{
    QTest::addColumn<QString>("formName");
    for (const auto &pair : m_forms)
        QTest::newRow(qPrintable(pair->name)) << pair->name;
}

void TestMainDrawDesigner::loadsWithoutErrors()
{
    QFETCH(QString, formName);
    const FormPair *pair = form(formName);
    QVERIFY(pair);
    QVERIFY2(pair->loaded, qPrintable(pair->loadError));
    QVERIFY2(pair->loadError.isEmpty(), qPrintable(pair->loadError));
    QCOMPARE(pair->loaded->objectName(), u"MainWindow"_s);
    QVERIFY(qobject_cast<QMainWindow *>(pair->loaded));
}

void TestMainDrawDesigner::sameObjects_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("name");
    for (const auto &pair : m_forms) {
        const QList<QObject *> all = pair->generated.findChildren<QObject *>();
        for (const QObject *o : all) {
            const QString name = o->objectName();
            // Qt's own helpers inside tab widgets, scroll areas and spin boxes.
            if (name.isEmpty() || name.startsWith(u"qt_"))
                continue;
            if (!o->isWidgetType() && !qobject_cast<const QLayout *>(o))
                continue;
            QTest::addRow("%s/%s", qPrintable(pair->name), qPrintable(name)) << pair->name << name;
        }
    }
}

void TestMainDrawDesigner::sameObjects()
{
    QFETCH(QString, formName);
    QFETCH(QString, name);
    const FormPair *pair = form(formName);
    QVERIFY(pair && pair->loaded);
    auto *mine = pair->generated.findChild<QObject *>(name);
    auto *theirs = pair->loaded->findChild<QObject *>(name);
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
    // Later siblings lie above earlier ones: the stacking must survive too.
    QCOMPARE(siblingOrder(v), siblingOrder(w));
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The one error base and the text a catch block makes of what it caught.
// CTest runs this program under LC_ALL=C: the texts must come through whole
// whatever the locale's 8-bit encoding.
#include "common/error.h"

#include <QTest>

#include <functional>
#include <new>

using namespace kolmira;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

QString caught(const std::function<void()> &thrower)
{
    try {
        thrower();
    } catch (...) {
        return current_error_text();
    }
    return u"<nothing thrown>"_s;
}

// A kind of error as a module derives it.
class SheetError : public Error
{
public:
    using Error::Error;
};

} // namespace

class TestError : public QObject
{
    Q_OBJECT

private slots:
    void textOfWhatWasThrown_data()
    {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<QString>("text");
        const QString chinese = u"按最小比例1:100图面仍超出A3图纸的图框"_s;
        QTest::newRow("base") << std::function<void()>([chinese] { throw Error(chinese); })
                              << chinese;
        QTest::newRow("derived") << std::function<void()>([chinese] { throw SheetError(chinese); })
                                 << chinese;
        QTest::newRow("standard, UTF-8 what()")
            << std::function<void()>([] { throw std::runtime_error("模板文件缺失"); })
            << u"模板文件缺失"_s;
        QTest::newRow("allocation")
            << std::function<void()>([] { throw std::bad_alloc(); }) << u"内存不足"_s;
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << u"未知错误"_s;
    }

    void textOfWhatWasThrown()
    {
        QFETCH(std::function<void()>, thrower);
        QFETCH(QString, text);
        QCOMPARE(caught(thrower), text);
    }

    // Code that only knows std::exception reads the same text from what().
    void whatIsUtf8()
    {
        const QString message = u"几何尺寸无实数解（根号下为 -1）"_s;
        try {
            throw SheetError(message);
        } catch (const std::exception &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    void outsideACatchBlock() { QCOMPARE(current_error_text(), u"未知错误"_s); }
};

QTEST_GUILESS_MAIN(TestError)
#include "tst_error.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The base of a test class whose every test function starts the program, or
// a part of it, in a fresh StartFolder (QtTest runs the init and cleanup
// slots of a base class too). A class that needs more before each function
// declares its own init slot and calls StartFolderTest::init() first.
#pragma once

#include "scratchfolder.h"

#include <QObject>
#include <QTest>

#include <memory>

namespace kolmira::test {

class StartFolderTest : public QObject
{
    Q_OBJECT

protected slots:
    void init()
    {
        m_folder = std::make_unique<StartFolder>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup() { m_folder.reset(); }

protected:
    std::unique_ptr<StartFolder> m_folder;
};

} // namespace kolmira::test

/*
 * Gives each test a registry of its own, created after the base fixture is set up and destroyed
 * before that is torn down.
 */
#include "programtest.h"

namespace testing_support {

void ProgramTest::SetUp()
{
    WidgetTest::SetUp();
    m_registry.emplace();
}

void ProgramTest::TearDown()
{
    m_registry.reset();
    WidgetTest::TearDown();
}

void ProgramTest::restart()
{
    m_registry.reset();
    processEvents();
    m_registry.emplace();
}

void ProgramTest::showAndSettle(windows::WindowName window)
{
    registry().show(window);
    processEvents();
}

} // namespace testing_support

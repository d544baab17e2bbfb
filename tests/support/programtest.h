#pragma once

#include "app/registry.h"
#include "windowtest.h"

#include <optional>

namespace testing_support {

// A test of the whole program: a registry of its own, as main() makes it,
// with no window shown yet.
class ProgramTest : public WidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    app::Registry &registry() { return *m_registry; }
    // The program ended: a new one, as at the start.
    void restart();
    // A show request, and the activation it leads to.
    void showAndSettle(windows::WindowName window);

private:
    std::optional<app::Registry> m_registry;
};

} // namespace testing_support

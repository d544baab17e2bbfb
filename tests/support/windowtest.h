#pragma once

#include "support.h"
#include "toolkit/activation.h"
#include "windows/navigator.h"
#include "windows/windowset.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace toolkit {
class Window;
}

namespace windows {
class Form1;
class Form2;
class Form3;
class Form4;
} // namespace windows

namespace testing_support {

// The windows for a test of the windows alone: the same lazy set of windows
// as the program's registry keeps, its show requests through the same
// activation rule, and every request noted.
class TestWindows final : public windows::Navigator {
public:
    TestWindows();
    ~TestWindows() override;

    windows::Form1 &form1() { return m_windows.form1(); }
    windows::Form2 &form2() { return m_windows.form2(); }
    windows::Form3 &form3() { return m_windows.form3(); }
    windows::Form4 &form4() { return m_windows.form4(); }
    document::SharedValues &shared() { return m_windows.shared(); }
    bool hasForm2() const { return m_windows.hasForm2(); }
    bool hasForm3() const { return m_windows.hasForm3(); }
    bool hasForm4() const { return m_windows.hasForm4(); }

    void show(windows::WindowName window) override;
    void end() override;
    bool endRequested() const { return m_ended; }
    toolkit::Window *current() const { return m_tracker.current(); }

    std::vector<windows::WindowName> showRequests;

private:
    toolkit::ActivationTracker m_tracker;
    windows::WindowSet m_windows{*this, m_tracker};
    bool m_ended = false;
};

class WindowTest : public WidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TestWindows &program() { return *m_program; }
    // A show request, and the activation it leads to.
    void showAndSettle(windows::WindowName window);

private:
    std::optional<TestWindows> m_program;
};

// The state in which the plot window is first opened on the usual road: the
// ratio 0.55 and the default constants 86, 55, 112 and -27 accepted.
void acceptDefaultConstants(document::SharedValues &shared);

template <typename Program> void acceptDefaultConstants(Program &program)
{
    // The windows exist, as on the road.
    program.form2();
    program.form3();
    acceptDefaultConstants(program.shared());
}

// The plot window on the usual road, a stand-in for its file and print
// dialogs, an empty clipboard and a scratch folder for what it writes.
class PlotWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        toolkit::SaveDialog::replace(&dialog);
        QGuiApplication::clipboard()->clear();
        acceptDefaultConstants(program());
    }

    void TearDown() override
    {
        toolkit::SaveDialog::replace(nullptr);
        WindowTest::TearDown();
    }

    windows::Form4 &open()
    {
        showAndSettle(windows::WindowName::Form4);
        return program().form4();
    }

    QStringList filesWritten() const { return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir folder;
    ScriptedDialogs dialog;
};

// A right click on the plot window's drawing, by default away from the
// controls and the dots: `look` sees its context menu as it opens and may
// trigger an entry; then the menu closes and what it led to is let through.
void rightClickDrawing(windows::Form4 &form, const std::function<void(QMenu &)> &look,
                       std::optional<QPoint> spot = std::nullopt);

// Two points of the first tracing at the ratio 0.55 with the default
// constants (step 30): point 1 on OA, in the tracing's colour, and point E,
// in the next colour.
inline constexpr float kPoint1X = 284.6638F;
inline constexpr float kPoint1Y = 102.2765F;
inline constexpr float kPointEX = 334.5602F;
inline constexpr float kPointEY = 127.6999F;

} // namespace testing_support

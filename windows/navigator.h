#pragma once

namespace windows {

enum class WindowName { Form1, Form2, Form3, Form4 };

// How a window reaches the others: it asks for one to be shown, or for the
// program to end. Whoever keeps the windows answers.
class Navigator {
public:
    virtual ~Navigator() = default;
    // Show request: shows the window non-modally, creating it on first use,
    // and makes it active.
    virtual void show(WindowName window) = 0;
    // End request: closes every window at once and ends the program.
    virtual void end() = 0;

protected:
    Navigator() = default;
    Navigator(const Navigator &) = default;
    Navigator &operator=(const Navigator &) = default;
};

} // namespace windows

#pragma once

// Shows the busy cursor over the program's windows for as long as it lives:
// around work that the user waits for (a large table copied or saved).
namespace toolkit {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace toolkit

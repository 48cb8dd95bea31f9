#pragma once

namespace vx {

/// Shows that the program is busy (the wait cursor). The window side implements it.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

/// Busy while the scope lives; nothing without an indicator.
class BusyCursorScope {
public:
    explicit BusyCursorScope(BusyIndicator* indicator) : mIndicator(indicator) {
        if (mIndicator) mIndicator->BeginBusy();
    }
    ~BusyCursorScope() {
        if (mIndicator) mIndicator->EndBusy();
    }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;

private:
    BusyIndicator* mIndicator;
};

}  // namespace vx

#pragma once
// Whether a long command (an add command, a run) is in progress. Such a
// command may pump messages (the run log's wait, a message box), so clicks
// arrive while it works; commands marked "not while busy" are then ignored.

namespace fw::ui {

class BusyState {
public:
    // Busy from construction to destruction; scopes may nest.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(BusyState& state) : state_(state) { ++state_.depth_; }
        ~Scope() { --state_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyState& state_;
    };

    bool IsBusy() const { return depth_ > 0; }

private:
    int depth_ = 0;
};

}  // namespace fw::ui

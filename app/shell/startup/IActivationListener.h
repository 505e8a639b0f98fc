#pragma once

namespace tavlo::shell {

// Told every time the window becomes active (the application comes to the front).
class IActivationListener {
public:
    virtual ~IActivationListener() = default;
    virtual void OnActivated() = 0;
};

} // namespace tavlo::shell

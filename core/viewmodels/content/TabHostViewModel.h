#pragma once

#include "core/viewmodels/screens/ChildScreens.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// A screen that hosts three child screens as tabs. The first time its view appears it shows
// the three children, in order, each after the one before; later appearances show nothing
// again. Opened with a parameter it keeps it; opened without one it keeps the default value.
// The child screens belong to the screens layer, which names them when it registers the host.
// Main thread only.
template <typename TParameter, typename TFirst, typename TSecond, typename TThird>
class TabHostViewModel : public mvvm::ParameterViewModel<TParameter> {
public:
    using mvvm::ParameterViewModel<TParameter>::ParameterViewModel;
    using mvvm::ViewModel::Prepare;

    const TParameter& Parameter() const { return parameter_; }
    void SetParameter(TParameter parameter) { parameter_ = std::move(parameter); }
    bool ChildrenShown() const { return children_.Shown(); }

    void Prepare(TParameter parameter) override { parameter_ = std::move(parameter); }

    void ViewAppearing() override
    {
        mvvm::ViewModel::ViewAppearing();
        children_.ShowFor(*this);
    }

private:
    TParameter parameter_{};
    ChildScreensOnce<TFirst, TSecond, TThird> children_;
};

} // namespace tavlo::viewmodels

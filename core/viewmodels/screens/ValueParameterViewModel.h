#pragma once

#include "platform/base/Guid.h"
#include "platform/mvvm/ViewModel.h"

namespace tavlo::viewmodels {

// A screen whose only state is the key it is opened with.
class ValueParameterViewModel : public mvvm::ParameterViewModel<base::Guid> {
public:
    using ParameterViewModel::ParameterViewModel;
    using ParameterViewModel::Prepare;

    // The empty key until the screen is prepared.
    const base::Guid& Value() const { return value_; }
    void SetValue(base::Guid value) { value_ = value; }

    void Prepare(base::Guid parameter) override { value_ = parameter; }

private:
    base::Guid value_;
};

} // namespace tavlo::viewmodels

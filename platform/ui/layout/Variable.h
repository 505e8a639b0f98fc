#pragma once

#include <memory>
#include <string>

namespace tavlo::ui::layout {

// A value the solver chooses. Copies share the same value; identity is the shared data.
class Variable {
public:
    explicit Variable(std::string name = {})
        : data_(std::make_shared<Data>(Data{std::move(name), 0}))
    {}
    const std::string& name() const { return data_->name; }
    double value() const { return data_->value; }
    void setValue(double value) { data_->value = value; }
    bool operator==(const Variable& o) const { return data_ == o.data_; }
    bool operator<(const Variable& o) const { return data_ < o.data_; }
    const void* id() const { return data_.get(); }

private:
    struct Data {
        std::string name;
        double value;
    };
    std::shared_ptr<Data> data_;
};

} // namespace tavlo::ui::layout

#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <memory>

namespace tavlo::kit {

// The labels and stacks the kit's cells and the text screens are made of.
class KitLabels {
public:
    static std::shared_ptr<ui::Label> OneLine(const ui::Font& font)
    {
        auto label = std::make_shared<ui::Label>();
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        label->setFont(font);
        label->setNumberOfLines(1);
        return label;
    }
    // A label that wraps its text over as many lines as it needs.
    static std::shared_ptr<ui::Label> Wrapping(const ui::Font& font, ui::Color color)
    {
        auto label = std::make_shared<ui::Label>();
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        label->setFont(font);
        label->setTextColor(color);
        label->setNumberOfLines(0);
        return label;
    }
    static std::shared_ptr<ui::StackView> Stack(ui::LayoutAxis axis, double spacing = 0)
    {
        auto stack = std::make_shared<ui::StackView>();
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        stack->setAxis(axis);
        stack->setSpacing(spacing);
        return stack;
    }
};

} // namespace tavlo::kit

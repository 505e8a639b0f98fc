// Layout solving and rendering costs. The baseline in each group is a plain loop over the same
// data (BM_Baseline*), so the ratio reads the same on any machine.
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/layout/Solver.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tavlo;
using namespace tavlo::ui::layout;

namespace {

// A screen of 250 boxes in rows of 10, four constraints each: 1,000 in all.
struct Screen {
    std::vector<Variable> left, top, width, height;
    std::vector<Constraint> constraints;
    Constraint spacing; // one constant a screen would change

    // Lefts are exact: column 0 stands at 16 and each next box 128 further, so column 9 is at
    // 1168. Tops and heights have only lower bounds; row 24 starts at 16 + 24 * 52 = 1264 or lower
    // down the screen.
    Screen()
    {
        for (int i = 0; i < 250; ++i) {
            left.emplace_back();
            top.emplace_back();
            width.emplace_back();
            height.emplace_back();
            const int col = i % 10, row = i / 10;
            if (col == 0)
                constraints.emplace_back(Expression(left[i]), RelationalOperator::Equal, 16.0);
            else
                constraints.emplace_back(Expression(left[i]), RelationalOperator::Equal,
                                         Expression(left[i - 1]) + width[i - 1] + 8.0);
            if (row == 0)
                constraints.emplace_back(Expression(top[i]), RelationalOperator::Equal, 16.0);
            else
                constraints.emplace_back(Expression(top[i]), RelationalOperator::GreaterOrEqual,
                                         Expression(top[i - 10]) + height[i - 10] + 8.0);
            // The only constraint given a strength of its own; nothing in this screen contradicts
            // it, so the width comes out as 120.
            constraints.emplace_back(Expression(width[i]), RelationalOperator::Equal, 120.0,
                                     strength::strong);
            constraints.emplace_back(Expression(height[i]), RelationalOperator::GreaterOrEqual,
                                     44.0);
        }
        // Each box adds its constraints in the order left, top, width, height, so box i's left is
        // at index 4 * i. Reordering them above would make this pick a different constraint.
        spacing = constraints[4]; // box 1 after box 0
    }
};

void BM_SolveScreenFromScratch(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the loop, so the time includes creating the variables and constraints as
        // well as solving them.
        Screen screen;
        Solver solver;
        for (const auto& c : screen.constraints)
            solver.addConstraint(c);
        solver.updateVariables();
        benchmark::DoNotOptimize(screen.left.back().value());
    }
}
BENCHMARK(BM_SolveScreenFromScratch)->Unit(benchmark::kMillisecond);

void BM_ChangeOneConstant(benchmark::State& state)
{
    Screen screen;
    Solver solver;
    for (const auto& c : screen.constraints)
        solver.addConstraint(c);
    // Tracks the constraint the solver holds at the moment, which is the one the next pass has to
    // remove.
    Constraint current = screen.spacing;
    double gap = 8;
    for (auto _ : state) {
        gap = gap == 8 ? 12 : 8;
        Constraint next(Expression(screen.left[1]), RelationalOperator::Equal,
                        Expression(screen.left[0]) + screen.width[0] + gap);
        // The old constraint goes first, since both are equalities on the same boxes: gaps of 8
        // and 12 would ask for left[1] at 144 and 148 at once. The change moves only the first
        // row, whose last box goes from 1168 to 1172; the other rows start from their own 16.
        solver.removeConstraint(current);
        solver.addConstraint(next);
        current = next;
        solver.updateVariables();
        benchmark::DoNotOptimize(screen.left.back().value());
    }
}
BENCHMARK(BM_ChangeOneConstant)->Unit(benchmark::kMicrosecond);

// 300 views with text on a 1280x800 screen, drawn whole.
void BM_RenderScreenOf300Views(benchmark::State& state)
{
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 1280, 800});
    root->setBackgroundColor(ui::Color::white());
    // 150 cells with a label each make the 300 views. The last cell ends at x = 1264 and y = 784,
    // so all of them lie inside the surface and none is skipped as off screen.
    for (int i = 0; i < 150; ++i) {
        const double x = 10 + (i % 10) * 126, y = 10 + (i / 10) * 52;
        auto cell = std::make_shared<ui::View>(ui::Rect{x, y, 120, 46});
        cell->setBackgroundColor(ui::Color::rgba8(240, 240, 245));
        cell->layer().setCornerRadius(8);
        auto label = std::make_shared<ui::Label>("Channel " + std::to_string(i));
        label->setFont(ui::Font::systemFont(14));
        label->setFrame({8, 8, 104, 30});
        cell->addSubview(label);
        root->addSubview(cell);
    }
    render::Renderer renderer({1280, 800}, 1);
    for (auto _ : state) {
        renderer.renderAll(*root);
        // The pixel lies in the margin, as cells start at 10, and reading it makes use of the
        // drawn surface.
        benchmark::DoNotOptimize(renderer.pixelAt(5, 5));
    }
}
BENCHMARK(BM_RenderScreenOf300Views)->Unit(benchmark::kMillisecond);

// The baseline: filling the same surface once, the least any frame costs.
void BM_BaselineClearScreen(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(1280 * 800);
    std::uint32_t v = 0;
    for (auto _ : state) {
        // The value changes on each pass, so no fill repeats the one before.
        std::fill(pixels.begin(), pixels.end(), ++v);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_BaselineClearScreen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

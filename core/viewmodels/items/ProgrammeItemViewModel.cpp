/*
 * Turns a programme's start and stop into the rectangle of a guide cell. Horizontal place and
 * width are minutes multiplied by the layout's points per minute, and the height is the shared row
 * height. The constructor does all the arithmetic; Frame only packs the stored numbers.
 */
#include "core/viewmodels/items/ProgrammeItemViewModel.h"

#include "core/app/GuideLayoutMetrics.h"

#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

// One tick is 100 nanoseconds, so a minute has 60 times 10,000,000 ticks.
constexpr double kTicksPerMinute = 600'000'000.0;

double Minutes(base::TimeSpan span)
{
    return static_cast<double>(span.Ticks()) / kTicksPerMinute;
}

// Checks within the member initializer, because the constructor body reads the programme at once.
std::shared_ptr<const models::ProgrammeModel>
Required(std::shared_ptr<const models::ProgrammeModel> programme)
{
    if (!programme)
        throw std::invalid_argument("a programme item needs a programme");
    return programme;
}

} // namespace

ProgrammeItemViewModel::ProgrammeItemViewModel(
    std::shared_ptr<models::ChannelModel> channel,
    std::shared_ptr<const models::ProgrammeModel> programme)
    : ProgrammeItemViewModel(std::move(channel), std::move(programme), *base::DefaultClock())
{}

ProgrammeItemViewModel::ProgrammeItemViewModel(
    std::shared_ptr<models::ChannelModel> channel,
    std::shared_ptr<const models::ProgrammeModel> programme, const base::IClock& clock)
    : channel_(std::move(channel)), programme_(Required(std::move(programme)))
{
    // Local wall-clock differences, so that a cell lines up with the ruler's hour labels also
    // on a day that changes to or from daylight-saving time.
    const auto start = programme_->Start.ToLocalTime();
    const auto stop = programme_->Stop.ToLocalTime();
    const auto origin = clock.Today();
    const double pointsPerMinute = app::GuideLayoutMetrics::PointsPerMinute();
    // A start at 01:30 gives 90 minutes times the scale. A programme that began at 23:30 the day
    // before gives -30, so x can be negative.
    x_ = Minutes(start - origin) * pointsPerMinute;
    y_ = 0;
    width_ = Minutes(stop - start) * pointsPerMinute;
    height_ = RowHeight();
}

app::GridRect ProgrammeItemViewModel::Frame() const
{
    return app::GridRect(x_, y_, width_, height_);
}

bool ProgrammeItemViewModel::ProgrammeTimeTest() const
{
    if (!programme_)
        throw std::logic_error("ProgrammeTimeTest on a programme item without programme");
    return programme_->IsOnNow();
}

double ProgrammeItemViewModel::RowHeight()
{
    // Read once per run; a later change of the metrics does not reach this value.
    static const double rowHeight = app::GuideLayoutMetrics::RowHeight();
    return rowHeight;
}

} // namespace tavlo::viewmodels

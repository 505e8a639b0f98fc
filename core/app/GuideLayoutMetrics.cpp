/*
 * Keeps one set of guide measures for the whole process, behind a mutex. Initialize fills it from
 * the device kind; the three readers go through Current, which fills it with the compact set if it
 * is still empty. Initialize must therefore run before the first read for the large layout to take
 * effect.
 */
#include "core/app/GuideLayoutMetrics.h"

#include "platform/di/ServiceProvider.h"

#include <mutex>

namespace tavlo::app {

namespace {

std::mutex& MeasuresMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<GuideMeasures>& FixedMeasures()
{
    static std::optional<GuideMeasures> measures;
    return measures;
}

GuideMeasures Current()
{
    std::lock_guard lock(MeasuresMutex());
    auto& measures = FixedMeasures();
    if (!measures)
        measures = GuideLayoutMetrics::ForDeviceKind(std::nullopt);
    return *measures;
}

} // namespace

double GuideLayoutMetrics::RowHeight()
{
    return Current().RowHeight;
}

double GuideLayoutMetrics::PointsPerMinute()
{
    return Current().PointsPerMinute;
}

double GuideLayoutMetrics::TotalWidth()
{
    return Current().TotalWidth;
}

bool GuideLayoutMetrics::Initialize(di::ServiceProvider& provider)
{
    std::optional<int> kind;
    if (const auto service = provider.TryResolve<IDeviceKindService>())
        kind = service->DeviceKind();
    // Locked only after the device kind is known: the mutex is not recursive, so a service that
    // read a measure while answering would otherwise block itself.
    std::lock_guard lock(MeasuresMutex());
    auto& measures = FixedMeasures();
    if (measures)
        return false;
    measures = ForDeviceKind(kind);
    return true;
}

GuideMeasures GuideLayoutMetrics::ForDeviceKind(std::optional<int> deviceKind)
{
    // An empty optional never equals a number, so a missing kind ends up compact.
    const bool large = deviceKind == kLargeLayoutDeviceKind;
    GuideMeasures measures;
    measures.RowHeight = large ? 100.0 : 60.0;
    measures.PointsPerMinute = large ? 5.0 : 3.0;
    // 5 × 1440 gives 7200 points for a day, 3 × 1440 gives 4320.
    measures.TotalWidth = measures.PointsPerMinute * kMinutesPerDay;
    return measures;
}

void GuideLayoutMetrics::ResetForTesting()
{
    std::lock_guard lock(MeasuresMutex());
    FixedMeasures().reset();
}

} // namespace tavlo::app

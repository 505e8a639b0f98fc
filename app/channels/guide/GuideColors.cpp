#include "app/channels/guide/GuideColors.h"

namespace tavlo::channels {
namespace {

GuideColors& Stored()
{
    static GuideColors colors;
    return colors;
}

} // namespace

const GuideColors& GuideColors::Current()
{
    return Stored();
}

void GuideColors::SetCurrent(const GuideColors& colors)
{
    Stored() = colors;
}

} // namespace tavlo::channels
